// Still mode (?seed=S&still): after player.step(n) the canvas holds exactly what
// quadwave-shot --seed S --frames n draws of the same tunes, pixel for pixel, each
// RGB565 pixel shown as RGBA (r<<3|r>>2, g<<2|g>>4, b<<3|b>>2, 255). The frames
// cover the first picture, the scroller and the stars on their way, and the scope
// of a tune well under way.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { browserSession, nativeBin, root } from './browser.mjs';

const kSeeds = [1, 42, 2026];
const kFrames = [1, 77, 300];

const session = browserSession('quadwave-stills-');

function shot(seed, frames) {
  const file = path.join(session.scratch, `${seed}-${frames}.rgb565`);
  execFileSync(path.join(nativeBin, 'quadwave-shot'), ['--seed', String(seed), '--frames', String(frames), '-o', file,
    path.join(root, 'modules')]);
  const bytes = fs.readFileSync(file);
  const rgba = Buffer.alloc(bytes.length * 2);
  for (let i = 0; i < bytes.length / 2; ++i) {
    const p = bytes.readUInt16LE(2 * i);
    const r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    rgba.set([(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2), 255], 4 * i);
  }
  return rgba;
}

for (const seed of kSeeds) {
  test(`seed ${seed}: the canvas equals quadwave-shot at frames ${kFrames.join(', ')}`, async () => {
    const page = await session.open(`?seed=${seed}&still`);
    let drawn = 0;
    for (const frames of kFrames) {
      const base64 = await page.evaluate(async (n) => {
        await quadwave.player.step(n);
        const canvas = document.getElementById('screen');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let text = '';
        for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
        return btoa(text);
      }, frames - drawn);
      drawn = frames;
      const canvas = Buffer.from(base64, 'base64');
      const expected = shot(seed, frames);
      assert.equal(canvas.length, expected.length, 'a 320×240 canvas');
      const first = canvas.findIndex((v, i) => v !== expected[i]);
      assert.equal(first, -1, `frame ${frames}: first difference at pixel (${(first >> 2) % 320}, ${Math.floor((first >> 2) / 320)})`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

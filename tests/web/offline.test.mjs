// renderOffline plays each bundled tune through the page's worklet in an
// OfflineAudioContext: exact at 22050 Hz it must give the reference table's sound,
// and hi-fi the native library's render (quadwave-render --hifi) byte for byte.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { before, test } from 'node:test';
import { browserSession, bundledTunes, nativeBin, root } from './browser.mjs';

const kHiFiBlocks = 1000;   // 20 s of each tune in hi-fi

// tune → {blocks, raw SHA-256}, from tests/reference/renders.txt.
const table = new Map(fs.readFileSync(path.join(root, 'tests/reference/renders.txt'), 'utf8').split('\n')
  .filter((line) => line.trim() && !line.startsWith('#'))
  .map((line) => line.trim().split(/\s+/))
  .map(([name, blocks, raw]) => [name, { blocks: Number(blocks), raw }]));

const session = browserSession();
let page;
before(async () => {
  page = await session.open('?still');
});

// Renders in the page; resolves to {bytes (little-endian s16 frames), ms (wall time)}.
async function render(tune, options) {
  const { base64, ms } = await page.evaluate(async (tune, options) => {
    const bytes = await quadwave.fetchBytes(`tunes/${tune}`);
    const t0 = performance.now();
    const samples = await quadwave.renderOffline(bytes, options);
    const ms = performance.now() - t0;
    const raw = new Uint8Array(samples.buffer);
    let text = '';
    for (let i = 0; i < raw.length; i += 0x8000) text += String.fromCharCode(...raw.subarray(i, i + 0x8000));
    return { base64: btoa(text), ms };
  }, tune, options);
  return { bytes: Buffer.from(base64, 'base64'), ms };
}

function nativeHiFi(tune, rate) {
  return execFileSync(path.join(nativeBin, 'quadwave-render'),
    ['--raw', '--rate', String(rate), '--volume', '50', '--blocks', String(kHiFiBlocks), '-o', '-',
      path.join(root, 'modules', tune)], { maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'ignore'] });
}

test('exact renders match the reference table', async () => {
  const tunes = bundledTunes();
  assert.ok(tunes.length > 0);
  let ms = 0, blocks = 0;
  for (const tune of tunes) {
    const row = table.get(tune);
    assert.ok(row, `${tune}: no row in the reference table`);
    const { bytes, ms: took } = await render(tune, { frames: row.blocks * 441, hifi: false, volume: 50 });
    ms += took;
    blocks += row.blocks;
    assert.equal(crypto.createHash('sha256').update(bytes).digest('hex'), row.raw, `${tune}: exact render`);
  }
  console.log(`worklet, exact: ${(ms / blocks).toFixed(4)} ms per 20 ms block (offline wall time)`);
});

for (const rate of [48000, 44100]) {
  test(`hi-fi renders at ${rate} Hz match the library's`, async (t) => {
    const refused = await page.evaluate(async (rate) => {
      try {
        await quadwave.renderOffline(await quadwave.fetchBytes('tunes/' + (await (await fetch('tunes/index.json')).json())[0]), { frames: 1, rate });
        return '';
      } catch (e) {
        return e.message;
      }
    }, rate);
    if (refused) {
      t.skip(`the library does not take ${rate} Hz yet: ${refused}`);
      return;
    }
    let ms = 0, blocks = 0;
    for (const tune of bundledTunes()) {
      const { bytes, ms: took } = await render(tune, { frames: kHiFiBlocks * rate / 50, rate, volume: 50 });
      ms += took;
      blocks += kHiFiBlocks;
      assert.ok(bytes.equals(nativeHiFi(tune, rate)), `${tune}: hi-fi render at ${rate} Hz differs from quadwave-render's`);
    }
    console.log(`worklet, hi-fi ${rate} Hz: ${(ms / blocks).toFixed(4)} ms per 20 ms block (offline wall time)`);
  });
}

// The page as a listener meets it: the screen moves at once, a click starts the
// sound, and then the worklet plays 50 blocks a second and the screen draws about
// 50 frames a second. Timing on a loaded machine can stray; the bounds are the
// page's promise, not a benchmark.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserSession } from './browser.mjs';

const session = browserSession();

test('a click starts the sound: 50 ± 5 blocks and about 50 frames a second over 3 s', async () => {
  const page = await session.open();
  assert.equal(await page.$eval('#message', (e) => e.textContent), 'click or press a key to start');
  const before = await page.evaluate(() => quadwave.player.state());
  assert.equal(before.started, false);
  assert.equal(before.blocksPlayed, 0, 'no sound before a gesture');
  await page.mouse.click(2, 2);
  await page.waitForFunction(() => quadwave.player.state().blocksPlayed > 0, { timeout: 10000 });
  const rates = await page.evaluate(async () => {
    const s0 = quadwave.player.state();
    const t0 = performance.now();
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const s1 = quadwave.player.state();
    const seconds = (performance.now() - t0) / 1000;
    return {
      blocks: (s1.blocksPlayed - s0.blocksPlayed) / seconds,
      frames: (s1.framesDrawn - s0.framesDrawn) / seconds,
      frameMs: quadwave.player.frameMs(),
      state: s1,
    };
  });
  console.log(`blocks ${rates.blocks.toFixed(1)}/s, frames ${rates.frames.toFixed(1)}/s, ` +
    `main thread ${rates.frameMs.toFixed(3)} ms per frame`);
  assert.ok(Math.abs(rates.blocks - 50) <= 5, `${rates.blocks} blocks a second`);
  assert.ok(Math.abs(rates.frames - 50) <= 5, `${rates.frames} frames a second`);
  assert.equal(rates.state.started, true);
  assert.equal(rates.state.tune, rates.state.menu[0], 'the first tune plays');
  assert.ok(rates.state.position > 0);
  assert.equal(await page.$eval('#message', (e) => e.textContent), '');
  assert.deepEqual(page.errors, []);
  await page.close();
});

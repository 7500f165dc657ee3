// The desktop's keys, clicks and taps on the menu, and files given by "Open…" or
// dropped on the page. Each test starts the sound with a click first, as a
// listener would.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { browserSession, bundledTunes, root } from './browser.mjs';

const session = browserSession('quadwave-files-');

async function startedPage() {
  const page = await session.open();
  await page.mouse.click(2, 2);
  await page.waitForFunction(() => quadwave.player.state().blocksPlayed > 0, { timeout: 10000 });
  return page;
}

const state = (page) => page.evaluate(() => quadwave.player.state());

// A tune of our own: a bundled one with a title of its own, so that it is a file
// the page has not seen.
function generatedTune(title) {
  const bytes = Buffer.from(fs.readFileSync(path.join(root, 'modules/first-light.mod')));
  bytes.fill(0, 0, 26);
  bytes.write(title.slice(0, 26), 0, 'latin1');
  return bytes;
}


test('keys: Down then Return plays the second tune; x raises the volume', async () => {
  const page = await startedPage();
  assert.equal((await state(page)).tune, (await state(page)).menu[0]);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => { const s = quadwave.player.state(); return s.tune === s.menu[1]; }, { timeout: 5000 });
  const volume = (await state(page)).volume;
  await page.keyboard.press('x');
  await page.waitForFunction((v) => quadwave.player.state().volume > v, { timeout: 5000 }, volume);
  assert.equal((await state(page)).volume, volume + 4);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a click on a menu entry selects it and a second one plays it', async () => {
  const page = await startedPage();
  // Entry 2, two rows below the selected entry 0 on the bar (rows of 8 lines from
  // line 81, the bar on row 7).
  const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; });
  const line = 81 + (7 + 2) * 8 + 4;
  const at = { x: box.x + box.w / 2, y: box.y + (line * box.h) / 240 };
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction(() => quadwave.player.state().selected === 2, { timeout: 5000 });
  assert.equal((await state(page)).tune, (await state(page)).menu[0], 'a first click only selects');
  // The selection scrolled entry 2 onto the bar.
  await page.mouse.click(at.x, box.y + ((81 + 7 * 8 + 4) * box.h) / 240);
  await page.waitForFunction(() => { const s = quadwave.player.state(); return s.tune === s.menu[2]; }, { timeout: 5000 });
  await page.close();
});

// The two ways in for files; each gives the page a list of files.
const ways = {
  'Open…': async (page, files) => {
    const paths = files.map(({ name, bytes }) => {
      const file = path.join(session.scratch, name);
      fs.writeFileSync(file, bytes);
      return file;
    });
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
    await chooser.accept(paths);
  },
  'drag and drop': async (page, files) => {
    await page.evaluate((files) => {
      const transfer = new DataTransfer();
      for (const { name, base64 } of files) {
        transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
      }
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, files.map(({ name, bytes }) => ({ name, base64: Buffer.from(bytes).toString('base64') })));
  },
};

for (const [way, give] of Object.entries(ways)) {
  test(`${way}: generated tunes join the menu in natural order and the first plays; a text file is refused`, async () => {
    const page = await startedPage();
    const menu = (await state(page)).menu;
    await give(page, [
      { name: 'dawn 10.mod', bytes: generatedTune('ten') },
      { name: 'dawn 9.mod', bytes: generatedTune('nine') },
    ]);
    // Natural order: "dawn 9" before "dawn 10", both between the bundled tunes.
    const expected = [...menu.slice(0, 2), 'dawn 9', 'dawn 10', ...menu.slice(2)];
    assert.deepEqual(menu.slice(1, 3), ['copper-skies', 'first-light']);
    await page.waitForFunction((n) => quadwave.player.state().menu.length === n, { timeout: 5000 }, expected.length);
    assert.deepEqual((await state(page)).menu, expected);
    await page.waitForFunction(() => quadwave.player.state().tune === 'dawn 9', { timeout: 5000 });
    const blocks = (await state(page)).blocksPlayed;
    await page.waitForFunction((b) => quadwave.player.state().blocksPlayed > b + 10, { timeout: 5000 }, blocks);

    await give(page, [{ name: 'notes.txt', bytes: Buffer.from('not a tune at all, just some words\n') }]);
    await page.waitForFunction(() => document.getElementById('message').textContent.startsWith('notes.txt'),
      { timeout: 5000 });
    assert.match(await page.$eval('#message', (e) => e.textContent), /^notes\.txt: not a tune/);
    assert.deepEqual((await state(page)).menu, expected, 'the menu is unchanged');
    assert.equal((await state(page)).tune, 'dawn 9');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('?tune=URL plays a tune of the same site; another site\'s is refused with a message', async () => {
  const page = await session.open('?tune=tunes/neon-drift.mod');
  await page.mouse.click(2, 2);
  await page.waitForFunction(() => quadwave.player.state().tune === 'neon-drift', { timeout: 5000 });
  assert.equal((await state(page)).menu.length, bundledTunes().length, 'a bundled tune is not listed twice');
  await page.goto(session.url() + '?tune=http://example.com/x.mod');
  await page.waitForFunction(() => /only tunes from this site/.test(document.getElementById('message').textContent),
    { timeout: 5000 });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a tagged file cut short joins the menu, as a desktop lists it, and says why it does not play', async () => {
  const page = await startedPage();
  const cut = fs.readFileSync(path.join(root, 'modules/first-light.mod')).subarray(0, 200).toString('base64');
  await page.evaluate(async (cut) => {
    await quadwave.player.load(Uint8Array.from(atob(cut), (c) => c.charCodeAt(0)), 'cut short.mod');
  }, cut);
  await page.waitForFunction(() => /^cut short: not a playable module/.test(document.getElementById('message').textContent),
    { timeout: 5000 });
  assert.ok((await state(page)).menu.includes('cut short'));
  assert.deepEqual(page.errors, []);
  await page.close();
});

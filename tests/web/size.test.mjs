// The page's own files (not the bundled tunes) stay small enough to load at once on
// a phone: at most 400 KB before compression.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { site } from './browser.mjs';

const kMostBytes = 400 * 1024;

test('the page files total at most 400 KB, tunes not counted', () => {
  const sizes = fs.readdirSync(site, { withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => [entry.name, fs.statSync(path.join(site, entry.name)).size]);
  const total = sizes.reduce((sum, [, size]) => sum + size, 0);
  console.log(sizes.map(([name, size]) => `${name} ${size}`).join(', ') + `; total ${total} bytes`);
  assert.ok(sizes.some(([name]) => name === 'index.html'), 'the site is built');
  assert.ok(total <= kMostBytes, `${total} bytes`);
});

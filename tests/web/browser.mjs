// What every web test needs: the built site (scripts/web --build-only) served by a
// plain static server on 127.0.0.1 with no special headers, and Debian's chromium,
// headless, in a fresh profile, driven by puppeteer-core.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = path.join(root, 'build-web/site');
export const nativeBin = process.env.QW_NATIVE_BIN ?? path.join(root, 'build/bin');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.json': 'application/json',
};

// Serves `site`; resolves to {url, close}.
function serve() {
  const server = http.createServer((request, response) => {
    const file = path.join(site, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      const index = path.join(file, 'index.html');
      if (file.startsWith(site) && fs.existsSync(index)) {
        response.writeHead(200, { 'Content-Type': types['.html'] });
        response.end(fs.readFileSync(index));
        return;
      }
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quadwave-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.QW_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of the site at `query`, its player made; its console errors fail the test.
async function openPage(browser, server, query = '') {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + query);
  await page.waitForFunction(() => window.quadwave && window.quadwave.player, { timeout: 30000 });
  page.errors = errors;
  return page;
}

// A test file's session: the site served and a browser launched before its tests,
// both closed after them. `open(query)` makes a page of the site and `url()` is
// the site's address; both wait for the start, whichever hook runs first. With a
// prefix it also has a `scratch` folder, removed after the tests.
export function browserSession(scratchPrefix) {
  let server, browser, started;
  const start = () => {
    started ??= (async () => {
      server = await serve();
      browser = await launch();
    })();
    return started;
  };
  const session = {
    scratch: scratchPrefix ? fs.mkdtempSync(path.join(os.tmpdir(), scratchPrefix)) : null,
    open: async (query = '') => {
      await start();
      return openPage(browser, server, query);
    },
    url: () => server.url,
  };
  before(start);
  after(async () => {
    await browser?.close();
    server?.close();
    if (session.scratch) fs.rmSync(session.scratch, { recursive: true, force: true });
  });
  return session;
}

export const bundledTunes = () => JSON.parse(fs.readFileSync(path.join(site, 'tunes/index.json'), 'utf8'));

// Headless Chromium (the engine under WebView2) with the built page.
import { chromium } from 'playwright-core';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// The build under test: build/ unless VOSTREL_BUILD_DIR names another. The
// page the tests open is its test build (page/test/): the shipped page with
// the core's exports only tests call.
export const BUILD_DIR = path.resolve(process.env.VOSTREL_BUILD_DIR || 'build');
export const PAGE_URL = pathToFileURL(path.join(BUILD_DIR, 'page/test/index.html')).href;
// The page as shipped, for what measures it rather than drives it.
export const SHIPPED_PAGE_URL = pathToFileURL(path.join(BUILD_DIR, 'page/index.html')).href;

const ARGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--allow-file-access-from-files',
];

// A persistent profile, so that what the page stores survives a reload and a
// new page, as it does in the program's web view.
export async function openBrowser() {
  const profile = mkdtempSync(path.join(tmpdir(), 'vostrel-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ARGS,
    viewport: { width: 1000, height: 800 },
  });
  return context;
}

// Opens the page and waits for its start-up; collects every error the page
// reports so that a test can insist there were none.
export async function openPage(context) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  await page.goto(PAGE_URL);
  await page.waitForFunction(() => document.documentElement.dataset.state, null, { timeout: 20000 });
  return { page, errors };
}

// Start to interactive with a site's size stored (2,000 devices, 5,000
// formulas) against an empty start, in the same run: in headless Chromium,
// and in the real window (WebKit, through its WebDriver) when a display and
// the built program are there. "Interactive" is the page's own mark: the
// core loaded, the stored lists read, every view drawn, the editor's status
// shown; in Chromium also the layout of all that. Prints figures, judges
// nothing.
//
//   node bench/startup_bench.mjs [STARTS]      (from the repository's root;
//   the real window needs a display, e.g. under xvfb-run)
import { existsSync } from 'node:fs';
import path from 'node:path';
import { openBrowser, PAGE_URL } from '../tests/page/browser.mjs';
import { makeDevices, makeFormulas } from './site.mjs';

const STARTS = Number(process.argv[2] ?? 7);
const devices = makeDevices(2000, 99);
const formulas = makeFormulas(5000, devices, 1025);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const STORE = `localStorage.clear();
  if (arguments[0]) localStorage.setItem('dahua_devices_v1', arguments[0]);
  if (arguments[1]) localStorage.setItem('dahua_formulas_v1', arguments[1]);`;
const site = [JSON.stringify(devices), JSON.stringify(formulas)];

// The page's marks of its start-up steps, as times since navigation began.
const STEPS = ['core', 'loaded', 'devices', 'formulas', 'ready'];
const MARKS = `return ${JSON.stringify(STEPS)}.map((s) => performance.getEntriesByName('vostrel-' + s)[0]?.startTime ?? null)`;

// `empty`, `large`: per start, [ready, marks…].
function report(where, empty, large) {
  const e = median(empty.map((r) => r[0]));
  const l = median(large.map((r) => r[0]));
  console.log(`${where}: empty ${e.toFixed(0)} ms, site ${l.toFixed(0)} ms, site/empty ${(l / e).toFixed(2)}`
    + `  (medians of ${empty.length} starts each)`);
  const steps = (runs) => STEPS.map((_, i) => median(runs.map((r) => r[1][i] - (i ? r[1][i - 1] : 0)))).map((x) => x.toFixed(0));
  console.log(`  steps (ms): ${STEPS.map((s, i) => `${i ? 'to ' : 'to '}${s}`).join(', ')}`);
  console.log(`    empty: ${steps(empty).join(', ')}`);
  console.log(`    site:  ${steps(large).join(', ')}`);
}

async function chromium() {
  const context = await openBrowser();
  try {
    const page = await context.newPage();
    // The ready moment after the layout of what the start-up drew.
    await page.addInitScript(() => {
      new MutationObserver(() => {
        if (document.documentElement.dataset.state !== 'ready' || window.__readyAt) return;
        void document.body.offsetHeight;
        window.__readyAt = performance.now();
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
    });
    await page.goto(PAGE_URL);
    const start = async (lists) => {
      await page.evaluate(({ d, f }) => {
        localStorage.clear();
        if (d) localStorage.setItem('dahua_devices_v1', d);
        if (f) localStorage.setItem('dahua_formulas_v1', f);
      }, { d: lists[0], f: lists[1] });
      await page.reload();
      await page.waitForFunction(() => window.__readyAt, null, { timeout: 60000 });
      return [await page.evaluate(() => window.__readyAt), await page.evaluate(new Function(MARKS))];
    };
    const empty = [];
    const large = [];
    for (let i = 0; i < STARTS; i++) {
      empty.push(await start([null, null]));
      large.push(await start(site));
    }
    report('Chromium', empty, large);
  } finally {
    await context.close();
  }
}

async function realWindow() {
  if (!process.env.DISPLAY || !existsSync(path.join(process.env.VOSTREL_BUILD_DIR ?? 'build', 'shell/vostrel'))) {
    console.log('real window: skipped (no display or no built program)');
    return;
  }
  const { isolatedCopy, Driven, until } = await import('../tests/shell/program.mjs');
  const app = new Driven(isolatedCopy());
  await app.open();
  try {
    const start = async (lists) => {
      await app.run(STORE, ...lists);
      // The old page marks itself, so that its own mark is not taken.
      await app.run('window.__old = true; location.reload()').catch(() => {});
      const ready = await until('the mark', async () => app.run(`const m = performance.getEntriesByName('vostrel-ready')[0];
        return !window.__old && m ? m.startTime : null`), 60000);
      return [ready, await app.run(MARKS)];
    };
    const empty = [];
    const large = [];
    for (let i = 0; i < STARTS; i++) {
      empty.push(await start([null, null]));
      large.push(await start(site));
    }
    report('real window (WebKitGTK)', empty, large);
  } finally {
    await app.close();
  }
}

await chromium();
await realWindow();

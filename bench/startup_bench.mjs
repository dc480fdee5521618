// Start to interactive with a site's size stored (2,000 devices, 5,000
// formulas) against an empty start, in the same run: in headless Chromium,
// and in the real window (WebKit, through its WebDriver) when a display and
// the built program are there. "Shown" is the page's own mark of the first
// frame of the first screen: the core loaded, the stored lists read, the
// site's header and the device library drawn, laid out and painted;
// "ready" follows it, once the rest of the page (below the first screen)
// is drawn too. In the real window the figures are the program's own time:
// less what a bare WebKitGTK window takes to show an empty page the same
// way (bench/bare_window.cpp). Each start's phases are printed too, as
// times since navigation: the page read, its first paint, its script
// running, the core loaded, the lists read, each view drawn. Prints
// figures, judges nothing.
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

const site = [JSON.stringify(devices), JSON.stringify(formulas)];

// The start-up's phases, as times since navigation began: the page read
// (its body parsed), its first paint, the page's script running, then the
// page's own marks of its steps.
const STEPS = ['parsed', 'painted', 'script', 'core', 'loaded', 'devices', 'shown', 'formulas', 'ready'];
const MARKS = `const at = {
    parsed: performance.getEntriesByType('navigation')[0]?.domInteractive,
    painted: performance.getEntriesByName('first-contentful-paint')[0]?.startTime };
  return ${JSON.stringify(STEPS)}.map((s) => at[s] ?? performance.getEntriesByName('vostrel-' + s)[0]?.startTime ?? null)`;

// `empty`, `large`: per start, [shown, ready, phases…]; `bare`: the first
// frame of a bare window's empty page, which the program's own time is
// counted over.
function report(where, empty, large, bare = 0) {
  const own = (runs, k) => median(runs.map((r) => r[k])) - bare;
  const [e, l] = [own(empty, 0), own(large, 0)];
  console.log(`${where}: shown empty ${e.toFixed(0)} ms, site ${l.toFixed(0)} ms, site/empty ${(l / e).toFixed(2)};`
    + ` ready empty ${own(empty, 1).toFixed(0)} ms, site ${own(large, 1).toFixed(0)} ms`
    + `  (medians of ${empty.length} starts each${bare ? `, over the bare window's ${bare.toFixed(0)} ms` : ''})`);
  const phases = (runs) => STEPS.map((_, i) => median(runs.map((r) => r[2][i] ?? NaN)).toFixed(0));
  console.log(`  phases (ms since navigation): ${STEPS.join(', ')}`);
  console.log(`    empty: ${phases(empty).join(', ')}`);
  console.log(`    site:  ${phases(large).join(', ')}`);
}

async function chromium() {
  const context = await openBrowser();
  try {
    const page = await context.newPage();
    await page.goto(PAGE_URL);
    const start = async (lists) => {
      await page.evaluate(({ d, f }) => {
        localStorage.clear();
        if (d) localStorage.setItem('dahua_devices_v1', d);
        if (f) localStorage.setItem('dahua_formulas_v1', f);
      }, { d: lists[0], f: lists[1] });
      await page.reload();
      await page.waitForFunction(() => performance.getEntriesByName('vostrel-ready').length > 0, null, { timeout: 60000 });
      const marks = await page.evaluate(new Function(MARKS));
      return [marks[STEPS.indexOf('shown')], marks[STEPS.indexOf('ready')], marks];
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

// The bare window (bench/bare_window.cpp) started afresh each time: the
// median of its empty page's first frame since navigation, or 0 where it
// is not built.
async function bareWindow(starts) {
  const program = path.join(process.env.VOSTREL_BUILD_DIR ?? 'build', 'bench/bare_window');
  if (!existsSync(program)) return 0;
  const { execFileSync } = await import('node:child_process');
  const times = [];
  for (let i = 0; i < starts; i++) times.push(Number(execFileSync(program, { encoding: 'utf8', timeout: 60000 })));
  return median(times);
}

// Each start is the program started afresh, as the user starts it: one
// copy of it with nothing stored, one with the site stored. (Reloading the
// page in a running program measures something else: WebKit then spends
// seconds on the previous page's memory before the new page's core loads.)
async function realWindow() {
  if (!process.env.DISPLAY || !existsSync(path.join(process.env.VOSTREL_BUILD_DIR ?? 'build', 'shell/vostrel'))) {
    console.log('real window: skipped (no display or no built program)');
    return;
  }
  const { isolatedCopy, Driven, until } = await import('../tests/shell/program.mjs');
  const copies = [];
  try {
    // The program keeps a site in its working-copy file, and the web view's
    // store holds only the theme and the font size: the lists are put
    // there, as the program itself would have written them.
    for (const lists of [[null, null], site]) {
      const app = new Driven(isolatedCopy());
      copies.push(app);
      await app.open();
      await app.run('localStorage.clear()');
      if (lists[0]) {
        await app.editCopy((texts) => {
          [texts.dahua_devices_v1, texts.dahua_formulas_v1] = lists;
        });
        // One start that takes the copy and stores it again as its own.
        await app.end();
        await app.start();
        if ((await app.run('return core.formulas().length')) !== formulas.length) throw new Error('the site was not taken');
      }
      await app.end();
    }
    const start = async (app) => {
      await app.start();
      await until('the mark', async () => app.run(`return performance.getEntriesByName('vostrel-ready').length > 0`), 60000);
      const marks = await app.run(MARKS);
      await app.end();
      return [marks[STEPS.indexOf('shown')], marks[STEPS.indexOf('ready')], marks];
    };
    const empty = [];
    const large = [];
    for (let i = 0; i < STARTS; i++) {
      empty.push(await start(copies[0]));
      large.push(await start(copies[1]));
    }
    report('real window (WebKitGTK)', empty, large, await bareWindow(STARTS));
  } finally {
    for (const app of copies) await app.close();
  }
}

await chromium();
await realWindow();

// Scanning a panel's configuration file in the page: core's scans against a
// plain JavaScript regular expression over the same bytes, in headless
// Chromium, and the same in Node with the built core module. The file is
// 4 MiB of random bytes with device entries and 16,000 formulas spread
// through it. Each figure is the median of several runs; the ratios are of
// figures measured in the same run. Prints figures, judges nothing.
//
//   node bench/cfg_scan_bench.mjs [REPETITIONS]     (from the repository's root)
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { openBrowser, PAGE_URL } from '../tests/page/browser.mjs';

const REPS = Number(process.argv[2] ?? 21);

// Everything below runs as it is in the page and in Node.
function measure(core, reps) {
  const SIZE = 4 << 20;
  const FORMULAS = 16000;
  const ENTRIES = 2000;
  let x = 2463534242;
  const next = () => {
    x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0;
    return x;
  };
  const p = (n, w) => String(n).padStart(w, '0');
  const term = (zone, action) => `012${p(zone, 2)}${p(1 + (next() % 250), 3)}${action ? '05' : '01'}${action && next() % 4 === 0 ? '011E' : '0100'}`;
  const ascii = (s) => [...s].map((c) => c.charCodeAt(0));

  // Formulas of one to three triggers and one or two actions as the editor
  // writes them, device entries with Cyrillic names, random bytes between.
  const items = [];
  let itemBytes = 0;
  for (let i = 0; i < FORMULAS + ENTRIES; i++) {
    const zone = 1 + (next() % 99);
    let bytes;
    if (i % 9 === 8) {
      const name = [0xc4, 0xe0, 0xf2, 0xf7, 0xe8, 0xea, 0x20, 0xe7, 0xee, 0xed, 0xe0, 0x30 + (zone % 10)];
      bytes = [1 + (next() % 250), 0, 0, 0, 0x0a, ...ascii(term(zone, false).slice(0, 10)), name.length, ...name];
    } else {
      let f = term(zone, false);
      for (let n = next() % 3; n > 0; n--) f += (next() % 4 ? '+' : 'x') + term(zone, false);
      f += '=' + term(zone, true);
      if (next() % 2) f += '+' + term(zone, true);
      bytes = ascii(f);
    }
    items.push(bytes);
    itemBytes += bytes.length;
  }
  const gap = Math.floor((SIZE - itemBytes) / (FORMULAS + ENTRIES));
  const file = new Uint8Array(SIZE);
  let at = 0;
  for (const bytes of items) {
    for (let n = Math.floor(gap / 2) + (next() % gap); n > 0 && at < SIZE; n--) file[at++] = next() & 0xff;
    if (at + bytes.length <= SIZE) { file.set(bytes, at); at += bytes.length; }
  }
  while (at < SIZE) file[at++] = next() & 0xff;

  const latin1 = (bytes) => {
    const parts = [];
    for (let i = 0; i < bytes.length; i += 8192) parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 8192)));
    return parts.join('');
  };
  const T = '[0-9*#]{12}[0-9*#A-F]{2}';
  const RE = new RegExp(`${T}([+xX]${T})*=${T}([+xX]${T})*`, 'g');
  const text = latin1(file);

  const median = (fn) => {
    for (let i = 0; i < 3; i++) fn();
    const times = [];
    for (let i = 0; i < reps; i++) {
      const t0 = performance.now();
      fn();
      times.push(performance.now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  const matches = text.match(RE);
  const distinct = [...new Set(matches)];
  const found = core.parseCfgFormulas(file);
  return {
    size: file.length,
    matches: matches.length,
    distinct: distinct.length,
    devices: core.parseCfgDevices(file).length,
    same: JSON.stringify(found) === JSON.stringify(distinct),
    ms: {
      regex: median(() => text.match(RE)),
      latin1Regex: median(() => latin1(file).match(RE)),
      latin1RegexSet: median(() => [...new Set(latin1(file).match(RE))]),
      coreFormulas: median(() => core.parseCfgFormulas(file)),
      coreDevices: median(() => core.parseCfgDevices(file)),
      coreBoth: median(() => { core.parseCfgDevices(file); core.parseCfgFormulas(file); }),
    },
  };
}

function report(where, r) {
  const f = (ms) => `${ms.toFixed(2)} ms`;
  const x = (a, b) => `${(a / b).toFixed(1)}×`;
  console.log(`\n${where}: ${(r.size / 1048576).toFixed(0)} MiB, ${r.matches} formulas (${r.distinct} distinct), ${r.devices} devices; core gives the regular expression's distinct formulas in order: ${r.same ? 'yes' : 'NO'}`);
  const m = r.ms;
  console.log(`  regular expression, string made beforehand   ${f(m.regex)}`);
  console.log(`  latin1 string from the bytes + expression    ${f(m.latin1Regex)}`);
  console.log(`  the same, kept once each (Set)               ${f(m.latin1RegexSet)}`);
  console.log(`  core parseCfgFormulas(bytes)                 ${f(m.coreFormulas)}   ${x(m.regex, m.coreFormulas)} the expression alone, ${x(m.latin1Regex, m.coreFormulas)} string + expression`);
  console.log(`  core parseCfgDevices(bytes)                  ${f(m.coreDevices)}`);
  console.log(`  core, both scans                             ${f(m.coreBoth)}   ${x(m.regex, m.coreBoth)} the expression alone, ${x(m.latin1Regex, m.coreBoth)} string + expression`);
}

const browser = await openBrowser();
try {
  const page = await browser.newPage();
  await page.goto(PAGE_URL);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready', null, { timeout: 20000 });
  report('Chromium', await page.evaluate(`(${measure.toString()})(core, ${REPS})`));
} finally {
  await browser.close();
}

// The core as the build under measure has it (build/, or VOSTREL_BUILD_DIR),
// in its test build, which offers the scans by name.
const built = path.resolve(process.env.VOSTREL_BUILD_DIR || 'build', 'page/test/vostrel-core.mjs');
const { default: createVostrelCore } = await import(pathToFileURL(built).href);
report('Node', measure(await createVostrelCore(), REPS));

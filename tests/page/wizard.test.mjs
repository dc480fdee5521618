// The formula wizard card: the zone line, the three generator buttons with
// their options, and the zone matrix box, on the site of the worked example.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser } from './browser.mjs';
import { startWith, device, toastOf, stateOf, viewOf, fillForm } from './helpers.mjs';
import { scrollBox, matrixEdges } from './windowed_view.mjs';
import { makeDevices } from '../../bench/site.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

// Zone 03: smoke detector, manual call point, sounder; zone 04: smoke
// detector, output module; zone 05: heat detector alone.
const SITE = [
  device('d1', 'Дым 1', '03', '001', '01'), device('d2', 'ИПР 1', '03', '002', '03'),
  device('d3', 'Опов 1', '03', '010', '05'), device('d4', 'Дым 2', '04', '001', '01'),
  device('d5', 'Модуль 1', '04', '011', '09'), device('d6', 'Тепл 1', '05', '001', '02'),
];
const NOTHING = 'Нечего добавлять (нет подходящих зон/устройств)';

async function options(page, { wild, delay }) {
  await page.setChecked('#genWild', wild);
  await page.fill('#genDelay', delay);
}

const zoneInfo = (page) => page.textContent('#zoneInfo');
// What core says now, by a call of the core the page exposes (never empty:
// a view that showed nothing would match an empty text).
async function coreSays(page, call, arg) {
  const text = await page.evaluate(call, arg);
  assert.ok(typeof text === 'string' && text !== '', `core says ${JSON.stringify(text)}`);
  return text;
}
// The zone line core gives for the library the page holds now.
const coreZoneInfo = (page) => coreSays(page, () => core.zoneInfo());

test('the generators add their formulas through the merge, with the options of the moment', async () => {
  const { page, errors } = await startWith(browser, { devices: SITE });
  assert.equal(await zoneInfo(page), await coreZoneInfo(page));
  assert.deepEqual(await page.evaluate(() => [$('genWild').checked, $('genDelay').value]), [true, '0'], 'defaults');
  const cases = [
    ['#btnGenZones', { wild: true, delay: '16' },
      ['01203***010100+01203***030100=01203***050110', '01204***010100=01204***090110']],
    ['#btnGenNeighbors', { wild: false, delay: '16' },
      ['01203001010100+01203002030100=01203010050110+01204011090110', '01204001010100=01203010050110+01204011090110',
        '01205001020100=01204011090110']],
    ['#btnGenAll', { wild: true, delay: '16' },
      ['012*****010100+012*****030100+012*****020100=012*****050110+012*****090110']],
    ['#btnGenAll', { wild: true, delay: '' }, ['012*****010100+012*****030100+012*****020100=012*****050100+012*****090100']],
    ['#btnGenAll', { wild: false, delay: '255' },
      ['01203001010100+01203002030100+01204001010100+01205001020100=012030100501FF+012040110901FF']],
  ];
  let expected = [];
  for (const [button, opts, added] of cases) {
    await options(page, opts);
    const before = await stateOf(page);
    assert.equal(await toastOf(page, () => page.click(button)), `Добавлено формул: ${added.length}`, button);
    expected = [...expected, ...added];
    const after = await stateOf(page);
    assert.deepEqual([after.formulas, after.steps], [expected, before.steps + 1], `${button} ${JSON.stringify(opts)}`);
    assert.deepEqual(JSON.parse(after.stored.formulas), expected);
  }
  const v = await viewOf(page);
  assert.deepEqual([v.list, v.listCount], [expected, String(expected.length)]);

  // A delay above 255 s is refused, with nothing added and no step.
  for (const button of ['#btnGenZones', '#btnGenAll']) {
    await options(page, { wild: true, delay: '256' });
    const before = await stateOf(page);
    assert.equal(await toastOf(page, () => page.click(button)), await coreSays(page, () => core.wizardDelayRefusal('256')),
      button);
    assert.deepEqual(await stateOf(page), before);
  }

  // The same press again: every formula is a duplicate, and still one step.
  await options(page, { wild: false, delay: '16' });
  const steps = (await stateOf(page)).steps;
  assert.equal(await toastOf(page, () => page.click('#btnGenNeighbors')), 'Добавлено формул: 0 · дублей 3');
  assert.deepEqual([(await stateOf(page)).formulas, (await stateOf(page)).steps], [expected, steps + 1]);
  assert.deepEqual(errors, []);
  await page.close();
});

// A zone over two panels and loops: the compact formula names each of
// them, and the card tells nothing more.
test('compact mode writes every panel and loop of a zone\'s devices', async () => {
  const spread = [
    device('s1', 'Дым 1', '03', '001', '01', { shs: '1' }), device('s2', 'Дым 2', '03', '001', '01', { ppkp: '01', shs: '2' }),
    device('s3', 'ИПР 1', '03', '002', '03'), device('o1', 'Опов 1', '03', '010', '05', { shs: '1' }),
    device('o2', 'Опов 2', '03', '011', '05'), device('o3', 'Модуль', '03', '012', '09'),
  ];
  const { page, errors } = await startWith(browser, { devices: spread });
  await options(page, { wild: true, delay: '0' });
  assert.equal(await toastOf(page, () => page.click('#btnGenZones')), 'Добавлено формул: 1');
  assert.deepEqual((await stateOf(page)).formulas,
    ['01103***010100+01203***010100+01203***030100=01103***050100+01203***050100+01203***090100']);
  assert.equal(await page.locator('#cardWizard ul, #cardWizard .notes').count(), 0, 'no notice of left-out devices');
  assert.deepEqual(errors, []);
  await page.close();
});

test('an empty library: nothing to add, no matrix, and the zone line says so', async () => {
  const { page, errors } = await startWith(browser, { formulas: ['01203001010100=01203002050100'] });
  const empty = await zoneInfo(page);
  assert.equal(empty, await coreZoneInfo(page));
  const before = await stateOf(page);
  for (const button of ['#btnGenZones', '#btnGenNeighbors', '#btnGenAll']) {
    assert.equal(await toastOf(page, () => page.click(button)), NOTHING, button);
  }
  assert.equal(await toastOf(page, () => page.click('#btnMatrix')), await coreSays(page, () => core.matrixSetup().toast));
  assert.equal(await page.isHidden('#matrixBox'), true);
  assert.deepEqual(await stateOf(page), before, 'no undo step, nothing stored');

  // Only input modules: a zone that shows 0 and 0 and never yields a formula.
  await fillForm(page, { name: 'Вход', zone: '07', addr: '001', type: '07' });
  await page.click('#btnAddDev');
  const inputs = await zoneInfo(page);
  assert.deepEqual([inputs, inputs === empty], [await coreZoneInfo(page), false], 'the zone line follows the library');
  assert.equal(await toastOf(page, () => page.click('#btnGenAll')), NOTHING);
  await page.click('#btnUndo');
  assert.equal(await zoneInfo(page), empty, 'and its undo');
  assert.deepEqual(errors, []);
  await page.close();
});

// The matrix's boxes as rows of "x" (ticked) and "." (not).
const ticks = (page) => page.evaluate(() => [...document.querySelectorAll('#matrixBox table.mx tr')].slice(1)
  .map((tr) => [...tr.querySelectorAll('input')].map((b) => (b.checked ? 'x' : '.')).join('')));
const box = (page, row, col) => `#matrixBox table.mx tr:nth-child(${row + 2}) td:nth-of-type(${col + 1}) input`;

test('the zone matrix: open, tick, create, the three tick buttons, and a rebuild', async () => {
  const { page, errors } = await startWith(browser, { devices: SITE });
  await options(page, { wild: false, delay: '16' });
  await page.click('#btnMatrix');
  assert.equal(await page.isVisible('#matrixBox'), true);
  const shown = await page.evaluate(() => {
    const m = $('matrixBox');
    return {
      line: m.querySelector('.muted').innerHTML,
      table: [...m.querySelectorAll('table.mx tr')].map((tr) => [...tr.children].map((c) => `${c.tagName}:${c.textContent}`)),
      buttons: [...m.querySelectorAll('.toolbar button')].map((b) => `${b.id} ${b.className} ${b.textContent}`),
    };
  });
  assert.equal(shown.line, 'Отметьте: <b>датчики зоны</b> (строка) → <b>оповещатели зоны</b> (столбец).');
  assert.deepEqual(shown.table, [
    ['TH:дат.\\опов.', 'TH:03', 'TH:04', 'TH:05'],
    ['TH:03', 'TD:', 'TD:', 'TD:'], ['TH:04', 'TD:', 'TD:', 'TD:'], ['TH:05', 'TD:', 'TD:', 'TD:'],
  ]);
  assert.deepEqual(shown.buttons, ['mxDiag ghost small Диагональ', 'mxAll ghost small Всё', 'mxClr ghost small Очистить',
    'mxGen primary small Создать формулы']);
  assert.deepEqual(await ticks(page), ['...', '...', '...']);

  assert.equal(await toastOf(page, () => page.click('#mxGen')), await coreSays(page, () => core.matrixFormulas([], false, '16').toast));
  // 03→04, 04→05 (zone 05 has no output: skipped), 05→04.
  await page.click(box(page, 0, 1));
  await page.click(box(page, 1, 2));
  await page.click(box(page, 2, 1));
  assert.deepEqual(await ticks(page), ['.x.', '..x', '.x.']);
  assert.equal(await toastOf(page, () => page.click('#mxGen')), 'Добавлено формул: 2');
  assert.deepEqual((await stateOf(page)).formulas, ['01203001010100+01203002030100=01204011090110', '01205001020100=01204011090110']);

  await page.click('#mxAll');
  assert.deepEqual(await ticks(page), ['xxx', 'xxx', 'xxx']);
  await page.click('#mxClr');
  assert.deepEqual(await ticks(page), ['...', '...', '...']);
  await page.click('#mxAll');
  await page.click('#mxDiag');
  assert.deepEqual(await ticks(page), ['x..', '.x.', '..x']);
  // The diagonal gives what "each zone to its own outputs" gives.
  await options(page, { wild: true, delay: '16' });
  await page.click('#mxGen');
  const fromDiagonal = (await stateOf(page)).formulas.slice(2);
  assert.equal(await toastOf(page, () => page.click('#btnGenZones')), 'Добавлено формул: 0 · дублей 2');
  assert.deepEqual(fromDiagonal, ['01203***010100+01203***030100=01203***050110', '01204***010100=01204***090110']);

  // A new zone shows only after the button is pressed again, and the rebuild
  // unticks every box.
  await fillForm(page, { name: 'Опов 9', zone: '09', addr: '001', type: '05' });
  await page.click('#btnAddDev');
  assert.equal((await ticks(page)).length, 3);
  await page.click('#btnMatrix');
  assert.deepEqual(await ticks(page), ['....', '....', '....', '....']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('zones and names from stored text are shown literally', async () => {
  const odd = [device('d1', 'Д', '<b>', '001', '01'), device('d2', 'О', '<b>', '002', '05'), device('d3', 'Д', '**', '*', '01')];
  const { page, errors } = await startWith(browser, { devices: odd });
  assert.equal(await zoneInfo(page), 'Зон: 2 — ** (1дат/0опов), <b> (1дат/1опов)');
  await page.click('#btnMatrix');
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#matrixBox th')].map((t) => t.textContent)),
    ['дат.\\опов.', '**', '<b>', '**', '<b>']);
  assert.equal(await page.evaluate(() => document.querySelectorAll('#matrixBox b').length), 2, 'only the line\'s own bold');
  assert.deepEqual(errors, []);
  await page.close();
});

// The matrix of a site's 99 zones draws the boxes in view of its box; a box
// drawn after scrolling stands for its own pair, and keeps its tick when it
// scrolls away and back.
test('a site\'s zone matrix draws the boxes in view, and a box far down is the pair it stands for', async () => {
  const { page, errors } = await startWith(browser, { devices: makeDevices(2000, 99) });
  await page.click('#btnMatrix');
  await scrollBox(page, 'matrixBox');
  // Each drawn box as "{row zone}→{column zone}", with " x" when ticked; and
  // the selector of one box, or null where it is not drawn.
  const drawnBoxes = () => page.evaluate(() => {
    const rows = [...document.querySelectorAll('#matrixBox table.mx tr')];
    return rows.slice(1).flatMap((tr) => [...tr.cells].flatMap((cell, j) => {
      const box = cell.querySelector('input');
      return box ? [`${tr.cells[0].textContent}→${rows[0].cells[j].textContent}${box.checked ? ' x' : ''}`] : [];
    }));
  });
  const boxAt = (row, col) => page.evaluate(([r, c]) => {
    const rows = [...document.querySelectorAll('#matrixBox table.mx tr')];
    const j = [...rows[0].cells].findIndex((h) => h.textContent === c);
    const i = rows.findIndex((tr, k) => k > 0 && tr.cells[0].textContent === r);
    return i > 0 && j > 0 ? `#matrixBox table.mx tr:nth-child(${i + 1}) > :nth-child(${j + 1}) input` : null;
  }, [row, col]);
  let edges = await matrixEdges(page, 'matrixBox');
  assert.ok(edges.cells > 100 && edges.cells < 2500, `${edges.cells} boxes of 9,801 drawn`);
  assert.equal(await boxAt('97', '98'), null, 'a box far out of view is not drawn');

  await scrollBox(page, 'matrixBox', { top: 'end', left: 'end' });
  edges = await matrixEdges(page, 'matrixBox');
  assert.deepEqual([edges.corner, edges.headTops, edges.sideLefts], [[0, 0], [0], [0]],
    'the corner, the first row and the first column stay at the box\'s edges');
  await page.click(await boxAt('97', '98'));
  assert.ok((await drawnBoxes()).includes('97→98 x'), 'the box ticked is the one of its row and column');
  await scrollBox(page, 'matrixBox');
  assert.equal(await boxAt('97', '98'), null);
  await scrollBox(page, 'matrixBox', { top: 'end', left: 'end' });
  assert.deepEqual((await drawnBoxes()).filter((b) => b.endsWith(' x')), ['97→98 x'], 'drawn again with its tick');

  assert.equal(await toastOf(page, () => page.click('#mxGen')), 'Добавлено формул: 1');
  const made = await page.evaluate(() => core.matrixFormulas([{ t: '97', a: '98' }], true, '0').formulas);
  assert.deepEqual((await stateOf(page)).formulas, made);

  // The tick buttons tick the boxes not drawn as well.
  await page.click('#mxDiag');
  for (const place of [{}, { top: 1200, left: 900 }, { top: 'end', left: 'end' }]) {
    await scrollBox(page, 'matrixBox', place);
    const boxes = await drawnBoxes();
    assert.ok(boxes.length > 100, JSON.stringify(place));
    assert.deepEqual(boxes.filter((b) => b.endsWith(' x')), boxes.filter((b) => /^(\d+)→\1/.test(b)).map((b) => b.replace(/( x)?$/, ' x')),
      `${JSON.stringify(place)}: the diagonal, and nothing else`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

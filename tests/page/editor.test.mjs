// The trigger and action editor and the formula card: the text, status line,
// warnings and breakdown as rows change, copying, and adding to the list.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser } from './browser.mjs';
import {
  startWith, device, toastOf, stateOf, viewOf, pickDevice, rowSel, copied, grantClipboard, fillForm, answerNext,
  clearToast, editorIsCurrent,
} from './helpers.mjs';

let browser;
before(async () => {
  browser = await openBrowser();
  await grantClipboard(browser);
});
after(async () => { await browser?.close(); });

const LIBRARY = [
  device('d1', 'Дым 1', '03', '001', '01'),
  device('d2', 'Тепло 2', '03', '002', '02'),
  device('d3', 'Сирена 3', '03', '003', '05'),
  device('d4', 'Вход 4', '03', '004', '07'),
  device('d5', 'Сирены зоны 3', '03', '*', '05'),
];

// Replaces every row: each row is [device, operator, action, delay], the
// last three optional ("+", "01", "0" as a new row has them).
async function compose(page, { triggers = [], actions = [] }) {
  await page.evaluate(() => document.querySelectorAll('#triggers .btnRm, #actions .btnRm').forEach((b) => b.click()));
  for (const [side, rows, add] of [['triggers', triggers, '#btnAddTrig'], ['actions', actions, '#btnAddAct']]) {
    for (const [i, [dev, op, act, delay]] of rows.entries()) {
      await page.click(add);
      const row = rowSel(side, i + 1);
      if (op && i > 0) await page.selectOption(`${row} select.opsel`, op);
      if (dev) {
        await page.focus(`${row} select.dev`);
        await page.selectOption(`${row} select.dev`, dev);
      }
      if (act) await page.selectOption(`${row} select.zz`, act);
      if (delay !== undefined) await page.fill(`${row} input.del`, delay);
    }
  }
}

// The breakdown, written out: text as it is, a bold operator as {op}, a
// device name as «name», a tag as [its colour class and text].
const breakdown = (page) => page.evaluate(() => [...$('parse').childNodes].map((n) => {
  if (n.nodeType === Node.TEXT_NODE) return n.textContent;
  if (n.tagName === 'BR') return '\n';
  if (n.tagName === 'B') return `{${n.textContent}}`;
  if (n.classList.contains('dev-name')) return `«${n.textContent}»`;
  if (n.classList.contains('tag')) return `[${[...n.classList].filter((c) => c !== 'tag').join(' ')} ${n.textContent}]`;
  return `?${n.outerHTML}`;
}).join(''));

// The status line core gives for the rows the editor shows, as the view
// shows it ([class, text]); core's kind of it is `kind`, and its text is
// never empty.
async function coreStatus(page, v, kind) {
  const row = ({ op, dev, act, delay }) => ({ op, dev, act, delay });
  const said = await page.evaluate((rows) => core.composeFormula(rows).status,
    { triggers: v.triggers.map(row), actions: v.actions.map(row) });
  assert.deepEqual([said.kind, said.text !== ''], [kind, true], JSON.stringify(said));
  return [`status ${kind}`, said.text];
}

const tags = (pref, zone, addr, type, sfx) => `[t-pref ${pref}][t-zone ${zone}][t-addr ${addr}][t-type ${type}][t-sfx ${sfx}]`;

test('the formula, its status line and its breakdown follow every change of the rows', async () => {
  const { page, errors } = await startWith(browser, { devices: LIBRARY });
  const trig = (n) => rowSel('triggers', n);
  const act = (n) => rowSel('actions', n);
  const steps = [
    ['choose a trigger', () => pickDevice(page, 'triggers', 1, 'd1'),
      '01203001010100=', 'bad'],
    ['choose an action', () => pickDevice(page, 'actions', 1, 'd3'),
      '01203001010100=01203003050100', 'ok'],
    ['switch off after 16 s', async () => { await page.selectOption(`${act(1)} select.zz`, '00'); await page.fill(`${act(1)} input.del`, '16'); },
      '01203001010100=01203003050010', 'ok'],
    ['a delay of 255', () => page.fill(`${act(1)} input.del`, '255'), '01203001010100=0120300305' + '00FF', 'ok'],
    // More than a byte holds is refused, never written as 255.
    ['a delay of 256', () => page.fill(`${act(1)} input.del`, '256'), '01203001010100=', 'bad'],
    ['an empty delay', () => page.fill(`${act(1)} input.del`, ''), '01203001010100=01203003050000', 'ok'],
    ['a negative delay', () => page.fill(`${act(1)} input.del`, '-5'), '01203001010100=01203003050000', 'ok'],
    ['switch on after 30 s', async () => { await page.selectOption(`${act(1)} select.zz`, '01'); await page.fill(`${act(1)} input.del`, '30'); },
      '01203001010100=0120300305011E', 'ok'],
    // A row without a device still writes its operator.
    ['a second trigger row', () => page.click('#btnAddTrig'),
      '01203001010100+=0120300305011E', 'bad'],
    ['its operator AND', () => page.selectOption(`${trig(2)} select.opsel`, 'x'),
      '01203001010100x=0120300305011E', 'bad'],
    ['its device', () => pickDevice(page, 'triggers', 2, 'd2'),
      '01203001010100x01203002020100=0120300305011E', 'ok'],
    ['a second action row', () => page.click('#btnAddAct'),
      '01203001010100x01203002020100=0120300305011E+', 'bad'],
    ['a whole zone as its device', () => pickDevice(page, 'actions', 2, 'd5'),
      '01203001010100x01203002020100=0120300305011E+01203***050100', 'ok'],
  ];
  for (const [what, step, out, kind] of steps) {
    await step();
    const v = await viewOf(page);
    assert.deepEqual([v.out, v.status], [out, await coreStatus(page, v, kind)], what);
  }

  assert.equal(await breakdown(page),
    `Триггеры: «Дым 1»${tags('012', '03', '001', '01', '0100')} {x} «Тепло 2»${tags('012', '03', '002', '02', '0100')}\n`
    + `Действия: «Сирена 3»${tags('012', '03', '003', '05', '011E')} {+} «Сирены зоны 3»${tags('012', '03', '***', '05', '0100')}`);
  const look = await page.evaluate(() => [
    getComputedStyle(document.querySelector('#parse .dev-name')).fontWeight,
    ...['t-pref', 't-zone', 't-addr', 't-type', 't-sfx'].map((c) => getComputedStyle(document.querySelector(`#parse .${c}`)).backgroundColor),
  ]);
  assert.deepEqual(look, ['600', 'rgb(227, 242, 253)', 'rgb(255, 243, 205)', 'rgb(232, 245, 233)', 'rgb(243, 229, 245)', 'rgb(236, 239, 241)']);

  // The first row goes: the second becomes first, its operator field hides
  // and its "x" leaves the text.
  await page.click(`${trig(1)} .btnRm`);
  let v = await viewOf(page);
  assert.deepEqual(v.triggers.map((r) => [r.dev, r.op, r.opHidden]), [['d2', 'x', true]]);
  assert.deepEqual([v.out, v.status], ['01203002020100=0120300305011E+01203***050100', await coreStatus(page, v, 'ok')]);
  assert.match(await breakdown(page), /^Триггеры: «Тепло 2»\[t-pref 012\]/);

  // No trigger row at all.
  await page.click(`${trig(1)} .btnRm`);
  v = await viewOf(page);
  assert.deepEqual([v.out, v.parse, v.status], ['—', '', await coreStatus(page, v, 'bad')]);

  // A new row without a device shows as not chosen.
  await page.click('#btnAddTrig');
  v = await viewOf(page);
  assert.deepEqual([v.out, v.status], ['=0120300305011E+01203***050100', await coreStatus(page, v, 'bad')]);
  assert.deepEqual([v.triggers.length, v.triggers[0].opHidden], [1, true]);
  assert.match(await breakdown(page), /^Триггеры: \[t-none — не выбрано —\]\nДействия: «Сирена 3»/);
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('#parse .tag')).backgroundColor), 'rgb(253, 236, 236)');
  assert.deepEqual(errors, []);
  await page.close();
});

test('warnings name the devices in their order and only when the formula has no error', async () => {
  const { page, errors } = await startWith(browser, { devices: LIBRARY, formulas: ['01203001010100=01203004070100'] });
  const cases = [
    ['a sounder among the triggers, a detector among the actions',
      { triggers: [['d3']], actions: [['d1']] },
      ['в триггерах «Сирена 3» — это выход/оповещатель', 'в действиях «Дым 1» — это датчик']],
    ['the same sounder switched on and off',
      { triggers: [['d1']], actions: [['d3', '+', '01'], ['d3', '+', '00', '10']] },
      ['«Сирена 3» одновременно включается и выключается', 'действия: «Сирена 3» повторяется']],
    ['a trigger twice', { triggers: [['d1'], ['d1', 'x']], actions: [['d3']] }, ['триггеры: «Дым 1» повторяется']],
    ['everything at once, in its order',
      { triggers: [['d3'], ['d1'], ['d3']], actions: [['d1'], ['d3'], ['d3', '+', '00'], ['d1', 'x']] },
      ['в триггерах «Сирена 3» — это выход/оповещатель', 'в триггерах «Сирена 3» — это выход/оповещатель',
        'в действиях «Дым 1» — это датчик', 'в действиях «Дым 1» — это датчик',
        '«Сирена 3» одновременно включается и выключается',
        'триггеры: «Сирена 3» повторяется', 'действия: «Дым 1» повторяется', 'действия: «Сирена 3» повторяется']],
    // An input module belongs on neither side and draws no warning.
    ['an input module on both sides', { triggers: [['d4']], actions: [['d4']] }, null],
    ['a formula that is already in the list', { triggers: [['d1']], actions: [['d4']] }, ['такая формула уже есть в списке']],
    // With an error nothing is advised.
    ['a sounder among the triggers and an action row without a device', { triggers: [['d3']], actions: [['']] }, null],
    ['a clean formula', { triggers: [['d1'], ['d2']], actions: [['d3'], ['d5', 'x', '01', '3']] }, null],
  ];
  for (const [what, rows, warnings] of cases) {
    await compose(page, rows);
    const v = await viewOf(page);
    assert.deepEqual(v.warn, warnings && warnings.map((w) => `⚠ ${w}`), what);
    if (!warnings) assert.equal(await page.evaluate(() => $('warn').childNodes.length), 0, `${what}: the box is emptied`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('a formula longer than 200 characters is pointed out', async () => {
  const sensors = Array.from({ length: 7 }, (_, i) => device(`d${i + 1}`, `Дым ${i + 1}`, '03', String(i + 1).padStart(3, '0'), '01'));
  const sounders = Array.from({ length: 7 }, (_, i) => device(`d${i + 11}`, `Сирена ${i + 1}`, '03', String(i + 51).padStart(3, '0'), '05'));
  const { page, errors } = await startWith(browser, { devices: [...sensors, ...sounders] });
  await compose(page, { triggers: sensors.map((d) => [d.id]), actions: sounders.slice(0, 6).map((d) => [d.id]) });
  let v = await viewOf(page);
  assert.deepEqual([v.out.length, v.status, v.warn], [194, await coreStatus(page, v, 'ok'), null]);
  await page.click('#btnAddAct');
  await pickDevice(page, 'actions', 7, 'd17');
  v = await viewOf(page);
  assert.deepEqual([v.out.length, v.status, v.warn],
    [209, await coreStatus(page, v, 'ok'), ['⚠ очень длинная формула (209 симв.) — проверьте лимит панели']]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('copying takes the text as shown, errors or not, and refuses without a side', async () => {
  const { page, errors } = await startWith(browser);
  // Right after a first start the text is "=".
  assert.deepEqual(await copied(page, () => page.click('#btnCopyF')), { clip: '=', toast: 'Скопировано' });
  await page.click(`${rowSel('actions', 1)} .btnRm`);
  assert.deepEqual(await copied(page, () => page.click('#btnCopyF')), { clip: '', toast: 'Формула не готова' });

  await page.close();
  const other = await startWith(browser, { devices: LIBRARY });
  await compose(other.page, { triggers: [['d1']], actions: [['']] });
  assert.deepEqual(await copied(other.page, () => other.page.click('#btnCopyF')), { clip: '01203001010100=', toast: 'Скопировано' });
  await compose(other.page, { triggers: [['d1']], actions: [['d5', '+', '00', '255']] });
  assert.deepEqual(await copied(other.page, () => other.page.click('#btnCopyF')),
    { clip: '01203001010100=01203***0500FF', toast: 'Скопировано' });
  assert.deepEqual([...errors, ...other.errors], []);
  await other.page.close();
});

test('"➕ В список" adds the shown formula each time it is pressed, and refuses one with errors', async () => {
  const { page, errors } = await startWith(browser, { devices: LIBRARY });
  const add = () => toastOf(page, () => page.click('#btnAddF'));
  const refusals = [
    ['an action row without a device', { triggers: [['d1']], actions: [['']] }],
    ['no action row', { triggers: [['d1']], actions: [] }],
    ['no row at all', {}],
  ];
  for (const [what, rows] of refusals) {
    await compose(page, rows);
    const before = await stateOf(page);
    assert.equal(await add(), 'Сначала исправьте ошибки в формуле', what);
    assert.deepEqual(await stateOf(page), before, what);
  }

  // Warnings do not stop it, and the same formula goes in twice.
  const formula = '01203003050100=01203001010100';
  await compose(page, { triggers: [['d3']], actions: [['d1']] });
  const shown = await viewOf(page);
  const before = await stateOf(page);
  assert.equal(await add(), 'Добавлено в список');
  assert.equal(await add(), 'Добавлено в список');
  const after = await stateOf(page);
  assert.deepEqual(after.formulas, [formula, formula]);
  assert.equal(after.steps, before.steps + 2);
  assert.deepEqual([after.stored.formulas, after.stored.devices], [JSON.stringify([formula, formula]), before.stored.devices]);
  const v = await viewOf(page);
  assert.deepEqual([v.listCount, v.list], ['2', [formula, formula]]);
  assert.deepEqual(v.listIssues, ['status bad', '⚠ дубликатов: 1 · конфликтов (вкл+выкл одного): 0']);
  // The rows stay as they were; the formula card says at once that the list
  // holds the formula.
  for (const part of ['out', 'status', 'parse', 'triggers', 'actions']) assert.deepEqual(v[part], shown[part], part);
  assert.deepEqual(v.warn, [...shown.warn, '⚠ такая формула уже есть в списке']);
  assert.deepEqual(errors, []);
  await page.close();
});

// Every change of the library or of the formula list recomputes the formula
// card at once: it never goes on asking for devices that are there, and says
// whether the list holds its formula as soon as that changes.
test('the formula card is current after every change of the library and of the list', async () => {
  const { page, errors } = await startWith(browser);
  const NEED = ['status bad', '⚠ сначала добавьте устройства · строка 1: выберите устройство · строка 1: выберите устройство'];
  const ROWS = ['status bad', '⚠ строка 1: выберите устройство · строка 1: выберите устройство'];
  const X = '01203001010100=01203002050100';
  const HELD = ['⚠ такая формула уже есть в списке'];
  const idOf = (name) => page.evaluate((n) => core.devices().find((d) => d.name === n).id, name);
  const yes = async (action) => {
    const question = answerNext(page, true);
    await action();
    await question;
  };
  const untilToast = async (action) => {
    await clearToast(page);
    await action();
    await page.waitForFunction(() => document.getElementById('toast')?.textContent);
  };
  const json = Buffer.from(JSON.stringify([
    { name: 'Дым', ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01' },
    { name: 'Сирена', ppkp: '01', shs: '2', zone: '03', addr: '002', type: '05' },
  ]));
  // The detector's entry (a device the library has) and the formula X.
  const cfg = Buffer.from([5, 0, 0, 0, 0x0a, ...Buffer.from('0120300101'), 0, ...Buffer.from(X), 0]);

  assert.deepEqual((await viewOf(page)).status, NEED);
  const changes = [
    // what, the change, what the card shows after it
    ['add a device', async () => {
      await fillForm(page, { name: 'Дым', ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', any: false });
      await page.click('#btnAddDev');
    }, { status: ROWS }],
    ['clear the library', () => yes(() => page.click('#btnClearDev')), { status: NEED }],
    ['make a range', async () => {
      await page.click('#btnRange');
      await page.fill('#rName', 'Р');
      await page.fill('#rFrom', '1');
      await page.fill('#rTo', '2');
      await page.click('#btnMakeRange');
    }, { status: ROWS }],
    ['clear the library again', () => yes(() => page.click('#btnClearDev')), { status: NEED }],
    ['import a device list file', () => untilToast(() => page.setInputFiles('#fileImport',
      { name: 'устройства.json', mimeType: 'application/json', buffer: json })), { status: ROWS }],
    ['choose the devices', async () => {
      await pickDevice(page, 'triggers', 1, await idOf('Дым'));
      await pickDevice(page, 'actions', 1, await idOf('Сирена'));
    }, { out: X, status: ['status ok', '✔ Готово: 2 терм., 29 симв.'], warn: null }],
    ['add the formula to the list', () => page.click('#btnAddF'), { warn: HELD }],
    ['delete it from the list', () => page.click('#list > li:nth-child(1) [data-act="del"]'), { warn: null }],
    ['add the formulas found in FLASH.cfg', () => yes(() => untilToast(() => page.setInputFiles('#fileCfg',
      { name: 'FLASH.cfg', mimeType: 'application/octet-stream', buffer: cfg }))), { warn: HELD }],
    ['clear the list', () => yes(() => page.click('#btnClearList')), { warn: null }],
    ['save an edited device', async () => {
      await page.click(`#devlist [data-act="edit"][data-id="${await idOf('Сирена')}"]`);
      await page.fill('#fAddr', '012');
      await page.click('#btnAddDev');
    }, { out: '01203001010100=01203012050100' }],
  ];
  for (const [what, change, want] of changes) {
    await change();
    const v = await viewOf(page);
    for (const [part, value] of Object.entries(want)) assert.deepEqual(v[part], value, `${what}: ${part}`);
    assert.equal(await editorIsCurrent(page), true, what);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('the device picker: the filter narrows the row\'s list, keeps the chosen device, and Enter takes a single match', async () => {
  const library = [...LIBRARY, device('d6', 'ДЫМОВОЙ коридор', '12', '007', '01'), device('d7', 'Сирена холл', '12', '008', '05')];
  const { page, errors } = await startWith(browser, { devices: library });
  const row = rowSel('triggers', 1);
  const offered = () => page.evaluate((sel) => [...document.querySelector(`${sel} select.dev`).options].map((o) => o.value), row);
  const chosen = () => page.inputValue(`${row} select.dev`);
  assert.equal(await page.getAttribute(`${row} input.devFilter`, 'placeholder'), 'фильтр: имя / код / зона');

  await pickDevice(page, 'triggers', 1, 'd3');
  // Name, code, zone text and type label, in any case; the chosen device
  // stays chosen and offered whatever the filter finds.
  for (const [text, ids] of [
    ['дым', ['d1', 'd6']],
    ['ДЫМ', ['d1', 'd6']],
    ['0121200701', ['d6']],
    ['зона 12', ['d6', 'd7']],
    ['тепловой', ['d2']],
    ['нет такого', []],
  ]) {
    await page.fill(`${row} input.devFilter`, text);
    const shown = await offered();
    assert.deepEqual(shown.slice(1).filter((v) => v !== 'd3'), ids, text);
    assert.equal(shown[0], '', `${text}: the empty entry first`);
    assert.equal(await chosen(), 'd3', `${text}: the chosen device stays`);
  }
  // Typing in the filter changes nothing of the formula.
  assert.equal((await viewOf(page)).out.split('=')[0], '01203003050100');

  // One match left: Enter chooses it, and the formula follows.
  await page.fill(`${row} input.devFilter`, 'коридор');
  await page.press(`${row} input.devFilter`, 'Enter');
  assert.equal(await chosen(), 'd6');
  assert.equal((await viewOf(page)).out.split('=')[0], '01212007010100');
  // Two matches: Enter chooses nothing.
  await page.fill(`${row} input.devFilter`, 'сирен');
  await page.press(`${row} input.devFilter`, 'Enter');
  assert.equal(await chosen(), 'd6');

  // A change of the library keeps the filter; an empty filter gives the
  // whole list back.
  await page.evaluate(() => { $('addWrap').open = true; });
  await page.fill('#fName', 'Сирена подвал');
  await page.fill('#fZone', '01');
  await page.click('#btnAddDev');
  assert.deepEqual((await offered()).filter((v) => v !== 'd6'), ['', 'd3', 'd5', 'd7', 'd8']);
  await page.fill(`${row} input.devFilter`, '');
  await page.focus(`${row} select.dev`);
  assert.equal((await offered()).length, library.length + 2);
  assert.equal(await chosen(), 'd6');

  // Left, the whole list goes back to its chosen entry alone, still chosen;
  // opened again, it is whole again.
  await page.focus(`${row} input.devFilter`);
  await page.waitForFunction((sel) => document.querySelector(`${sel} select.dev`).options.length === 2, row);
  assert.deepEqual(await offered(), ['', 'd6']);
  assert.equal(await chosen(), 'd6');
  await page.focus(`${row} select.dev`);
  assert.equal((await offered()).length, library.length + 2);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a filter that finds more devices than the list shows lists the first 200 and says how many more', async () => {
  const many = Array.from({ length: 250 }, (_, i) => device(`d${i + 1}`, `Датчик ${i + 1}`, '05', String(i + 1).padStart(3, '0'), '01'));
  const { page, errors } = await startWith(browser, { devices: many });
  const row = rowSel('triggers', 1);
  await pickDevice(page, 'triggers', 1, 'd250');
  const shown = async (text) => {
    await page.fill(`${row} input.devFilter`, text);
    return page.evaluate((sel) => [...document.querySelector(`${sel} select.dev`).options]
      .map((o) => [o.value, o.textContent, o.disabled]), row);
  };
  const all = await shown('датчик');
  assert.equal(all.length, 1 + 200 + 1 + 1, 'the empty entry, 200 found, the chosen one, the note');
  assert.deepEqual(all[1], ['d1', 'Датчик 1 · 0120500101', false]);
  assert.deepEqual(all.at(-2)[0], 'd250', 'the chosen device stays, in its place');
  assert.deepEqual(all.at(-1), ['', '… и ещё 50: уточните фильтр', true]);
  assert.equal(await page.inputValue(`${row} select.dev`), 'd250');
  // Fewer than 200: every one, and no note.
  const few = await shown('датчик 1');
  assert.equal(few.length, 1 + 1 + 10 + 100 + 1, 'the empty entry, 1, 10–19, 100–199, the chosen one');
  assert.ok(few.every(([, , disabled]) => !disabled));
  assert.deepEqual(errors, []);
  await page.close();
});

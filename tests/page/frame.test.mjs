// The page frame: layout and texts, the shared page functions, theme and
// font size, printing, and how both themes look.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { openBrowser, openPage } from './browser.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

// A first start: nothing stored.
async function freshPage() {
  const opened = await openPage(browser);
  await opened.page.evaluate(() => localStorage.clear());
  await reload(opened.page);
  return opened;
}

async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
}

const toastText = (page) => page.evaluate(() => document.getElementById('toast')?.textContent ?? null);
const css = (page, selector, props) => page.evaluate(([s, p]) => {
  const style = getComputedStyle(document.querySelector(s));
  return Object.fromEntries(p.map((name) => [name, style.getPropertyValue(name).trim()]));
}, [selector, props]);

// Every identifier of the frame, in document order.
const IDS = [
  'btnUndo', 'btnTheme', 'btnFontDn', 'btnFontUp',
  'devCount', 'btnCfg', 'fileCfg', 'devSearch', 'devGroup', 'devlist', 'addWrap',
  'fName', 'fPpkp', 'fShs', 'fZone', 'fAddr', 'fType', 'fAny', 'btnAddDev', 'btnCancelEdit', 'btnRange', 'fPreview',
  'rangeBox', 'rName', 'rFrom', 'rTo', 'btnMakeRange', 'btnExport', 'btnImport', 'fileImport', 'btnClearDev',
  'zoneInfo', 'genWild', 'genDelay', 'btnGenZones', 'btnGenNeighbors', 'btnGenAll', 'btnMatrix', 'matrixBox',
  'triggers', 'btnAddTrig', 'actions', 'btnAddAct',
  'outBox', 'status', 'warn', 'parse', 'btnCopyF', 'btnAddF',
  'listCount', 'listIssues', 'list', 'btnDb', 'btnCopyAll', 'btnClearList', 'dbStatus',
  'btnSchema', 'btnZoneMx', 'btnCompare', 'fileCmp', 'btnReadDb', 'btnReport', 'verifyOut',
  'printArea', 'delays',
];

// What each control shows at start; only the listed properties are compared.
const CONTROLS = {
  btnUndo: { text: '↶', title: 'Отменить последнее действие' },
  btnTheme: { text: '🌙', title: 'Светлая / тёмная тема' },
  btnFontDn: { text: 'A\u2212', title: 'Мельче' },
  btnFontUp: { text: 'A+', title: 'Крупнее' },
  devCount: { text: '0', cls: 'badge' },
  btnCfg: { text: '📥 Импорт из .cfg', cls: 'primary' },
  fileCfg: { type: 'file', accept: '.cfg', hidden: true },
  devSearch: { type: 'text', placeholder: '🔎 поиск: имя / код / зона', value: '' },
  devGroup: { type: 'checkbox', label: 'по зонам', checked: false },
  devlist: { tag: 'UL', cls: 'plain' },
  addWrap: { tag: 'DETAILS', cls: 'sub', summary: 'Добавить вручную', open: true }, // an empty library opens it
  fName: { label: 'Имя', placeholder: 'напр. Датчик коридор 3эт', value: '', maxlength: null },
  fPpkp: { label: 'ППКП', value: '01', maxlength: '2' },
  fShs: { label: 'ШС', value: '2', maxlength: '1' },
  fZone: { label: 'Зона', value: '03', maxlength: '2' },
  fAddr: { label: 'Адрес', value: '001', maxlength: '3' },
  fType: { tag: 'SELECT', label: 'Тип', value: '01' },
  fAny: { type: 'checkbox', label: 'любой адрес в зоне (*) — группа на всю зону', checked: false },
  btnAddDev: { text: 'Добавить', cls: 'primary' },
  btnCancelEdit: { text: 'Отмена', cls: 'ghost', hidden: true },
  btnRange: { text: 'Диапазон…', cls: 'ghost small' },
  fPreview: { text: '0120300101', parentText: 'код: 0120300101' },
  rangeBox: { cls: 'row', hidden: true },
  rName: { label: 'Префикс имени', placeholder: 'напр. Датчик', value: '' },
  rFrom: { label: 'Адрес с', value: '001', maxlength: '3' },
  rTo: { label: 'по', value: '020', maxlength: '3' },
  btnMakeRange: { text: 'Создать', cls: 'primary small' },
  btnExport: { text: 'Экспорт JSON', cls: 'link' },
  btnImport: { text: 'Импорт JSON', cls: 'link' },
  fileImport: { type: 'file', accept: '.json', hidden: true },
  btnClearDev: { text: 'Очистить всё', cls: 'link danger' },
  zoneInfo: { cls: 'muted' },
  genWild: { type: 'checkbox', label: 'компактно (маска зоны *)', checked: true },
  genDelay: { type: 'number', label: 'Задержка, сек', value: '0', min: '0', max: '255', list: 'delays' },
  btnGenZones: { text: 'Каждая зона → свои оповещатели', cls: 'ghost small' },
  btnGenNeighbors: { text: 'Зона → соседние (N\u20111,N,N+1)', cls: 'ghost small' },
  btnGenAll: { text: 'Все датчики → все оповещатели', cls: 'ghost small' },
  btnMatrix: { text: 'Матрица зон…', cls: 'ghost small' },
  matrixBox: { hidden: true },
  btnAddTrig: { text: '+ триггер', cls: 'ghost small' },
  btnAddAct: { text: '+ действие', cls: 'ghost small' },
  status: { cls: 'status bad', text: '⚠ сначала добавьте устройства · строка 1: выберите устройство · строка 1: выберите устройство' },
  warn: { cls: 'warn', hidden: true },
  parse: { summary: 'Разбор по частям' },
  btnCopyF: { text: '📋 Копировать', cls: 'primary' },
  btnAddF: { text: '➕ В список', cls: 'ghost' },
  listCount: { text: '0', cls: 'badge' },
  listIssues: { cls: 'status' },
  list: { tag: 'UL', cls: 'plain' },
  btnDb: { text: '🗄 Записать в базу ControlConfig', cls: 'primary' },
  btnCopyAll: { text: '📋 Копировать все', cls: 'ghost' },
  btnClearList: { text: 'Очистить', cls: 'ghost' },
  dbStatus: { cls: 'status' },
  btnSchema: { text: 'Схема связей', cls: 'ghost small' },
  btnZoneMx: { text: 'Матрица связей', cls: 'ghost small' },
  btnCompare: { text: 'Сравнить с .cfg', cls: 'ghost small' },
  fileCmp: { type: 'file', accept: '.cfg', hidden: true },
  btnReadDb: { text: '📤 Прочитать из базы', cls: 'ghost small' },
  btnReport: { text: '🖨 Отчёт / печать', cls: 'ghost small' },
  printArea: { text: '' },
};

test('the frame has every control in order, with its texts and start values', async () => {
  const { page, errors } = await freshPage();
  const seen = await page.evaluate((ids) => {
    const all = [...document.querySelectorAll('[id]')].map((e) => e.id);
    const read = (el) => ({
      tag: el.tagName,
      text: el.textContent.trim(),
      parentText: el.parentElement.textContent.trim(),
      title: el.title,
      cls: el.className,
      type: el.type,
      accept: el.accept,
      placeholder: el.placeholder,
      value: el.value,
      maxlength: el.getAttribute('maxlength'),
      min: el.getAttribute('min'),
      max: el.getAttribute('max'),
      list: el.getAttribute('list'),
      checked: el.checked,
      hidden: el.hidden,
      open: el.open,
      label: el.labels?.[0]?.textContent.trim(),
      summary: el.closest('details')?.querySelector(':scope > summary').textContent,
    });
    return {
      order: all.filter((id) => ids.includes(id)),
      duplicates: all.filter((id, i) => all.indexOf(id) !== i),
      controls: Object.fromEntries(ids.map((id) => [id, document.getElementById(id) && read(document.getElementById(id))])),
      types: [...document.querySelectorAll('#fType option')].map((o) => [o.value, o.textContent]),
      delays: [...document.querySelectorAll('#delays option')].map((o) => o.value),
      headings: [...document.querySelectorAll('.card h2')].map((h) => h.textContent.trim()),
    };
  }, IDS);

  assert.deepEqual(seen.order, IDS);
  assert.deepEqual(seen.duplicates, []);
  for (const [id, want] of Object.entries(CONTROLS)) {
    const got = Object.fromEntries(Object.keys(want).map((k) => [k, seen.controls[id][k]]));
    assert.deepEqual(got, want, id);
  }
  assert.deepEqual(seen.types, [
    ['01', '01 — дымовой'], ['02', '02 — тепловой'], ['03', '03 — ИПР'], ['04', '04 — гидрант'],
    ['05', '05 — оповещатель'], ['06', '06 — ретранслятор'], ['07', '07 — входной модуль'], ['09', '09 — модуль (выход)'],
  ]);
  assert.deepEqual(seen.delays, ['0', '3', '10', '30', '60']);
  assert.deepEqual(seen.headings, [
    'Устройства 0', 'Мастер формул — массовое создание по зонам', 'Триггеры — при срабатывании чего',
    'Действия — что активировать', 'Формула', 'Список формул 0', 'Проверка и отчёт',
  ]);
  const header = await page.evaluate(() => [document.querySelector('h1').textContent, document.querySelector('.top-sub').textContent]);
  assert.deepEqual(header, [
    'Формулы связей — Dahua АПС (DHI-HY-1025)',
    'Устройства → формулы выбором из списка. Массовая генерация, проверка, запись в базу. Офлайн.',
  ]);
  const note = await page.evaluate(() => {
    const el = document.querySelector('#dbStatus + .muted');
    return [el.textContent, el.querySelector('code').textContent, el.querySelector('b').textContent];
  });
  assert.deepEqual(note, [
    '«Записать в базу» вставит формулы прямо в data.db ControlConfig (с резервной копией). ControlConfig при этом должен быть закрыт. Работает в Microsoft Edge / Chrome.',
    'data.db', 'ControlConfig при этом должен быть закрыт.',
  ]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the help section is folded and holds its six lines with their styling', async () => {
  const { page } = await freshPage();
  const help = await page.evaluate(() => {
    const box = document.querySelector('details.help');
    const lines = [...box.querySelectorAll('.legend > *')];
    return {
      open: box.open,
      summary: box.querySelector('summary').textContent,
      lines: lines.map((l) => l.textContent),
      labels: lines.map((l) => l.firstElementChild.tagName + ' ' + l.firstElementChild.textContent),
      bold2: [...lines[1].querySelectorAll('b')].map((b) => b.textContent),
      code: lines.map((l) => [...l.querySelectorAll('code')].map((c) => c.textContent)),
      tags: [...lines[1].querySelectorAll('.tag')].map((t) => `${t.className}: ${t.textContent}`),
    };
  });
  assert.equal(help.open, false);
  assert.equal(help.summary, 'Как это работает и справка');
  assert.deepEqual(help.lines, [
    'Порядок: 1) заносите устройства (или импорт из FLASH.cfg); 2) вручную в «Триггерах»/«Действиях» или сразу «Мастером формул» по зонам; 3) проверяете; 4) «Записать в базу».',
    'Формула: [триггеры] = [действия], каждый терм — 14 цифр: ППКП+ШСзонаадрестипактив+задержка. Оператор + = ИЛИ, x = И. Маска * = «любой». Без пробелов, один =.',
    'Мастер формул: «компактно» использует маску зоны (одна формула на зону); без галочки — перечисляет конкретные устройства.',
    'Проверка: «Схема связей» — по-человечески кто кого запускает; «Матрица связей» — таблица зон; «Сравнить с .cfg» — что уже есть в панели.',
    'Документы: «Матрица причин и следствий» — какое устройство что включает и с какой задержкой; «Экспорт в Excel» — она же файлом; «Лист проверки» — для приёмки, с отметками и подписью; «Проверка проекта» — замечания к связям; «Сравнить с базой» — что уже есть в data.db.',
    'Типы: 01 дымовой · 02 тепловой · 03 ИПР · 04 гидрант · 05 оповещатель · 06 ретранслятор · 07 вх. модуль · 09 модуль-выход.',
    'Задержка: секунды → hex автоматически (6с → 06, 16с → 10, 30с → 1E).',
  ]);
  assert.deepEqual(help.labels, ['B Порядок:', 'B Формула:', 'B Мастер формул:', 'B Проверка:', 'B Документы:', 'B Типы:', 'B Задержка:']);
  assert.deepEqual(help.bold2, ['Формула:', '[триггеры]', '[действия]']);
  assert.deepEqual(help.code, [['FLASH.cfg'], ['+', 'x', '*', '='], [], [], [], [], []]);
  assert.deepEqual(help.tags, [
    'tag t-pref: ППКП+ШС', 'tag t-zone: зона', 'tag t-addr: адрес', 'tag t-type: тип', 'tag t-sfx: актив+задержка',
  ]);
  await page.close();
});

test('hidden elements stay hidden whatever their class, and show when a view unhides them', async () => {
  const { page } = await freshPage();
  const display = () => page.evaluate(() => Object.fromEntries(
    ['btnCancelEdit', 'rangeBox', 'warn', 'matrixBox', 'printArea', 'fileCfg', 'fileImport', 'fileCmp']
      .map((id) => [id, getComputedStyle(document.getElementById(id)).display])));
  assert.deepEqual(await display(), {
    btnCancelEdit: 'none', rangeBox: 'none', warn: 'none', matrixBox: 'none', printArea: 'none',
    fileCfg: 'none', fileImport: 'none', fileCmp: 'none',
  });
  await page.evaluate(() => { for (const id of ['btnCancelEdit', 'rangeBox', 'warn', 'matrixBox']) $(id).hidden = false; });
  const shown = await display();
  assert.deepEqual([shown.btnCancelEdit, shown.rangeBox, shown.warn, shown.matrixBox], ['block', 'flex', 'block', 'block']);
  await page.close();
});

test('the layout keeps its measures', async () => {
  const { page } = await freshPage();
  await page.evaluate(() => { $('addWrap').open = true; $('rangeBox').hidden = false; document.querySelector('.help').open = true; });
  const cases = [
    ['.top', { 'padding': '12px 20px 10px' }],
    ['.top h1', { 'font-size': '18px', 'font-weight': '600', 'margin': '0px' }],
    ['.top-sub', { 'font-size': '12.5px', 'margin-top': '5px', 'opacity': '0.92' }],
    ['#btnFontUp', { 'padding': '6px 9px', 'font-size': '13px', 'border-radius': '7px', 'background-color': 'rgba(255, 255, 255, 0.16)', 'color': 'rgb(255, 255, 255)' }],
    ['.top-btns', { 'gap': '6px', 'flex-shrink': '0' }],
    ['.wrap', { 'width': '920px', 'padding': '18px 14px 70px' }],
    ['.card', { 'border-radius': '12px', 'padding': '18px', 'box-shadow': 'rgba(20, 20, 40, 0.05) 0px 1px 3px 0px' }],
    ['.card > h2', { 'font-size': '14px', 'font-weight': '600', 'margin-bottom': '12px' }],
    ['.hint', { 'font-size': '12px', 'font-weight': '400' }],
    ['.badge', { 'border-radius': '20px', 'padding': '1px 9px', 'font-size': '12px', 'font-weight': '500' }],
    ['label[for="fPpkp"]', { 'font-size': '11.5px', 'margin-bottom': '3px', 'display': 'block' }],
    ['#fName', { 'padding': '7px 8px', 'font-size': '15px', 'border-radius': '7px', 'font-family': '"Liberation Sans", sans-serif' }],
    ['#fShs', { 'width': '44px' }],
    ['#fPpkp', { 'width': '56px' }],
    ['#fAddr', { 'width': '64px' }],
    ['#fType', { 'min-width': '160px' }],
    ['#genDelay', { 'width': '78px' }],
    ['#rangeBox', { 'padding': '9px 10px', 'border-radius': '9px', 'margin-top': '10px', 'gap': '10px', 'align-items': 'flex-end' }],
    ['#btnAddDev', { 'padding': '8px 14px', 'border-radius': '8px', 'font-size': '15px', 'background-color': 'rgb(208, 2, 27)' }],
    ['#btnRange', { 'padding': '5px 10px', 'font-size': '12.5px' }],
    ['#btnExport', { 'padding': '4px 6px', 'font-size': '12.5px', 'text-decoration-line': 'underline', 'text-underline-offset': '2px' }],
    ['.minibar', { 'gap': '4px', 'margin-top': '14px', 'padding-top': '10px', 'border-top-width': '1px' }],
    ['.toolbar', { 'gap': '8px', 'margin-top': '12px' }],
    ['#addWrap > summary', { 'font-size': '12.5px', 'padding-top': '6px', 'user-select': 'none' }],
    ['.help', { 'margin-top': '16px', 'padding': '2px 18px', 'border-radius': '12px' }],
    ['.help > summary', { 'font-size': '13.5px', 'font-weight': '600', 'padding-top': '12px' }],
    ['.legend', { 'font-size': '12.5px', 'line-height': '21.875px', 'margin-bottom': '14px' }],
    ['#outBox', { 'font-size': '16px', 'padding': '13px 15px', 'letter-spacing': '0.5px', 'word-break': 'break-all', 'font-family': '"Liberation Mono", monospace' }],
    ['#parse', { 'font-size': '12.5px', 'margin-top': '2px' }],
    ['#fPreview', { 'font-family': '"Liberation Mono", monospace', 'font-weight': '700' }],
    ['#status', { 'font-size': '12.5px', 'margin-top': '10px', 'min-height': '16px' }],
    ['.legend .tag', { 'padding': '1px 5px', 'border-radius': '4px', 'color': 'rgb(17, 17, 17)', 'background-color': 'rgb(227, 242, 253)' }],
    ['.legend code', { 'padding': '1px 4px', 'border-radius': '3px', 'font-size': '12.5px' }],
  ];
  for (const [selector, want] of cases) {
    assert.deepEqual(await css(page, selector, Object.keys(want)), want, selector);
  }
  // Elsewhere than on Linux the fonts are a list: the Windows fonts first,
  // then their stand-ins.
  await page.evaluate(() => document.documentElement.removeAttribute('data-os'));
  for (const [selector, family] of [['#fName', '"Segoe UI", Arial, "Liberation Sans", sans-serif'],
    ['#outBox', 'Consolas, "Liberation Mono", monospace'], ['#fPreview', 'Consolas, "Liberation Mono", monospace']]) {
    assert.deepEqual(await css(page, selector, ['font-family']), { 'font-family': family }, selector);
  }
  await page.evaluate(() => document.documentElement.setAttribute('data-os', 'linux'));
  // An empty status line keeps its height; the name field takes the free
  // width; a drop-down is as tall as the text fields beside it, at any size.
  const sizes = () => page.evaluate(() => {
    const height = (id) => $(id).getBoundingClientRect().height;
    return { status: height('dbStatus'), name: $('fName').offsetWidth, fields: [height('fType'), height('genDelay')].map((h) => h - height('fName')) };
  });
  // The type drop-down is at least 160 px and wide enough for its longest
  // entry, at any size: text, the inner spacing and the arrow.
  const typeFits = () => page.evaluate(() => {
    const s = $('fType');
    const pen = document.createElement('canvas').getContext('2d');
    pen.font = getComputedStyle(s).font;
    const longest = Math.max(...[...s.options].map((o) => pen.measureText(o.text).width));
    return s.getBoundingClientRect().width >= Math.max(160, longest + 2 * 8 + 2 + 14);
  });
  assert.ok(await typeFits(), 'the type drop-down fits its entries');
  const start = await sizes();
  assert.equal(start.status, 16);
  assert.ok(start.name >= 200, `fName is ${start.name} px wide`);
  assert.deepEqual(start.fields, [0, 0]);
  await page.click('#btnFontUp');
  assert.deepEqual((await sizes()).fields, [0, 0]);
  assert.ok(await typeFits(), 'the type drop-down fits its entries at a larger size');
  await page.close();
});

test('printing shows the print area alone; the screen never shows it', async () => {
  const { page } = await freshPage();
  await page.evaluate(() => { $('printArea').innerHTML = '<h3>Отчёт</h3><table><tr><td>1</td></tr></table>'; });
  const look = () => page.evaluate(() => ({
    area: getComputedStyle($('printArea')).display,
    visible: [...document.body.children].filter((e) => getComputedStyle(e).display !== 'none').map((e) => e.id || e.tagName),
  }));
  assert.equal((await look()).area, 'none');
  await page.emulateMedia({ media: 'print' });
  assert.deepEqual(await look(), { area: 'block', visible: ['printArea'] });
  assert.deepEqual(await css(page, '#printArea td', ['border-top-style', 'border-top-color', 'padding']),
    { 'border-top-style': 'solid', 'border-top-color': 'rgb(153, 153, 153)', 'padding': '3px 6px' });
  await page.emulateMedia({ media: 'screen' });
  await page.close();
});

test('the theme toggles, is stored, survives a reload and swaps only the palette', async () => {
  const { page, errors } = await freshPage();
  const look = () => page.evaluate(() => {
    const color = (sel, prop) => getComputedStyle(document.querySelector(sel)).getPropertyValue(prop);
    setStatus($('status'), '✔ готово', 'ok');
    return {
      attr: document.documentElement.getAttribute('data-theme'),
      stored: localStorage.getItem('dahua_theme'),
      button: $('btnTheme').textContent,
      palette: [color('body', 'background-color'), color('.card', 'background-color'), color('body', 'color'), color('.hint', 'color'),
        color('#status', 'color')],
      fixed: [color('.top', 'background-color'), color('#outBox', 'background-color'), color('#outBox', 'color'),
        color('.legend .t-zone', 'background-color'), color('#btnCfg', 'background-color')],
    };
  });
  // The muted text and the good status are darker on the light theme's
  // white than on the dark one's grey, for their contrast.
  const FIXED = ['rgb(208, 2, 27)', 'rgb(15, 20, 25)', 'rgb(230, 237, 243)', 'rgb(255, 243, 205)', 'rgb(208, 2, 27)'];
  const LIGHT = ['rgb(244, 245, 247)', 'rgb(255, 255, 255)', 'rgb(26, 26, 26)', 'rgb(108, 108, 108)', 'rgb(51, 131, 62)'];
  const DARK = ['rgb(21, 23, 28)', 'rgb(30, 33, 40)', 'rgb(230, 232, 236)', 'rgb(142, 151, 165)', 'rgb(63, 163, 77)'];

  assert.deepEqual(await look(), { attr: null, stored: null, button: '🌙', palette: LIGHT, fixed: FIXED });
  await page.click('#btnTheme');
  assert.deepEqual(await look(), { attr: 'dark', stored: 'dark', button: '☀', palette: DARK, fixed: FIXED });
  await reload(page);
  assert.deepEqual(await look(), { attr: 'dark', stored: 'dark', button: '☀', palette: DARK, fixed: FIXED });
  await page.click('#btnTheme');
  assert.deepEqual(await look(), { attr: 'light', stored: 'light', button: '🌙', palette: LIGHT, fixed: FIXED });
  await reload(page);
  assert.deepEqual(await look(), { attr: 'light', stored: 'light', button: '🌙', palette: LIGHT, fixed: FIXED });
  assert.deepEqual(errors, []);
  await page.close();
});

test('the font size moves a pixel at a time within 13..22, is stored, and leaves own sizes alone', async () => {
  const { page } = await freshPage();
  const sizes = () => page.evaluate(() => {
    const size = (sel) => getComputedStyle(document.querySelector(sel)).fontSize;
    return {
      stored: localStorage.getItem('dahua_fs'),
      body: size('body'), field: size('#fName'), button: size('#btnAddDev'),
      own: [size('h1'), size('.card h2'), size('label[for="fName"]'), size('#btnGenZones'), size('#outBox'), size('#btnFontUp')],
    };
  });
  const OWN = ['18px', '14px', '11.5px', '12.5px', '16px', '13px'];
  const at = (px, stored) => ({ stored, body: px, field: px, button: px, own: OWN });
  const press = async (id, times) => { for (let i = 0; i < times; i++) await page.click(`#${id}`); };

  assert.deepEqual(await sizes(), at('15px', null));
  await press('btnFontUp', 1);
  assert.deepEqual(await sizes(), at('16px', '16px'));
  await press('btnFontUp', 9);
  assert.deepEqual(await sizes(), at('22px', '22px'));
  // At the top a press changes nothing on screen but stores the size again.
  await page.evaluate(() => localStorage.removeItem('dahua_fs'));
  await press('btnFontUp', 1);
  assert.deepEqual(await sizes(), at('22px', '22px'));
  await reload(page);
  assert.deepEqual(await sizes(), at('22px', '22px'));
  await press('btnFontDn', 10);
  assert.deepEqual(await sizes(), at('13px', '13px'));
  await page.close();
});

test('a preference the store refuses stays on screen and the user is told', async () => {
  const { page, errors } = await freshPage();
  await page.evaluate(() => {
    Storage.prototype.setItem = () => { throw new DOMException('квота исчерпана', 'QuotaExceededError'); };
  });
  await page.click('#btnTheme');
  assert.equal(await page.evaluate(() => document.documentElement.getAttribute('data-theme')), 'dark');
  assert.equal(await page.evaluate(() => $('btnTheme').textContent), '☀');
  assert.equal(await toastText(page), 'Не удалось сохранить настройку: QuotaExceededError: квота исчерпана');
  await page.evaluate(() => { $('toast').textContent = ''; });
  await page.click('#btnFontUp');
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).fontSize), '16px');
  assert.equal(await toastText(page), 'Не удалось сохранить настройку: QuotaExceededError: квота исчерпана');
  // Nothing was stored, so a restart is a first start again.
  await reload(page);
  assert.equal(await page.evaluate(() => document.documentElement.getAttribute('data-theme')), null);
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).fontSize), '15px');
  assert.deepEqual(errors, []);
  await page.close();
});

test('toasts: one element, the last text wins and stays 1600 ms after the last call, then fades', async () => {
  // A browser of its own: the page's clock, made to stand still and move only
  // when the test says, belongs to the whole browser.
  const own = await openBrowser();
  const { page } = await openPage(own);
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 60_000);
  const state = () => page.evaluate(() => {
    const boxes = document.querySelectorAll('#toast');
    return { count: boxes.length, text: boxes[0]?.textContent, opacity: boxes[0]?.style.opacity };
  });
  await page.evaluate(() => toast('первый'));
  await page.clock.runFor(1000);
  await page.evaluate(() => { toast('второй'); toast('третий'); });
  assert.deepEqual(await state(), { count: 1, text: 'третий', opacity: '1' });
  // The first toast's timer would have hidden it by now.
  await page.clock.runFor(1000);
  assert.deepEqual(await state(), { count: 1, text: 'третий', opacity: '1' });
  await page.clock.runFor(599);
  assert.equal((await state()).opacity, '1');
  await page.clock.runFor(2);
  assert.deepEqual(await state(), { count: 1, text: 'третий', opacity: '0' });
  assert.deepEqual(await css(page, '#toast', ['position', 'bottom', 'transition', 'background-color', 'color', 'pointer-events']), {
    'position': 'fixed', 'bottom': '20px', 'transition': 'opacity 0.3s', 'background-color': 'rgb(34, 34, 34)',
    'color': 'rgb(255, 255, 255)', 'pointer-events': 'none',
  });
  const box = await page.evaluate(() => { const r = $('toast').getBoundingClientRect(); return [r.left + r.width / 2, innerWidth / 2]; });
  assert.ok(Math.abs(box[0] - box[1]) <= 1, `toast centre ${box[0]}, window centre ${box[1]}`);
  await own.close();
});

test('esc and the toast show hostile text literally', async () => {
  const { page } = await freshPage();
  const got = await page.evaluate(async () => {
    const hostile = '<img src=x onerror="window.pwned=1">&amp; "q" \'a\' </div>';
    toast(hostile);
    const holder = document.createElement('div');
    holder.innerHTML = `<span title="${esc(hostile)}">${esc(hostile)}</span>`;
    document.body.append(holder);
    await new Promise((r) => setTimeout(r, 50));
    const span = holder.querySelector('span');
    return {
      escaped: esc('<b>&amp;"x"</b>'),
      others: [esc(7), esc(null), esc(undefined), esc("it's")],
      toast: $('toast').textContent === hostile && !$('toast').querySelector('img'),
      element: span.textContent === hostile && span.title === hostile && holder.children.length === 1 && !holder.querySelector('img'),
      pwned: window.pwned ?? null,
    };
  });
  assert.deepEqual(got, {
    escaped: '&lt;b&gt;&amp;amp;&quot;x&quot;&lt;/b&gt;',
    others: ['7', '', '', "it's"],
    toast: true,
    element: true,
    pwned: null,
  });
  await page.close();
});

test('copyText shows "Скопировано" whether the clipboard takes the text or the older command must', async () => {
  const { page } = await freshPage();
  const copy = (refuse) => page.evaluate(async (refuse) => {
    const log = [];
    navigator.clipboard.writeText = (t) => {
      log.push(['clipboard', t]);
      return refuse ? Promise.reject(new DOMException('запрещено', 'NotAllowedError')) : Promise.resolve();
    };
    document.execCommand = (command) => {
      const field = document.querySelector('body > textarea');
      log.push([command, field && field.value.slice(field.selectionStart, field.selectionEnd)]);
      return false;
    };
    await copyText('01203001010100=01203***050100');
    return { log, toast: $('toast').textContent, leftover: document.querySelectorAll('body > textarea').length };
  }, refuse);
  assert.deepEqual(await copy(false), {
    log: [['clipboard', '01203001010100=01203***050100']], toast: 'Скопировано', leftover: 0,
  });
  await page.evaluate(() => { $('toast').textContent = ''; });
  assert.deepEqual(await copy(true), {
    log: [['clipboard', '01203001010100=01203***050100'], ['copy', '01203001010100=01203***050100']],
    toast: 'Скопировано', leftover: 0,
  });
  await page.close();
});

test('groupBy: numbers ascending, then other keys by first occurrence, items in list order', async () => {
  const { page } = await freshPage();
  const got = await page.evaluate(() => ({
    zones: groupBy([{ z: '10', n: 1 }, { z: '03', n: 2 }, { z: 7, n: 3 }, { z: '03', n: 4 }, { z: '02', n: 5 }], (d) => d.z)
      .map(([key, items]) => [key, items.map((d) => d.n)]),
    keys: groupBy(['**', '100000000000000000000', '99999999999999999999', '0', '00'], (k) => k).map(([key]) => key),
    empty: groupBy([], (x) => x),
  }));
  assert.deepEqual(got, {
    zones: [['7', [3]], ['10', [1]], ['03', [2, 4]], ['02', [5]]],
    keys: ['0', '99999999999999999999', '100000000000000000000', '**', '00'],
    empty: [],
  });
  await page.close();
});

test('setStatus sets text and look together', async () => {
  const { page } = await freshPage();
  const got = await page.evaluate(() => {
    const seen = [];
    for (const [text, kind] of [['⚠ имя · тип', 'bad'], ['', ''], ['✔ готово', 'ok'], ['итог', undefined]]) {
      setStatus('dbStatus', text, kind);
      seen.push([$('dbStatus').className, $('dbStatus').textContent, $('dbStatus').offsetHeight]);
    }
    return seen;
  });
  assert.deepEqual(got, [['status bad', '⚠ имя · тип', 18], ['status', '', 16], ['status ok', '✔ готово', 18], ['status', 'итог', 18]]);
  await page.close();
});

test('pickFile gives the chosen file or nothing; dlBytes downloads the bytes under the name', async () => {
  const { page } = await freshPage();
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.evaluate(() => { window.picked = pickFile('.json').then((f) => f && [f.name, f.size]); }),
  ]);
  assert.equal(await chooser.element().evaluate((input) => input.accept), '.json');
  await chooser.setFiles({ name: 'устройства.json', mimeType: 'application/json', buffer: Buffer.from('[]') });
  assert.deepEqual(await page.evaluate(() => window.picked), ['устройства.json', 2]);
  // A chooser closed without a file gives nothing back.
  const [closed] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.evaluate(() => { window.picked = pickFile('.cfg'); }),
  ]);
  await closed.setFiles([]);
  assert.equal(await page.evaluate(() => window.picked), null);

  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.evaluate(() => dlBytes(new Uint8Array([0x53, 0x51, 0x00, 0xff]), 'data.db')),
  ]);
  assert.equal(download.suggestedFilename(), 'data.db');
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  assert.deepEqual([...Buffer.concat(chunks)], [0x53, 0x51, 0x00, 0xff]);
  await page.close();
});

// Decodes a PNG with the page's own image decoder: distinct colours and the
// colours at a few points.
async function pixels(page, png, points) {
  return page.evaluate(async ([b64, pts]) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const canvas = Object.assign(document.createElement('canvas'), { width: img.width, height: img.height });
    const ctx = canvas.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const data = ctx.getImageData(0, 0, img.width, img.height).data;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    const at = ([x, y]) => { const i = (y * img.width + x) * 4; return `rgb(${data[i]}, ${data[i + 1]}, ${data[i + 2]})`; };
    return { colours: colours.size, at: pts.map(at) };
  }, [png.toString('base64'), points]);
}

test('screenshots of both themes', async () => {
  const { page, errors } = await freshPage();
  await page.evaluate(() => { $('addWrap').open = true; document.querySelector('.help').open = true; });
  mkdirSync('build/screenshots', { recursive: true });
  const light = await page.screenshot({ fullPage: true });
  writeFileSync('build/screenshots/light.png', light);
  await page.click('#btnTheme');
  await page.mouse.move(0, 0);
  // Buttons fade to their new background.
  await page.waitForFunction(() => getComputedStyle($('btnRange')).backgroundColor === 'rgb(30, 33, 40)');
  const dark = await page.screenshot({ fullPage: true });
  writeFileSync('build/screenshots/dark.png', dark);

  // The page margin beside the column, the header band, inside the first card.
  const points = await page.evaluate(() => {
    const card = document.querySelector('.card').getBoundingClientRect();
    return [[5, 300], [5, 5], [Math.round(card.left + 8), Math.round(card.top + 8)]];
  });
  const l = await pixels(page, light, points);
  const d = await pixels(page, dark, points);
  assert.deepEqual(l.at, ['rgb(244, 245, 247)', 'rgb(208, 2, 27)', 'rgb(255, 255, 255)']);
  assert.deepEqual(d.at, ['rgb(21, 23, 28)', 'rgb(208, 2, 27)', 'rgb(30, 33, 40)']);
  assert.ok(l.colours > 200 && d.colours > 200, `distinct colours: light ${l.colours}, dark ${d.colours}`);
  assert.notDeepEqual(light, dark);
  assert.deepEqual(errors, []);
  await page.close();
});

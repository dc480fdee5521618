// The device library card: start-up, the form with its checks, address
// stepping and code preview, ranges, edit mode, deleting, clearing, search
// and grouping by zone.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser } from './browser.mjs';
import {
  startWith, device, toastOf, stateOf, viewOf, answerNext, questionsAsked, pickDevice, fillForm,
} from './helpers.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const FORM_DEFAULTS = { name: '', ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', any: false };
const EMPTY_LIBRARY = '[empty] Пока пусто — импортируйте .cfg или добавьте вручную ниже.';
const NO_DEVICE = '— выберите устройство —';

const editMode = (page) => page.evaluate(() => ({
  button: $('btnAddDev').textContent,
  cancelShown: !$('btnCancelEdit').hidden && getComputedStyle($('btnCancelEdit')).display !== 'none',
}));
const formValues = (page) => page.evaluate(() => ({
  name: $('fName').value, ppkp: $('fPpkp').value, shs: $('fShs').value, zone: $('fZone').value,
  addr: $('fAddr').value, addrDisabled: $('fAddr').disabled, type: $('fType').value, any: $('fAny').checked,
  preview: $('fPreview').textContent,
}));

test('a first start opens the add section, shows the empty library and one empty row on each side', async () => {
  const { page, errors } = await startWith(browser);
  const v = await viewOf(page);
  assert.equal(await page.evaluate(() => $('addWrap').open), true);
  assert.equal(v.devCount, '0');
  assert.deepEqual(v.devlist, [EMPTY_LIBRARY]);
  assert.equal(v.out, '=');
  assert.deepEqual(v.status, ['status bad',
    '⚠ сначала добавьте устройства · строка 1: выберите устройство · строка 1: выберите устройство']);
  assert.equal(v.warn, null);
  assert.equal(v.parse, 'Триггеры: — не выбрано —\nДействия: — не выбрано —');
  const empty = { opHidden: true, op: '+', dev: '', shown: NO_DEVICE, options: [NO_DEVICE] };
  assert.deepEqual(v.triggers, [{ ...empty, act: undefined, delay: undefined }]);
  assert.deepEqual(v.actions, [{ ...empty, act: '01', delay: '0' }]);
  assert.deepEqual([v.listCount, v.list, v.listIssues], ['0', [], ['status', '']]);
  assert.equal((await formValues(page)).preview, '0120300101');

  // Whatever the search, an empty library says so.
  await page.fill('#devSearch', 'zzz');
  assert.deepEqual((await viewOf(page)).devlist, [EMPTY_LIBRARY]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a start with a stored library lists it and keeps the add section closed', async () => {
  const { page, errors } = await startWith(browser, {
    devices: [device('d1', 'Дымовой коридор', '03', '001', '01'), device('d2', 'Сирена', '03', '002', '05')],
  });
  const v = await viewOf(page);
  assert.equal(await page.evaluate(() => $('addWrap').open), false);
  assert.equal(v.devCount, '2');
  assert.deepEqual(v.devlist, ['Дымовой коридор 0120300101 дымовой', 'Сирена 0120300205 оповещатель']);
  assert.deepEqual(v.status, ['status bad', '⚠ строка 1: выберите устройство · строка 1: выберите устройство']);
  assert.deepEqual(v.triggers[0].options, [NO_DEVICE, 'Дымовой коридор · 0120300101', 'Сирена · 0120300205']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('each list item shows the type colour, the code, the type text and carries its identifier', async () => {
  const { page, errors } = await startWith(browser, {
    devices: [
      device('d1', 'Дым', '03', '001', '01'),
      device('d2', 'Сирены зоны', '03', '*', '05'),
      { ppkp: '01', shs: '2', zone: '03', addr: '009', type: '08', name: 'Модуль из панели', id: 'd7' },
      device('d9', 'Вход', '04', '010', '07'),
    ],
  });
  const items = await page.evaluate(() => [...document.querySelectorAll('#devlist > li')].map((li) => [
    getComputedStyle(li.querySelector('.dot')).backgroundColor,
    li.querySelector('.dnm').textContent, li.querySelector('.dcode').textContent, li.querySelector('.dtype').textContent,
    [...li.querySelectorAll('button')].map((b) => `${b.textContent} ${b.className} ${b.dataset.id}`).join(' | '),
  ]));
  assert.deepEqual(items, [
    ['rgb(30, 136, 229)', 'Дым', '0120300101', 'дымовой', '✎ ghost small d1 | ✕ rm small d1'],
    ['rgb(142, 36, 170)', 'Сирены зоны', '01203***05', 'оповещатель · вся зона', '✎ ghost small d2 | ✕ rm small d2'],
    ['rgb(153, 153, 153)', 'Модуль из панели', '0120300908', 'тип 08', '✎ ghost small d7 | ✕ rm small d7'],
    ['rgb(67, 160, 71)', 'Вход', '0120401007', 'вх. модуль', '✎ ghost small d9 | ✕ rm small d9'],
  ]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the code preview follows every field without checking it', async () => {
  const { page, errors } = await startWith(browser);
  const before = await stateOf(page);
  const cases = [
    [{ ppkp: '', shs: '', zone: '', addr: '' }, '0000000001', false],
    [{ ppkp: '7', shs: '3', zone: '12', addr: '45', type: '09' }, '0731204509', false],
    [{ ppkp: 'a1', shs: 'x', zone: 'z', addr: '5x' }, '0100000501', false],
    [{ any: true, type: '05' }, '01203***05', true],
    [{ type: null }, '0120300100', false],
  ];
  for (const [fields, preview, disabled] of cases) {
    await fillForm(page, { ...FORM_DEFAULTS, ...fields });
    const form = await formValues(page);
    assert.deepEqual([form.preview, form.addrDisabled], [preview, disabled], JSON.stringify(fields));
  }
  assert.deepEqual(await stateOf(page), before);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the form refuses a device with problems, naming each, and changes nothing', async () => {
  const { page, errors } = await startWith(browser, { devices: [device('d1', 'Дым', '03', '001', '01')] });
  const cases = [
    [{ name: '', ppkp: '', shs: '', zone: '', addr: '', type: null },
      'Проверьте: имя, ППКП 1–2 цифры, ШС 1 цифра, зона 1–2 цифры, адрес 1–3 цифры или *, тип'],
    [{ name: '   ' }, 'Проверьте: имя'],
    [{ name: 'Д', ppkp: 'x1' }, 'Проверьте: ППКП 1–2 цифры'],
    [{ name: 'Д', shs: '*' }, 'Проверьте: ШС 1 цифра'],
    [{ name: 'Д', zone: '3a' }, 'Проверьте: зона 1–2 цифры'],
    [{ name: 'Д', addr: '**' }, 'Проверьте: адрес 1–3 цифры или *'],
    [{ name: 'Д', addr: '1a' }, 'Проверьте: адрес 1–3 цифры или *'],
    [{ name: 'Д', addr: '-1' }, 'Проверьте: адрес 1–3 цифры или *'],
    [{ name: 'Д', ppkp: ' ', zone: '' }, 'Проверьте: ППКП 1–2 цифры, зона 1–2 цифры'],
  ];
  const before = await stateOf(page);
  for (const [fields, message] of cases) {
    await fillForm(page, { ...FORM_DEFAULTS, ...fields });
    const form = await formValues(page);
    assert.equal(await toastOf(page, () => page.click('#btnAddDev')), message, JSON.stringify(fields));
    assert.deepEqual(await stateOf(page), before);
    // The fields stay as typed, for the user to correct.
    assert.deepEqual(await formValues(page), form);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('adding stores the padded device, empties the name and steps the address', async () => {
  const { page, errors } = await startWith(browser);
  const startStatus = (await viewOf(page)).status;
  const cases = [
    // fields, the stored record without its identifier, the address field after
    [{ name: '  Датчик коридор 3эт  ', ppkp: '1', shs: '2', zone: '3', addr: '7', type: '01' },
      { name: 'Датчик коридор 3эт', ppkp: '01', shs: '2', zone: '03', addr: '007', type: '01' }, '008'],
    [{ name: 'Последний адрес', addr: '999', type: '02' },
      { name: 'Последний адрес', ppkp: '01', shs: '2', zone: '03', addr: '999', type: '02' }, '000'],
    [{ name: 'Сирены зоны', addr: '042', type: '05', any: true },
      { name: 'Сирены зоны', ppkp: '01', shs: '2', zone: '03', addr: '*', type: '05' }, '042'],
    // The same code once more is a second record, not refused, and told
    // with the device that has it.
    [{ name: 'Тот же код', ppkp: '01', zone: '03', addr: '007', type: '01' },
      { name: 'Тот же код', ppkp: '01', shs: '2', zone: '03', addr: '007', type: '01' }, '008',
      'Такой код уже есть: «Датчик коридор 3эт»'],
  ];
  let n = 0;
  for (const [fields, record, nextAddr, told = ''] of cases) {
    n += 1;
    await fillForm(page, { ...FORM_DEFAULTS, ...fields });
    const before = await stateOf(page);
    assert.equal(await toastOf(page, () => page.click('#btnAddDev')), told, 'a successful add says nothing new');
    const after = await stateOf(page);
    assert.deepEqual(after.devices, [...before.devices, { ...record, id: `d${n}` }]);
    assert.deepEqual(Object.keys(after.devices.at(-1)), ['name', 'ppkp', 'shs', 'zone', 'addr', 'type', 'id']);
    assert.equal(after.steps, before.steps + 1);
    assert.equal(after.stored.devices, JSON.stringify(after.devices));
    assert.equal(after.stored.formulas, null, 'adding a device writes only the library');
    const form = await formValues(page);
    assert.deepEqual([form.name, form.addr, form.any], ['', nextAddr, fields.any ?? false]);
    assert.equal(form.preview, await page.evaluate((f) => core.devCode({ ...f, addr: f.any ? '*' : f.addr }), form));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'fName');
  }
  const v = await viewOf(page);
  assert.equal(v.devCount, '4');
  assert.deepEqual(v.devlist, [
    'Датчик коридор 3эт 0120300701 дымовой', 'Последний адрес 0120399902 тепловой',
    'Сирены зоны 01203***05 оповещатель · вся зона', 'Тот же код 0120300701 дымовой',
  ]);
  // The rows offer the new devices at once, and the formula card no longer
  // asks for devices.
  assert.equal(v.triggers[0].options.length, 5);
  assert.match(startStatus[1], /сначала добавьте устройства/);
  assert.deepEqual(v.status, ['status bad', '⚠ строка 1: выберите устройство · строка 1: выберите устройство']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('ranges: ascending addresses, the default prefix, at most 254 addresses', async () => {
  const { page, errors } = await startWith(browser);
  const boxShown = () => page.evaluate(() => getComputedStyle($('rangeBox')).display !== 'none');
  assert.equal(await boxShown(), false);
  await page.click('#btnRange');
  assert.equal(await boxShown(), true);
  await page.click('#btnRange');
  assert.equal(await boxShown(), false);
  await page.click('#btnRange');

  // The name, address and wildcard of the form play no part.
  await fillForm(page, { ...FORM_DEFAULTS, name: 'не берётся', zone: '4', addr: '777', type: '03', any: true });
  const cases = [
    // prefix, from, to, toast, names of the records added
    ['Датчик', '001', '020', 'Добавлено устройств: 20', Array.from({ length: 20 }, (_, i) => `Датчик ${String(i + 1).padStart(3, '0')}`)],
    ['  ', '20', '1', 'Добавлено устройств: 20', Array.from({ length: 20 }, (_, i) => `Устр. ${String(i + 1).padStart(3, '0')}`)],
    ['', '1', '254', 'Добавлено устройств: 254', Array.from({ length: 254 }, (_, i) => `Устр. ${String(i + 1).padStart(3, '0')}`)],
    ['x', '1', '255', 'Слишком большой диапазон (макс 254)', []],
    ['x', '0', '254', 'Слишком большой диапазон (макс 254)', []],
    ['x', '', '5', 'Укажите диапазон адресов', []],
    ['x', '5', 'a', 'Укажите диапазон адресов', []],
  ];
  for (const [prefix, from, to, message, names] of cases) {
    await page.fill('#rName', prefix);
    await page.fill('#rFrom', from);
    await page.fill('#rTo', to);
    const before = await stateOf(page);
    assert.equal(await toastOf(page, () => page.click('#btnMakeRange')), message, `${from}..${to}`);
    const after = await stateOf(page);
    const added = after.devices.slice(before.devices.length);
    assert.deepEqual(added.map((d) => d.name), names);
    assert.equal(after.steps, before.steps + (names.length ? 1 : 0));
    if (!names.length) {
      assert.deepEqual(after, before);
      continue;
    }
    assert.deepEqual(added.map((d) => d.addr), names.map((nm) => nm.slice(-3)));
    assert.deepEqual(added[0], { id: `d${before.seq}`, name: names[0], ppkp: '01', shs: '2', zone: '04', addr: '001', type: '03' });
    assert.deepEqual(Object.keys(added[0]), ['id', 'name', 'ppkp', 'shs', 'zone', 'addr', 'type']);
    assert.equal(after.stored.devices, JSON.stringify(after.devices));
    // The range fields and the form stay as they were.
    assert.deepEqual(await page.evaluate(() => [$('rName').value, $('rFrom').value, $('rTo').value, $('fName').value, $('fAddr').value]),
      [prefix, from, to, 'не берётся', '777']);
  }
  assert.equal((await viewOf(page)).devCount, '294');

  const checks = [
    [{ ppkp: 'x' }, 'Проверьте ППКП/ШС/зону/тип: ППКП 1–2 цифры'],
    [{ shs: '', zone: '123', type: null }, 'Проверьте ППКП/ШС/зону/тип: ШС 1 цифра, зона 1–2 цифры, тип'],
  ];
  for (const [fields, message] of checks) {
    await fillForm(page, { ...FORM_DEFAULTS, name: '', addr: '', ...fields });
    await page.evaluate(() => { $('fZone').removeAttribute('maxlength'); });
    if (fields.zone) await page.fill('#fZone', fields.zone);
    const before = await stateOf(page);
    assert.equal(await toastOf(page, () => page.click('#btnMakeRange')), message);
    assert.deepEqual(await stateOf(page), before);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('edit mode: fill, save in place, switch, cancel, and the records that cannot be saved as they are', async () => {
  const { page, errors } = await startWith(browser, {
    devices: [
      device('d1', 'Дымовой коридор', '03', '001', '01'),
      device('d2', 'Сирена', '03', '002', '05'),
      { ppkp: '01', shs: '2', zone: '03', addr: '009', type: '08', name: 'Модуль из панели', id: 'd3' },
      device('d4', 'Сирены зоны', '03', '*', '05'),
    ],
  });
  const edit = (id) => page.click(`#devlist [data-act="edit"][data-id="${id}"]`);
  // A row that uses the device being edited.
  await pickDevice(page, 'triggers', 1, 'd1');
  await pickDevice(page, 'actions', 1, 'd2');
  assert.equal((await viewOf(page)).out, '01203001010100=01203002050100');

  let before = await stateOf(page);
  await edit('d2');
  assert.equal(await page.evaluate(() => $('addWrap').open), true);
  assert.deepEqual(await editMode(page), { button: '💾 Сохранить', cancelShown: true });
  assert.deepEqual(await formValues(page), {
    name: 'Сирена', ppkp: '01', shs: '2', zone: '03', addr: '002', addrDisabled: false, type: '05', any: false, preview: '0120300205',
  });
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'fName');
  assert.deepEqual(await stateOf(page), before, 'entering edit mode changes nothing');

  // Saving puts the new record in the old one's place under its identifier.
  await page.fill('#fName', 'Сирена холл');
  await page.fill('#fAddr', '12');
  await page.click('#btnAddDev');
  let after = await stateOf(page);
  assert.deepEqual(after.devices[1], { name: 'Сирена холл', ppkp: '01', shs: '2', zone: '03', addr: '012', type: '05', id: 'd2' });
  assert.deepEqual(after.devices.map((d) => d.id), ['d1', 'd2', 'd3', 'd4']);
  assert.equal(after.steps, before.steps + 1);
  assert.equal(after.stored.devices, JSON.stringify(after.devices));
  assert.deepEqual(await editMode(page), { button: 'Добавить', cancelShown: false });
  assert.deepEqual([(await formValues(page)).name, (await formValues(page)).addr], ['', '013']);
  // The row keeps the device under its new name and code, and the formula
  // follows at once.
  let v = await viewOf(page);
  assert.deepEqual([v.actions[0].dev, v.actions[0].shown], ['d2', 'Сирена холл · 0120301205']);
  assert.equal(v.out, '01203001010100=01203012050100');
  await page.fill('#actions > .row:nth-child(1) input.del', '3');
  assert.equal((await viewOf(page)).out, '01203001010100=01203012050103');

  // "✎" of another record while editing switches to it; "Отмена" leaves the
  // other fields as that record had them.
  before = await stateOf(page);
  await edit('d1');
  await edit('d2');
  assert.equal((await formValues(page)).name, 'Сирена холл');
  await page.click('#btnCancelEdit');
  assert.deepEqual(await editMode(page), { button: 'Добавить', cancelShown: false });
  assert.deepEqual(await formValues(page), {
    name: '', ppkp: '01', shs: '2', zone: '03', addr: '012', addrDisabled: false, type: '05', any: false, preview: '0120301205',
  });
  assert.deepEqual(await stateOf(page), before);

  // A type that is none of the choices opens with no choice and cannot be
  // saved until one is made.
  await edit('d3');
  const form = await formValues(page);
  assert.deepEqual([form.type, form.preview], ['', '0120300900']);
  assert.equal(await page.evaluate(() => $('fType').selectedIndex), -1);
  assert.equal(await toastOf(page, () => page.click('#btnAddDev')), 'Проверьте: тип');
  assert.deepEqual(await editMode(page), { button: '💾 Сохранить', cancelShown: true });
  assert.deepEqual(await stateOf(page), before);
  await page.selectOption('#fType', '07');
  await page.click('#btnAddDev');
  assert.deepEqual((await stateOf(page)).devices[2],
    { name: 'Модуль из панели', ppkp: '01', shs: '2', zone: '03', addr: '009', type: '07', id: 'd3' });

  // A wildcard device opens with the box ticked and the address empty and off.
  await edit('d4');
  assert.deepEqual(await formValues(page), {
    name: 'Сирены зоны', ppkp: '01', shs: '2', zone: '03', addr: '', addrDisabled: true, type: '05', any: true, preview: '01203***05',
  });
  await page.click('#btnCancelEdit');

  // The record being edited is deleted: edit mode goes on; saving stores
  // nothing, ends edit mode, empties the name, steps the address, and is one
  // undo step all the same.
  await edit('d1');
  await page.click('#devlist [data-act="del"][data-id="d1"]');
  assert.deepEqual(await editMode(page), { button: '💾 Сохранить', cancelShown: true });
  before = await stateOf(page);
  await page.fill('#fName', 'Призрак');
  assert.equal(await toastOf(page, () => page.click('#btnAddDev')), '');
  after = await stateOf(page);
  assert.deepEqual(after.devices, before.devices);
  assert.equal(after.steps, before.steps + 1);
  assert.deepEqual(await editMode(page), { button: 'Добавить', cancelShown: false });
  assert.deepEqual([(await formValues(page)).name, (await formValues(page)).addr], ['', '002']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('deleting a device asks nothing and recomputes the editor; clearing asks first', async () => {
  const formulas = ['01203001010100=01203002050100'];
  const { page, errors } = await startWith(browser, {
    devices: [device('d1', 'Дым', '03', '001', '01'), device('d2', 'Сирена', '03', '002', '05'), device('d3', 'Тепло', '03', '003', '02')],
    formulas,
  });
  await pickDevice(page, 'triggers', 1, 'd1');
  await pickDevice(page, 'actions', 1, 'd2');
  assert.equal((await viewOf(page)).status[0], 'status ok');

  const asked = questionsAsked(page);
  let before = await stateOf(page);
  assert.equal(await toastOf(page, () => page.click('#devlist [data-act="del"][data-id="d1"]')), '');
  assert.deepEqual(asked, []);
  let after = await stateOf(page);
  assert.deepEqual(after.devices.map((d) => d.id), ['d2', 'd3']);
  assert.equal(after.steps, before.steps + 1);
  assert.deepEqual([after.stored.devices, after.stored.formulas], [JSON.stringify(after.devices), before.stored.formulas]);
  let v = await viewOf(page);
  assert.equal(v.devCount, '2');
  assert.deepEqual([v.triggers[0].dev, v.triggers[0].shown], ['', NO_DEVICE]);
  assert.deepEqual(v.status, ['status bad', '⚠ строка 1: выберите устройство']);
  assert.equal(v.out, '=01203002050100');

  // "No" keeps everything; "yes" empties the library but not the formulas.
  before = after;
  assert.equal(await toastOf(page, () => page.click('#btnClearDev')), '');
  assert.deepEqual(asked, ['Удалить ВСЕ устройства из библиотеки?']);
  assert.deepEqual(await stateOf(page), before);
  page.removeAllListeners('dialog');

  const question = answerNext(page, true);
  await page.click('#btnClearDev');
  assert.equal(await question, 'Удалить ВСЕ устройства из библиотеки?');
  after = await stateOf(page);
  assert.deepEqual([after.devices, after.formulas, after.steps], [[], formulas, before.steps + 1]);
  assert.deepEqual([after.stored.devices, after.stored.formulas], ['[]', before.stored.formulas]);
  v = await viewOf(page);
  assert.deepEqual([v.devCount, v.devlist, v.list], ['0', [EMPTY_LIBRARY], formulas]);
  assert.deepEqual(v.actions[0].options, [NO_DEVICE]);
  assert.deepEqual(v.status, ['status bad',
    '⚠ сначала добавьте устройства · строка 1: выберите устройство · строка 1: выберите устройство']);

  // An empty library is still asked about, and "yes" is still an undo step.
  const again = answerNext(page, true);
  await page.click('#btnClearDev');
  assert.equal(await again, 'Удалить ВСЕ устройства из библиотеки?');
  assert.equal((await stateOf(page)).steps, after.steps + 1);
  assert.deepEqual(errors, []);
  await page.close();
});

test('search in any case over name, code, zone and type; grouping by zone counts what matches', async () => {
  const { page, errors } = await startWith(browser, {
    devices: [
      device('d1', 'Дымовой коридор', '03', '001', '01'),
      device('d2', 'Кнопка выход', '03', '002', '03'),
      device('d3', 'Сирена холл', '10', '005', '05'),
      device('d4', 'Лестница', '01', '030', '03'),
      device('d5', 'Тепловой склад ЁЖ', '12', '004', '02'),
      device('d6', 'Модуль', '05', '006', '08'),
      device('d7', 'Сирены зоны', '07', '*', '05'),
    ],
  });
  // The badge, and each line of the list: a device by its name, a header or
  // a placeholder by its class and text.
  const shown = () => page.evaluate(() => [$('devCount').textContent, [...$('devlist').children]
    .map((li) => (li.classList.contains('dev') ? li.querySelector('.dnm').textContent : `[${li.className}] ${li.textContent}`))]);
  const searches = [
    ['', ['Дымовой коридор', 'Кнопка выход', 'Сирена холл', 'Лестница', 'Тепловой склад ЁЖ', 'Модуль', 'Сирены зоны']],
    ['ипр', ['Кнопка выход', 'Лестница']],
    ['ИПР', ['Кнопка выход', 'Лестница']],
    ['зона 03', ['Дымовой коридор', 'Кнопка выход']],
    ['ЗОНА 03', ['Дымовой коридор', 'Кнопка выход']],
    // zone 03, and a code with 03 in it
    ['03', ['Дымовой коридор', 'Кнопка выход', 'Лестница']],
    ['0121000505', ['Сирена холл']],
    ['  сирена  ', ['Сирена холл']],
    ['ЛЕСТН', ['Лестница']],
    ['ёж', ['Тепловой склад ЁЖ']],
    ['тепловой', ['Тепловой склад ЁЖ']],
    ['***', ['Сирены зоны']],
    // The words shown for a type without a label, and for a whole zone, are
    // not searched.
    ['тип', ['[empty] Ничего не найдено.']],
    ['вся зона', ['[empty] Ничего не найдено.']],
    ['zzz', ['[empty] Ничего не найдено.']],
  ];
  for (const [q, names] of searches) {
    await page.fill('#devSearch', q);
    assert.deepEqual(await shown(), ['7', names], `search "${q}"`);
  }
  // Typed key by key and taken back, each text finds what a search of its
  // own over the whole library finds, whatever was typed before it.
  const foundAlone = (q) => page.evaluate((text) => {
    const { ids, hay } = core.deviceSearch();
    const names = new Map(core.devices().map((d) => [d.id, d.name]));
    const found = ids.filter((_, i) => hay[i].toLowerCase().includes(text.trim().toLowerCase())).map((id) => names.get(id));
    return found.length ? found : ['[empty] Ничего не найдено.'];
  }, q);
  for (const word of ['сирена холл', 'зона 0', '0120']) {
    const keys = [...word].map((_, i) => word.slice(0, i + 1));
    for (const q of [...keys, ...keys.reverse().slice(1), 'с', 'си']) {
      await page.fill('#devSearch', q);
      assert.deepEqual(await shown(), ['7', await foundAlone(q)], `typed "${q}" after "${word}"`);
    }
  }

  const before = await stateOf(page);
  await page.check('#devGroup');
  const groups = [
    ['', ['[grouphdr] Зона 01 · 1', 'Лестница', '[grouphdr] Зона 03 · 2', 'Дымовой коридор', 'Кнопка выход',
      '[grouphdr] Зона 05 · 1', 'Модуль', '[grouphdr] Зона 07 · 1', 'Сирены зоны',
      '[grouphdr] Зона 10 · 1', 'Сирена холл', '[grouphdr] Зона 12 · 1', 'Тепловой склад ЁЖ']],
    ['ипр', ['[grouphdr] Зона 01 · 1', 'Лестница', '[grouphdr] Зона 03 · 1', 'Кнопка выход']],
    ['zzz', ['[empty] Ничего не найдено.']],
  ];
  for (const [q, lines] of groups) {
    await page.fill('#devSearch', q);
    assert.deepEqual(await shown(), ['7', lines], `grouped search "${q}"`);
  }
  await page.uncheck('#devGroup');
  assert.deepEqual((await shown())[1], ['[empty] Ничего не найдено.']);
  assert.deepEqual(await stateOf(page), before, 'searching and grouping change nothing');
  assert.deepEqual(errors, []);
  await page.close();
});

// The formula list card: the check for duplicates and conflicts, each item's
// edit, copy and delete, copying and clearing the whole list, and the merge
// that the generators hand their formulas to.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser } from './browser.mjs';
import {
  startWith, device, toastOf, stateOf, viewOf, answerNext, questionsAsked, pickDevice, copied, grantClipboard,
} from './helpers.mjs';
import { MALFORMED, MALFORMED_TEXTS, WELL_FORMED_X, MARK } from './malformed_formulas.mjs';

let browser;
before(async () => {
  browser = await openBrowser();
  await grantClipboard(browser);
});
after(async () => { await browser?.close(); });

// F switches the sounder at address 003 on and off; G is clean.
const F = '01203001010100=01203003050100+01203003050000';
const G = '01203001010100=01203004050100';

const item = (page, act, i) => page.click(`#list > li:nth-child(${i + 1}) [data-act="${act}"]`);

test('the check line shows core\'s count of copies, conflicts and malformed texts, in its kind', async () => {
  const cases = [
    [[], ''],
    [[G], 'ok'],
    [[F, F, F, G], 'bad'],
    // one code three times, with 01, 00 and 00: one conflict
    [['01203001010100=01203003050100+01203003050000+0120300305001E'], 'bad'],
    // a whole zone and one of its devices are different codes
    [['01203001010100=01203***050100+01203003050000'], 'ok'],
    // triggers are not looked at
    [['01203003050100+01203003050000=01203004050100'], 'ok'],
    // text that cannot be read is malformed, and still counts as a copy
    [['abc', 'abc', 'a=b'], 'bad'],
  ];
  for (const [formulas, kind] of cases) {
    const { page, errors } = await startWith(browser, { formulas });
    const v = await viewOf(page);
    const said = await page.evaluate(() => core.listIssues());
    assert.deepEqual([said.kind, said.text === ''], [kind, kind === ''], formulas.join(' '));
    assert.deepEqual([v.listCount, v.list, v.listIssues], [String(formulas.length), formulas,
      [kind ? `status ${kind}` : 'status', said.text]], formulas.join(' '));
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('each item has its buttons; one formula or all of them go to the clipboard', async () => {
  const { page, errors } = await startWith(browser, { formulas: [F, G] });
  const buttons = await page.evaluate(() => [...document.querySelectorAll('#list > li')].map((li) => [...li.querySelectorAll('button')]
    .map((b) => `${b.textContent} ${b.className} ${b.title}`.trim())));
  assert.deepEqual(buttons, Array(2).fill(['✎ ghost small Редактировать', '📋 ghost small', '✕ rm small']));
  const before = await stateOf(page);
  assert.deepEqual(await copied(page, () => item(page, 'copy', 1)), { clip: G, toast: 'Скопировано' });
  assert.deepEqual(await copied(page, () => page.click('#btnCopyAll')), { clip: `${F}\n${G}`, toast: 'Скопировано' });
  assert.deepEqual(await stateOf(page), before, 'copying takes no undo step');
  await page.close();

  // Texts from outside are copied as they stand: a leading byte order mark,
  // Cyrillic, quotes, a backslash and a tab.
  const odd = ['\uFEFF01203001010100=01203002050100', 'формула "с" \\ и\tтабом', G];
  const outside = await startWith(browser, { formulas: odd });
  assert.deepEqual(await copied(outside.page, () => outside.page.click('#btnCopyAll')), { clip: odd.join('\n'), toast: 'Скопировано' });
  await outside.page.close();

  const empty = await startWith(browser);
  assert.deepEqual(await copied(empty.page, () => empty.page.click('#btnCopyAll')), { clip: '', toast: 'Список пуст' });
  assert.deepEqual([...errors, ...empty.errors], []);
  await empty.page.close();
});

test('deleting one formula and clearing the list recompute the editor', async () => {
  const { page, errors } = await startWith(browser, {
    devices: [device('d1', 'Дым', '03', '001', '01'), device('d4', 'Сирена', '03', '004', '05')],
    formulas: [F, G, F],
  });
  // The editor shows G, which the list holds.
  await pickDevice(page, 'triggers', 1, 'd1');
  await pickDevice(page, 'actions', 1, 'd4');
  const editor = await viewOf(page);
  assert.deepEqual(editor.warn, ['⚠ такая формула уже есть в списке']);

  const asked = questionsAsked(page);
  let before = await stateOf(page);
  assert.equal(await toastOf(page, () => item(page, 'del', 1)), '');
  let after = await stateOf(page);
  assert.deepEqual([after.formulas, after.steps], [[F, F], before.steps + 1]);
  assert.deepEqual([after.stored.formulas, after.stored.devices], [JSON.stringify([F, F]), before.stored.devices]);
  let v = await viewOf(page);
  assert.deepEqual([v.listCount, v.list, v.listIssues], ['2', [F, F], ['status bad', '⚠ дубликатов: 1 · конфликтов (вкл+выкл одного): 2']]);
  assert.deepEqual([v.out, v.status, v.warn], [editor.out, editor.status, null], 'G has left the list');

  // "No" changes nothing.
  before = after;
  await page.click('#btnClearList');
  assert.deepEqual(asked, ['Очистить список формул?']);
  assert.deepEqual(await stateOf(page), before);
  page.removeAllListeners('dialog');

  const question = answerNext(page, true);
  assert.equal(await toastOf(page, () => page.click('#btnClearList')), '');
  assert.equal(await question, 'Очистить список формул?');
  after = await stateOf(page);
  assert.deepEqual([after.formulas, after.steps, after.stored.formulas, after.stored.devices],
    [[], before.steps + 1, '[]', before.stored.devices]);
  v = await viewOf(page);
  assert.deepEqual([v.listCount, v.list, v.listIssues], ['0', [], ['status', '']]);
  assert.deepEqual([v.out, v.status, v.warn], [editor.out, editor.status, null]);

  // An empty list is not asked about and takes no step.
  const none = questionsAsked(page);
  before = after;
  await page.click('#btnClearList');
  assert.deepEqual(none, []);
  assert.deepEqual(await stateOf(page), before);
  assert.deepEqual(errors, []);
  await page.close();
});

test('✎ moves a formula into the editor, making the devices it names; undo puts it back', async () => {
  const E = '01203001010100X01203002020000=0120300305001E+01203***05010A';
  const { page, errors } = await startWith(browser, { devices: [device('d1', 'Дым 1', '03', '001', '01')], formulas: [G, E, F] });
  const before = await stateOf(page);
  assert.equal(await toastOf(page, () => item(page, 'edit', 1)), 'Формула перенесена в редактор');
  const after = await stateOf(page);
  assert.deepEqual(after.formulas, [G, F]);
  assert.deepEqual(after.devices, [
    before.devices[0],
    { id: 'd2', ppkp: '01', shs: '2', zone: '03', addr: '002', type: '02', name: 'тепловой 002' },
    { id: 'd3', ppkp: '01', shs: '2', zone: '03', addr: '003', type: '05', name: 'оповещатель 003' },
    { id: 'd4', ppkp: '01', shs: '2', zone: '03', addr: '*', type: '05', name: 'зона 03 оповещатель' },
  ]);
  assert.deepEqual(after.devices.slice(1).map((d) => Object.keys(d).join()), Array(3).fill('id,ppkp,shs,zone,addr,type,name'));
  assert.equal(after.steps, before.steps + 1);
  assert.deepEqual([after.stored.devices, after.stored.formulas], [JSON.stringify(after.devices), JSON.stringify([G, F])]);

  let v = await viewOf(page);
  assert.deepEqual([v.devCount, v.listCount, v.list], ['4', '2', [G, F]]);
  assert.equal(v.devlist.at(-1), 'зона 03 оповещатель 01203***05 оповещатель · вся зона');
  const rows = (side) => side.map((r) => [r.dev, r.opHidden ? '' : r.op, r.act, r.delay]);
  assert.deepEqual(rows(v.triggers), [['d1', '', undefined, undefined], ['d2', 'x', undefined, undefined]]);
  assert.deepEqual(rows(v.actions), [['d3', '', '00', '30'], ['d4', '+', '01', '10']]);
  // Rewritten in the editor's own form: the trigger suffix is "0100", the
  // operator lower-case.
  assert.deepEqual([v.out, v.status], ['01203001010100x01203002020100=0120300305001E+01203***05010A', ['status ok', '✔ Готово: 4 терм., 59 симв.']]);
  assert.deepEqual(v.actions[1].options.slice(1), ['Дым 1 · 0120300101', 'тепловой 002 · 0120300202', 'оповещатель 003 · 0120300305', 'зона 03 оповещатель · 01203***05']);

  // A formula whose devices are all in the library makes none.
  await toastOf(page, () => item(page, 'edit', 1));
  assert.deepEqual((await stateOf(page)).devices, after.devices);
  v = await viewOf(page);
  assert.deepEqual([rows(v.triggers), rows(v.actions)], [[['d1', '', undefined, undefined]], [['d3', '', '01', '0'], ['d3', '+', '00', '0']]]);
  assert.equal(v.out, F);

  // Undo, twice: the formulas are back in their places and the devices the
  // first edit made are gone; the rows stay, those without their device
  // show none.
  await toastOf(page, () => page.click('#btnUndo'));
  assert.equal(await toastOf(page, () => page.click('#btnUndo')), 'Отменено');
  const undone = await stateOf(page);
  assert.deepEqual([undone.devices, undone.formulas, undone.seq], [before.devices, before.formulas, before.seq]);
  v = await viewOf(page);
  assert.deepEqual([v.devCount, v.list], ['1', [G, E, F]]);
  assert.deepEqual(v.triggers.map((r) => r.dev), ['d1']);
  assert.deepEqual(v.actions.map((r) => r.shown), ['— выберите устройство —', '— выберите устройство —']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('✎ rewrites each action into the editor\'s form: "00" switches off, anything else on, the delay read as hex', async () => {
  // action term suffix, action, delay field, suffix as the editor writes it
  const cases = [
    ['001E', '00', '30', '001E'],
    ['02FF', '01', '255', '01FF'],
    ['005#', '00', '5', '0005'],
    ['01#A', '01', '0', '0100'],
    ['##0C', '01', '12', '010C'],
  ];
  const formula = `01203001010000=${cases.map(([sfx]) => `0120300305${sfx}`).join('x')}`;
  const { page, errors } = await startWith(browser, { formulas: [formula] });
  await item(page, 'edit', 0);
  const v = await viewOf(page);
  assert.deepEqual(v.actions.map((r) => [r.act, r.delay]), cases.map(([, a, d]) => [a, d]));
  assert.deepEqual(v.actions.map((r) => r.op), ['+', 'x', 'x', 'x', 'x']);
  assert.equal(v.out, `01203001010100=${cases.map(([, , , sfx]) => `0120300305${sfx}`).join('x')}`);
  // One device for the one code the actions share.
  assert.deepEqual((await stateOf(page)).devices.map((d) => d.name), ['дымовой 001', 'оповещатель 003']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('✎ of text that cannot be read, or is malformed, says so and keeps it', async () => {
  for (const text of ['a=b', 'abc', '=', '0120300101010=012030030501', ...MALFORMED_TEXTS]) {
    const { page, errors } = await startWith(browser, { devices: [device('d1', 'Дым', '03', '001', '01')], formulas: [G, text] });
    await pickDevice(page, 'triggers', 1, 'd1');
    const before = await stateOf(page);
    const shown = await viewOf(page);
    assert.equal(await toastOf(page, () => item(page, 'edit', 1)), 'Не удалось разобрать формулу', text);
    assert.deepEqual(await stateOf(page), before, text);
    assert.deepEqual(await viewOf(page), shown, text);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('the merge appends only new texts, counts the rest, and is one undo step even when nothing is new', async () => {
  const A = '01203001010100=01203004050000';
  const { page, errors } = await startWith(browser, {
    devices: [device('d1', 'Дым', '03', '001', '01'), device('d4', 'Сирена', '03', '004', '05')],
    formulas: [F, F, G],
  });
  // The editor shows A, which the list does not hold yet.
  await pickDevice(page, 'triggers', 1, 'd1');
  await pickDevice(page, 'actions', 1, 'd4');
  await page.selectOption('#actions > .row:nth-child(1) select.zz', '00');
  assert.equal((await viewOf(page)).warn, null);

  const merge = (list) => toastOf(page, () => page.evaluate((l) => addFormulas(l), list));
  const cases = [
    // given, toast, list after, undo steps taken
    [[A, A], 'Добавлено формул: 1 · дублей 1', [F, F, G, A], 1],
    [[G, F, A], 'Добавлено формул: 0 · дублей 3', [F, F, G, A], 1],
    [[], 'Нечего добавлять (нет подходящих зон/устройств)', [F, F, G, A], 0],
    [null, 'Нечего добавлять (нет подходящих зон/устройств)', [F, F, G, A], 0],
  ];
  for (const [given, message, list, steps] of cases) {
    const before = await stateOf(page);
    assert.equal(await merge(given), message, JSON.stringify(given));
    const after = await stateOf(page);
    assert.deepEqual([after.formulas, after.steps, after.devices], [list, before.steps + steps, before.devices]);
    assert.equal(after.stored.formulas, steps ? JSON.stringify(list) : before.stored.formulas);
    assert.deepEqual((await viewOf(page)).list, list);
  }
  // The merge recomputes the editor at once.
  assert.deepEqual((await viewOf(page)).warn, ['⚠ такая формула уже есть в списке']);
  assert.deepEqual(errors, []);
  await page.close();
});

// The items of the list as drawn: [marked bad, title, the reading under the
// text is the mark].
const marks = (page) => page.evaluate((mark) => [...document.querySelectorAll('#list > li')].map((li) => [
  li.classList.contains('bad'), li.title, li.querySelector('.reading')?.textContent.startsWith(mark)]), MARK);
const marked = (f) => (MALFORMED_TEXTS.includes(f) ? [true, MARK, true] : [false, '', false]);

// The same terms in another order on a side are the same formula: the
// check counts it, the item is marked, and its reading names the first.
test('a formula with its terms reordered is a copy of the first, and says which', async () => {
  const ab = '01203001010100+01203002030100=01203010050100';
  const ba = '01203002030100+01203001010100=01203010050100';
  const { page, errors } = await startWith(browser, { formulas: [G, ab, ba] });
  const v = await viewOf(page);
  assert.deepEqual(v.listIssues, ['status bad', '⚠ дубликатов: 1 · конфликтов (вкл+выкл одного): 0']);
  const items = await page.evaluate(() => [...document.querySelectorAll('#list > li')]
    .map((li) => [li.classList.contains('dup'), li.querySelector('.reading').textContent.endsWith(' · как формула 2')]));
  assert.deepEqual(items, [[false, false], [false, false], [true, true]]);
  assert.equal(await toastOf(page, () => page.evaluate((f) => addFormulas(f), [ba])), 'Добавлено формул: 0 · дублей 1');
  assert.deepEqual(errors, []);
  await page.close();
});

test('malformed formulas are counted, marked in both themes, and not read for conflicts', async () => {
  const formulas = [G, ...MALFORMED_TEXTS, WELL_FORMED_X, MALFORMED_TEXTS[0]];
  const { page, errors } = await startWith(browser, { formulas });
  const v = await viewOf(page);
  assert.deepEqual(v.list, formulas, 'the text alone, as it stands');
  // The spaced one would switch a sounder on and off if it were read.
  assert.deepEqual(v.listIssues,
    ['status bad', `⚠ дубликатов: 1 · конфликтов (вкл+выкл одного): 0 · неверных: ${MALFORMED.length + 1}`]);
  assert.deepEqual(await marks(page), formulas.map(marked));

  // The mark stands out from a sound item in either theme.
  for (const theme of ['light', 'dark']) {
    await page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
    const look = await page.evaluate(() => {
      const css = (el) => getComputedStyle(el);
      const [good, bad] = [document.querySelector('#list > li:not(.bad)'), document.querySelector('#list > li.bad')];
      const note = bad.querySelector('.reading');
      return {
        background: css(good).backgroundColor !== css(bad).backgroundColor,
        edge: [css(bad).borderLeftWidth, css(good).borderLeftColor !== css(bad).borderLeftColor],
        note: [css(note).display, css(note).color !== css(bad).backgroundColor, note.getBoundingClientRect().height > 0],
      };
    });
    assert.deepEqual(look, { background: true, edge: ['4px', true], note: ['block', true, true] }, theme);
  }

  // A change of the list moves the marks with their formulas.
  await item(page, 'del', 0);
  assert.deepEqual(await marks(page), formulas.slice(1).map(marked));
  await page.evaluate((f) => addFormulas(f), [G]);
  assert.deepEqual(await marks(page), [...formulas.slice(1), G].map(marked));
  assert.deepEqual(errors, []);
  await page.close();
});

test('a long list drawn a window at a time marks the malformed items wherever they are', async () => {
  const formulas = Array.from({ length: 1200 }, (_, i) => `01203${String(i % 1000).padStart(3, '0')}010100=01203999050100`);
  for (const at of [3, 700, 1190]) formulas[at] = MALFORMED_TEXTS[at % MALFORMED_TEXTS.length];
  const { page, errors } = await startWith(browser, { formulas });
  const frames = () => page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const next = () => (++n === 4 ? setTimeout(resolve) : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }));
  for (const fraction of [0, 0.58, 1]) {
    await page.evaluate((f) => {
      const box = document.getElementById('listBox');
      box.scrollIntoView({ block: 'center' });
      box.scrollTop = box.scrollHeight * f - box.clientHeight / 2;
    }, fraction);
    await frames();
    const shown = await page.evaluate(() => {
      const list = document.getElementById('list');
      return { start: list._window.start, count: list.children.length, texts: [...list.querySelectorAll('.ftext')].map((e) => e.textContent) };
    });
    assert.ok(shown.count < formulas.length, `a window of ${shown.count}`);
    assert.deepEqual(shown.texts, formulas.slice(shown.start, shown.start + shown.count));
    const want = formulas.slice(shown.start, shown.start + shown.count).map(marked);
    assert.deepEqual(await marks(page), want, `at ${fraction}`);
    assert.ok(want.some(([bad]) => bad), `a malformed item is drawn at ${fraction}`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('each item carries its reading and its marks; a click on the check line brings the next marked item into view', async () => {
  const sounder = '01203003050100';
  const conflict = `01203001010100=${sounder}+0120300305000A`;
  const formulas = Array.from({ length: 900 }, (_, i) => `01203${String(i).padStart(3, '0')}010100=01203999050100`);
  formulas[5] = conflict;
  formulas[400] = formulas[2];
  formulas[820] = MALFORMED_TEXTS[0];
  const { page, errors } = await startWith(browser, {
    devices: [device('d1', 'Сирена холл', '03', '003', '05')], formulas,
  });
  const itemAt = (i) => page.evaluate((index) => {
    const list = document.getElementById('list');
    const li = list.children[index - list._window.start];
    if (!li) return null;
    const box = document.getElementById('listBox').getBoundingClientRect();
    const r = li.getBoundingClientRect();
    return {
      classes: [...li.classList].filter((c) => c !== 'found').sort(), found: li.classList.contains('found'),
      reading: li.querySelector('.reading').textContent,
      seen: r.top >= Math.max(box.top, 0) - 1 && r.bottom <= Math.min(box.bottom, window.innerHeight) + 1,
    };
  }, i);
  // The reading is the formula told in words, with the library's names.
  const fifth = await itemAt(5);
  assert.deepEqual(fifth.classes, ['conflict']);
  assert.equal(fifth.reading, 'дымовой зона 03 адр 001 → Сирена холл ИЛИ Сирена холл (выкл) +10с');
  assert.equal((await itemAt(0)).reading, 'дымовой зона 03 адр 000 → оповещатель зона 03 адр 999');
  assert.deepEqual((await itemAt(0)).classes, []);

  // Round the marked items in order, and back to the first.
  for (const [index, classes] of [[5, ['conflict']], [400, ['dup']], [820, ['bad']], [5, ['conflict']]]) {
    await page.click('#listIssues');
    const shown = await itemAt(index);
    assert.ok(shown, `item ${index} is drawn`);
    assert.deepEqual(shown.classes, classes, `item ${index}`);
    assert.equal(shown.found, true, `item ${index} is the one brought`);
    assert.equal(shown.seen, true, `item ${index} is in view`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('a renamed or deleted device leaves no reading under a formula that still names it, undone or not', async () => {
  const devices = [
    { name: 'Дым холл', ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', id: 'd1' },
    { name: 'Сирена холл', ppkp: '01', shs: '2', zone: '03', addr: '003', type: '05', id: 'd2' },
  ];
  const { page, errors } = await startWith(browser, { devices, formulas: [G.replace('004', '003')] });
  const reading = () => page.textContent('#list .reading');
  assert.equal(await reading(), 'Дым холл → Сирена холл');
  await page.click('#devlist button[data-act="edit"][data-id="d1"]');
  await page.fill('#fName', 'Дым лестница');
  await page.click('#btnAddDev');
  assert.equal(await reading(), 'Дым лестница → Сирена холл');
  await page.click('#btnUndo');
  assert.equal(await reading(), 'Дым холл → Сирена холл');
  await page.click('#btnRedo');
  assert.equal(await reading(), 'Дым лестница → Сирена холл');
  answerNext(page, true);
  await page.click('#devlist button[data-act="del"][data-id="d2"]');
  assert.doesNotMatch(await reading(), /Сирена холл/);
  assert.deepEqual(errors, []);
});

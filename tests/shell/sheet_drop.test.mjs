// A device schedule dropped on the real window as a workbook: the page takes
// it by its name, reads it with the reader the program serves beside the
// page, shows the preview, and "Добавить" appends its devices.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { isolatedCopy, until, Driven, dragIn } from './program.mjs';

const BOOK_MAKER = path.resolve('tests/page/sheet_import_book.py');

let app, copy;
before(async () => {
  copy = isolatedCopy();
  app = new Driven(copy);
  await app.open();
});
after(async () => { await app?.close(); });

test('a workbook dropped on the window is previewed, then its new devices added in one step', async () => {
  const file = path.join(copy.dir, 'график адресов.xlsx');
  execFileSync('/usr/bin/python3', [BOOK_MAKER, file], { input: JSON.stringify([{ name: 'Устройства', rows: [
    ['Адрес', 'Имя', 'Тип', 'ППКП', 'ШС', 'Зона'],
    [1, 'Датчик 1', 'дымовой', 1, 2, 3],
    [2, 'Кнопка', 3, 1, 2, 3],
    [1, 'Повтор', 1, 1, 2, 3],
    ['1000', 'Плохой', 1, 1, 2, 3],
  ] }]) });
  await dragIn(file);
  const shown = await until('the preview', async () => app.run(`return $('sheetPreview').dataset.state === 'shown'
    && [$('sheetCounts').textContent, $('btnSheetApply').textContent,
      [...$('sheetRows').children].map((li) => li.className + ' ' + li.lastChild.textContent)]`), 60000);
  assert.deepEqual(shown, [
    'Строк: 4 · добавить: 2 · уже в библиотеке: 0 · повторов в файле: 1 · с ошибками: 1',
    'Добавить (2)',
    ['ok добавить', 'ok добавить', 'dup повтор строки 2', 'bad адрес 1–3 цифры или *'],
  ]);
  // The reader came from inside the program, beside the page.
  assert.deepEqual(await app.run(`return [[...document.scripts].map((s) => s.src).filter((s) => s.endsWith('reader.js')),
    typeof window.__vostrelSheetReader?.readWorkbook]`), [['app://localhost/sheet-reader.js'], 'function']);
  const steps = await app.run('return core.historySize()');
  await app.run(`$('btnSheetApply').click(); return true`);
  assert.deepEqual(await app.run(`return [core.devices().map((d) => d.name + ' ' + d.addr), core.historySize(),
    $('sheetPreview').hidden]`), [['Датчик 1 001', 'Кнопка 002'], steps + 1, true]);
});

// The documents' layouts at their widest: a number of five digits stands
// on one line in every number column. Laid out by the same pdfmake the
// writer bundles (its Node build here) with the same font, and read back
// with pdftotext -layout.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { documentOf } from '../../page/services/pdf_writer_layouts.js';

const require = createRequire(import.meta.url);
const pdfmake = require('pdfmake');
const FONTS = '/usr/share/fonts/truetype/dejavu';
pdfmake.setUrlAccessPolicy(() => false);
pdfmake.setLocalAccessPolicy((file) => file.startsWith(FONTS));
pdfmake.setFonts({ DejaVuSans: { normal: `${FONTS}/DejaVuSans.ttf`, bold: `${FONTS}/DejaVuSans-Bold.ttf` } });

async function textOf(job) {
  const buffer = await pdfmake.createPdf(documentOf(job)).getBuffer();
  return execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', '-', '-'], { input: buffer, encoding: 'utf8' });
}

const frame = { site: 'Объект', title: 'Документ', revision: 'Редакция 1 от 01.01.2027', pageLine: 'стр. {n} из {N}' };

test('a number of five digits fits every number column on one line', async () => {
  const report = {
    title: 'Отчёт', devicesHeading: 'Устройства (99999)', columns: ['#', 'Имя', 'Код', 'Зона', 'Тип'],
    devices: [{ number: '99999', name: 'Датчик', code: '0120300101', zone: '03', type: 'дымовой' }],
    formulasHeading: 'Формулы связей (99999)', formulas: [{ text: '01203001010100=01203010050100', words: 'слова' }],
  };
  const summary = {
    heading: 'Сводка', malformed: 'Неверных формул: 0', design: 'Проверка проекта: ✔ Замечаний нет', findings: [],
    devices: { heading: 'Устройства по панелям и шлейфам', columns: ['Панель', 'Шлейф', 'Устройств'], rows: [['01', '2', '99999']] },
    formulas: { heading: 'Формулы по панелям', columns: ['Панель', 'Формул'], rows: [['01', '99999']] },
  };
  const text = await textOf({ kind: 'report', frame, content: { report, summary, formulaColumns: ['№', 'Формула', 'Описание'] } });
  assert.match(text, /99999\s+Датчик\s+0120300101/);
  assert.match(text, /01\s+2\s+99999/);
  assert.match(text, /01\s+99999/);
  assert.match(text, /^\s*1\s+01203001010100=/m);

  const sheet = {
    title: 'Лист проверки', causeLabel: 'Причина:', columns: ['Следствие', 'Код', 'Действие', 'Задержка, с', 'Условие', 'Формула', 'Проверено', 'Замечание'],
    signers: ['Наладчик'], signFields: ['подпись'], empty: '', malformedNote: '',
    tables: [{ heading: 'Формула 99999', cause: [['Дым', '0120300101']], effects: [['Сирена', '0120301005', 'вкл', '99999', '', '99999']] }],
  };
  assert.match(await textOf({ kind: 'tests', frame: { ...frame, checkedBy: 'Проверил: ____' }, content: { sheet } }),
    /Сирена\s+0120301005\s+вкл\s+99999\s+99999/);
});

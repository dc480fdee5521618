// How each workbook is laid out from the texts core gives it: bundled into
// the writer's own script (excel_writer_file.js), never into the page, so
// that the page carries none of it until a workbook is asked for.
//   ce:      the cause-and-effect matrix, to print and to read: the title
//            block above the matrix, frames on every cell of it, its heads
//            coloured and repeated on every printed page, landscape, one
//            page wide; the formulas (their descriptions wrapped) and the
//            legend on sheets of their own.
//   devices: the device library, one sheet of texts, its heading row kept
//            in view and filtered.
import {
  STYLE, columnLetter, fittedWidths, heightFor, printSetup, widthFor, wrappedLines,
} from './excel_writer_layout.js';

// An effect's column, in letters: wide enough for its code and one entry,
// at most as wide as a long entry; names and further entries wrap.
const EFFECT_WIDTH = { min: 10, max: 20 };

function matrixWidths(m) {
  const heads = fittedWidths(m.matrix.map((row) => row.slice(0, m.headColumns)));
  const effects = fittedWidths(m.matrix.slice(m.headRows - 1).map((row) => row.slice(m.headColumns)), EFFECT_WIDTH);
  // Names wrap, but a short name is not broken.
  m.matrix[0].slice(m.headColumns).forEach((name, c) => {
    effects[c] = Math.max(effects[c], widthFor(Math.min(EFFECT_WIDTH.max, [...name].length)));
  });
  return [...heads, ...effects];
}

// Rows as the sheet holds them from row `first`: each cell its value (none
// where ""), its style `styleOf(row, column)`, each row as tall as the
// lines its longest cell wraps into.
function putRows(sheet, rows, first, widths, styleOf) {
  rows.forEach((values, r) => {
    const row = sheet.getRow(first + r);
    let lines = 1;
    values.forEach((v, c) => {
      const cell = row.getCell(c + 1);
      if (v !== '') {
        cell.value = v;
        lines = Math.max(lines, wrappedLines(v, widths[c]));
      }
      cell.style = styleOf(r, c);
    });
    if (lines > 1) row.height = heightFor(lines);
  });
}

function layMatrix(book, m) {
  // The title block, a blank row, then the matrix with its heads.
  const top = m.title.length + 2;
  const headEnd = top + m.headRows - 1;
  const sheet = book.addWorksheet(m.sheets[0], {
    views: [{ state: 'frozen', xSplit: m.headColumns, ySplit: headEnd }],
  });
  m.title.forEach((line, i) => {
    const cell = sheet.getCell(i + 1, 1);
    cell.value = line;
    if (i < 2) cell.style = i === 0 ? STYLE.title : STYLE.subtitle;
  });
  const widths = matrixWidths(m);
  widths.forEach((width, c) => { sheet.getColumn(c + 1).width = width; });
  putRows(sheet, m.matrix, top, widths, (r, c) => {
    if (r < m.headRows || c < m.headColumns) return r === 0 ? STYLE.head : STYLE.headPlain;
    return STYLE.cell;
  });
  printSetup(sheet, {
    landscape: true,
    rows: `${top}:${headEnd}`,
    columns: `A:${columnLetter(m.headColumns)}`,
    header: m.pageHeader,
    footer: m.pageFooter,
  });
}

// A framed table whose heads, in its first row, stay in view and head every
// printed page; the columns `wrapped` (from 0) are up to `wrapWidth`
// letters wide and wrap.
function layTable(book, name, rows, m, { landscape = false, wrapped = [], wrapWidth = 70 } = {}) {
  const sheet = book.addWorksheet(name, { views: [{ state: 'frozen', ySplit: 1 }] });
  const widths = fittedWidths(rows);
  const wide = fittedWidths(rows, { min: 10, max: wrapWidth });
  for (const c of wrapped) widths[c] = wide[c];
  widths.forEach((width, c) => { sheet.getColumn(c + 1).width = width; });
  putRows(sheet, rows, 1, widths, (r) => (r === 0 ? STYLE.head : STYLE.cell));
  printSetup(sheet, { landscape, rows: '1:1', header: m.pageHeader, footer: m.pageFooter });
}

function layCeWorkbook(book, m) {
  layMatrix(book, m);
  layTable(book, m.sheets[1], m.formulas, m, { landscape: true, wrapped: [1, 2] });
  layTable(book, m.sheets[2], m.legend, m, { wrapped: [1], wrapWidth: 75 });
}

// Every column fitted and held as text, so that a panel "01" typed over in
// the spreadsheet stays "01" too.
function layDeviceSheet(book, { sheet: name, rows }) {
  const sheet = book.addWorksheet(name, { views: [{ state: 'frozen', ySplit: 1 }] });
  fittedWidths(rows).forEach((width, c) => {
    const column = sheet.getColumn(c + 1);
    column.width = width;
    column.numFmt = '@';
  });
  rows.forEach((values, r) => {
    const row = sheet.getRow(r + 1);
    values.forEach((v, c) => {
      const cell = row.getCell(c + 1);
      if (v !== '') cell.value = v;
      cell.style = r === 0 ? STYLE.textHead : STYLE.text;
    });
  });
  sheet.autoFilter = `A1:${columnLetter(rows[0].length)}${rows.length}`;
  printSetup(sheet, { landscape: false, rows: '1:1' });
}

export const LAYOUTS = { ce: layCeWorkbook, devices: layDeviceSheet };

// How the workbooks look, shared by them all: thin frames, the heads'
// colour, widths fitted to the texts and heights to the lines they wrap
// into, and a page set up to print. Styles are shared objects, one per kind
// of cell, never changed once made: a site's matrix has hundreds of
// thousands of cells.
const THIN = { style: 'thin', color: { argb: 'FF000000' } };
const FRAME = { top: THIN, left: THIN, bottom: THIN, right: THIN };
const HEAD_FILL = { type: 'pattern', pattern: 'solid', fgColor: { argb: 'FFDCE6F1' } };
const TOP = { vertical: 'top', wrapText: true };

export const STYLE = {
  head: { font: { bold: true }, fill: HEAD_FILL, border: FRAME, alignment: TOP },
  headPlain: { fill: HEAD_FILL, border: FRAME, alignment: TOP },
  cell: { border: FRAME, alignment: TOP },
  text: { numFmt: '@' },
  textHead: { numFmt: '@', font: { bold: true } },
  title: { font: { bold: true, size: 14 } },
  subtitle: { font: { bold: true, size: 12 } },
};

const lengthOf = (v) => Math.max(0, ...String(v ?? '').split('\n').map((line) => [...line].length));

// A column's width is counted in the widths of a digit; a letter, the
// Cyrillic ones above all, is wider.
const LETTER = 1.2;
const PADDING = 2;
export const widthFor = (letters) => Math.ceil(letters * LETTER) + PADDING;
export const lettersIn = (width) => Math.max(1, Math.floor((width - PADDING) / LETTER));

// Widths from the longest text of each column, within bounds (in letters)
// a screen and a page can show.
export function fittedWidths(rows, { min = 4, max = 50 } = {}) {
  const widths = [];
  for (const row of rows) row.forEach((v, c) => { widths[c] = Math.max(widths[c] ?? 0, lengthOf(v)); });
  return Array.from(widths, (w) => widthFor(Math.min(max, Math.max(min, w ?? 0))));
}

// The lines a text takes in a column `width` wide (widthFor), wrapped at
// blanks as a spreadsheet wraps it (a word longer than the column is cut).
export function wrappedLines(text, columnWidth) {
  const width = lettersIn(columnWidth);
  let lines = 0;
  for (const paragraph of String(text ?? '').split('\n')) {
    let used = 0;
    lines++;
    for (const word of paragraph.split(' ')) {
      const length = [...word].length;
      if (used > 0 && used + 1 + length > width) {
        lines++;
        used = 0;
      }
      used += (used > 0 ? 1 : 0) + length;
      while (used > width) {
        lines++;
        used -= width;
      }
    }
  }
  return lines;
}

// A row's height in points for the most lines one of its cells wraps into
// (the spreadsheet keeps a wrapped row at one line otherwise).
const LINE_POINTS = 15;
export const heightFor = (lines) => Math.max(1, lines) * LINE_POINTS;

// Printed across (`landscape`) or down, as many pages tall as it takes but
// one page wide, on A4 with narrow margins, `header` and `footer` on every
// page, `rows` ("5:6") and `columns` ("A:B") repeated on each.
export function printSetup(sheet, { landscape, rows, columns, header, footer }) {
  Object.assign(sheet.pageSetup, {
    paperSize: 9,
    orientation: landscape ? 'landscape' : 'portrait',
    fitToPage: true,
    fitToWidth: 1,
    fitToHeight: 0,
    margins: { left: 0.4, right: 0.4, top: 0.6, bottom: 0.6, header: 0.3, footer: 0.3 },
  });
  if (rows) sheet.pageSetup.printTitlesRow = rows;
  if (columns) sheet.pageSetup.printTitlesColumn = columns;
  if (header) sheet.headerFooter.oddHeader = header;
  if (footer) sheet.headerFooter.oddFooter = footer;
}

// The letter of column `n` (from 1): A, …, Z, AA, …
export function columnLetter(n) {
  let out = '';
  for (let k = n; k > 0; k = Math.floor((k - 1) / 26)) out = String.fromCharCode(65 + ((k - 1) % 26)) + out;
  return out;
}

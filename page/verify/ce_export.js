// The cause-and-effect matrix as an Excel workbook: core gives every row of
// both sheets as texts; the workbook writer (write-excel-file, with fflate
// for the zip) is a script of its own beside the page, fetched and run only
// at the first press. The file is offered as a download, which the
// program's window turns into its save dialog.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { notice, tell } from '../frame/notices.js';
import { toast } from '../frame/toast.js';
import { dlBytes } from '../frame/transfer.js';
import { errorText } from '../frame/error_text.js';
import { fileNameOf, siteName } from '../frame/site_heading.js';
import { loadWriter } from '../services/excel_writer.js';

// Widths in characters, from the longest text of each column, within
// bounds a screen can show.
function fittedColumns(rows, max = 60) {
  const widths = [];
  for (const row of rows) {
    row.forEach((v, c) => {
      const longest = Math.max(...String(v ?? '').split('\n').map((line) => [...line].length));
      widths[c] = Math.max(widths[c] ?? 0, longest);
    });
  }
  return widths.map((w) => ({ width: Math.min(max, Math.max(6, w + 2)) }));
}

const cell = (v) => (v === '' ? null : v);

function workbookSheets(book) {
  const matrix = book.matrix.map((row, r) => row.map((v, c) => {
    const value = cell(v);
    if (value === null) return null;
    return r < 2 || c < 2 ? { value, fontWeight: r === 0 || c === 0 ? 'bold' : undefined, wrap: r === 0 } : { value, wrap: true };
  }));
  const matrixColumns = fittedColumns(book.matrix.map((row, r) => (r === 0 ? row.map((v, c) => (c < 2 ? v : '')) : row)));
  // Effect names sit over narrower columns and wrap.
  book.matrix[0].forEach((name, c) => {
    if (c >= 2) matrixColumns[c].width = Math.max(matrixColumns[c].width, Math.min(24, [...name].length + 2));
  });
  const formulas = book.formulas.map((row, r) => row.map((v) => {
    const value = cell(v);
    return value === null || r > 0 ? value : { value, fontWeight: 'bold' };
  }));
  return [
    { data: matrix, sheet: book.sheets[0], columns: matrixColumns, stickyRowsCount: 2, stickyColumnsCount: 2 },
    { data: formulas, sheet: book.sheets[1], columns: fittedColumns(book.formulas, 80), stickyRowsCount: 1 },
  ];
}

async function workbookBlob() {
  const write = await loadWriter();
  return write(workbookSheets(core.ceWorkbook())).toBlob();
}

// A site's workbook takes a second to make: the button waits, and says so,
// until the file has been offered; a second press meanwhile does nothing.
async function exportCeMatrix() {
  const button = $('btnCeExport');
  if (button.disabled) return;
  button.disabled = true;
  try {
    await exportTo(core.workbookFileName(fileNameOf(siteName())));
  } finally {
    button.disabled = false;
  }
}

async function exportTo(name) {
  toast(core.workbookMaking());
  let blob;
  try {
    blob = await workbookBlob();
  } catch (error) {
    tell(core.workbookNotice('failed', errorText(error)));
    return;
  }
  const saved = await dlBytes(blob, name);
  if (saved.state === 'saved') notice(core.workbookNotice('saved', saved.path));
  else if (saved.state === 'failed') tell(core.workbookNotice('refused', saved.reason));
  else if (saved.state === 'started') notice(core.workbookNotice('offered', name));
}

export function initCeExport() {
  $('btnCeExport').addEventListener('click', exportCeMatrix);
}

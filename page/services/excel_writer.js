// The Excel workbook writer (ExcelJS, with the layouts of our workbooks,
// excel_writer_books.js): a script of its own beside the page, fetched and
// run only when first asked for. A failed load is tried again at the next
// call.
import { core } from '../core.js';
import { EXCEL_WRITER_FILE, EXCEL_WRITER_GLOBAL } from './excel_writer_file.js';
import { onDemandScript } from './on_demand_script.js';

const XLSX_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

export const loadWriter = onDemandScript(EXCEL_WRITER_FILE, EXCEL_WRITER_GLOBAL,
  (loaded) => typeof loaded?.default?.Workbook === 'function' && Boolean(loaded.LAYOUTS),
  (why) => core.workbookWriterFailure(why, EXCEL_WRITER_FILE));

// The workbook `kind` ("ce", "devices") laid out from core's `texts`, as
// the bytes of its .xlsx file.
export async function workbookBlob(kind, texts) {
  const { default: excel, LAYOUTS } = await loadWriter();
  const book = new excel.Workbook();
  LAYOUTS[kind](book, texts);
  return new Blob([await book.xlsx.writeBuffer()], { type: XLSX_TYPE });
}

// The Excel workbook writer (ExcelJS, with the layouts of our workbooks,
// excel_writer_books.js): a script of its own beside the page, fetched and
// run only when first asked for. A failed load is tried again at the next
// call.
import { core } from '../core.js';
import { EXCEL_WRITER_FILE, EXCEL_WRITER_GLOBAL } from './excel_writer_file.js';

const XLSX_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

let writer = null;
function fetchWriter() {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = new URL(EXCEL_WRITER_FILE, document.baseURI).href;
    script.onload = () => {
      const loaded = window[EXCEL_WRITER_GLOBAL];
      if (typeof loaded?.default?.Workbook === 'function' && loaded.LAYOUTS) resolve(loaded);
      else reject(new Error(core.workbookWriterFailure('missing', EXCEL_WRITER_FILE)));
    };
    script.onerror = () => reject(new Error(core.workbookWriterFailure('unloaded', EXCEL_WRITER_FILE)));
    document.head.append(script);
  });
}
export const loadWriter = () => {
  writer ??= fetchWriter().catch((error) => {
    writer = null;
    throw error;
  });
  return writer;
};

// The workbook `kind` ("ce", "devices") laid out from core's `texts`, as
// the bytes of its .xlsx file.
export async function workbookBlob(kind, texts) {
  const { default: excel, LAYOUTS } = await loadWriter();
  const book = new excel.Workbook();
  LAYOUTS[kind](book, texts);
  return new Blob([await book.xlsx.writeBuffer()], { type: XLSX_TYPE });
}

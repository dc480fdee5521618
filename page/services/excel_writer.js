// The Excel workbook writer (write-excel-file, with fflate for the zip): a
// script of its own beside the page, fetched and run only when first asked
// for. A failed load is tried again at the next call.
import { core } from '../core.js';
import { EXCEL_WRITER_FILE, EXCEL_WRITER_GLOBAL } from './excel_writer_file.js';

let writer = null;
function fetchWriter() {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = new URL(EXCEL_WRITER_FILE, document.baseURI).href;
    script.onload = () => {
      const write = window[EXCEL_WRITER_GLOBAL]?.default;
      if (typeof write === 'function') resolve(write);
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


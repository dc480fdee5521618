// The spreadsheet reader (read-excel-file and papaparse): a script of its
// own beside the page, fetched and run only when a schedule is first read.
// A failed load is tried again at the next call.
import { core } from '../core.js';
import { SHEET_READER_FILE, SHEET_READER_GLOBAL } from './sheet_reader_file.js';

let reader = null;
function fetchReader() {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = new URL(SHEET_READER_FILE, document.baseURI).href;
    script.onload = () => {
      const read = window[SHEET_READER_GLOBAL];
      if (typeof read?.readWorkbook === 'function' && typeof read?.readCsv === 'function') resolve(read);
      else reject(new Error(core.sheetReaderFailure('missing', SHEET_READER_FILE)));
    };
    script.onerror = () => reject(new Error(core.sheetReaderFailure('unloaded', SHEET_READER_FILE)));
    document.head.append(script);
  });
}
export const loadReader = () => {
  reader ??= fetchReader().catch((error) => {
    reader = null;
    throw error;
  });
  return reader;
};

// The spreadsheet reader (read-excel-file and papaparse): a script of its
// own beside the page, fetched and run only when a schedule is first read.
// A failed load is tried again at the next call.
import { core } from '../core.js';
import { SHEET_READER_FILE, SHEET_READER_GLOBAL } from './sheet_reader_file.js';
import { onDemandScript } from './on_demand_script.js';

export const loadReader = onDemandScript(SHEET_READER_FILE, SHEET_READER_GLOBAL,
  (read) => typeof read?.readWorkbook === 'function' && typeof read?.readCsv === 'function',
  (why) => core.sheetReaderFailure(why, SHEET_READER_FILE));

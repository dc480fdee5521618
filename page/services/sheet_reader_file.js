// Where the spreadsheet reader is found: a plain script beside the page
// (built with it, packed into the program with it) that sets one global.
export const SHEET_READER_FILE = 'sheet-reader.js';
export const SHEET_READER_GLOBAL = '__vostrelSheetReader';

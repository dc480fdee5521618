// Where the Excel workbook writer is found: a plain script beside the page
// (built with it, packed into the program with it) that sets one global.
export const EXCEL_WRITER_FILE = 'excel-writer.js';
export const EXCEL_WRITER_GLOBAL = '__vostrelExcelWriter';

// The spreadsheet reader's own script (bundled apart from the page): the
// cells of a workbook (read-excel-file) and of a CSV's text (papaparse),
// handed on as the libraries read them; the core decides everything else.
import readXlsxFile from 'read-excel-file/universal';
import Papa from 'papaparse';

// [{ sheet: name, data: [[cell, …], …] }, …] in the workbook's order; a
// cell is a text, a number, a truth value, a date or null.
export const readWorkbook = (bytes) => readXlsxFile(bytes);

// The rows of a CSV, each a list of texts: quotes as RFC 4180 has them, the
// separator found among ";", "," and tab.
export function readCsv(text) {
  const read = Papa.parse(text, { delimitersToGuess: [';', ',', '\t'], skipEmptyLines: false, header: false });
  return read.data;
}

// The cause-and-effect matrix as an Excel workbook that prints and reads:
// core gives every sheet's texts (the title block, the matrix, the
// formulas, the legend, every page's head and foot) as the list and the
// site stand at the press; the writer, loaded then, lays them out
// (services/excel_writer_books.js).
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { fileNameOf, siteName, today } from '../frame/site_heading.js';
import { localNow } from '../services/clock.js';
import { offerWorkbook } from '../services/excel_writer_offer.js';

function exportCeMatrix() {
  const texts = core.ceWorkbook(siteName(), core.revisionLine(localNow()), today());
  return offerWorkbook($('btnCeExport'), core.workbookFileName(fileNameOf(siteName())), 'ce', texts,
    (kind, detail) => core.workbookNotice(kind, detail));
}

export function initCeExport() {
  $('btnCeExport').addEventListener('click', exportCeMatrix);
}

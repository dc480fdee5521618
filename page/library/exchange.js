// The device list file: the library offered as a download, and a chosen
// file's records appended to it; and the library as an Excel workbook.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { toast } from '../frame/toast.js';
import { notice } from '../frame/notices.js';
import { download } from '../services/download.js';
import { RELEASE_AFTER_MS } from '../frame/transfer.js';
import { after } from '../services/timers.js';
import { onFileChosen, readBytes } from '../services/files.js';
import { applyOutcome } from '../state/index.js';
import { fileNameOf, siteName } from '../frame/site_heading.js';
import { offerWorkbook } from '../services/excel_writer_offer.js';

function exportDevices() {
  const file = core.exportDevices();
  if (file.toast) {
    toast(file.toast);
    return;
  }
  after(RELEASE_AFTER_MS, download(file.text, 'application/json', file.name).release);
}

// The library as one sheet of texts, as core gives it (the writer lays it
// out, services/excel_writer_books.js); an empty one is only told.
function exportDeviceSheet() {
  const made = core.deviceSheet();
  if (made.toast) {
    toast(made.toast);
    return;
  }
  return offerWorkbook($('btnExportSheet'), core.deviceSheetFileName(fileNameOf(siteName())),
    'devices', made, (kind, detail) => core.deviceSheetNotice(kind, detail));
}

// Core reads the bytes as the web view reads a UTF-8 file.
export async function importDevices(file) {
  let bytes;
  try {
    bytes = await readBytes(file);
  } catch {
    return; // a file the web view cannot read changes nothing
  }
  applyOutcome(core.importDevices(bytes), { keep: true });
}

export function initExchange() {
  $('btnExport').addEventListener('click', exportDevices);
  $('btnImport').addEventListener('click', () => $('fileImport').click());
  $('btnExportSheet').addEventListener('click', exportDeviceSheet);
  onFileChosen($('fileImport'), importDevices);
}

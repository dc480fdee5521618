// The device list file: the library offered as a download, and a chosen
// file's records appended to it.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { toast } from '../frame/toast.js';
import { download } from '../services/download.js';
import { onFileChosen, readBytes } from '../services/files.js';
import { applyOutcome } from '../state/index.js';

// The temporary handle on the file's text is released a second after the
// download has started.
const RELEASE_AFTER_MS = 1000;

export function exportDevices() {
  const file = core.exportDevices();
  if (file.toast) {
    toast(file.toast);
    return;
  }
  download(file.text, 'application/json', file.name, RELEASE_AFTER_MS);
}

// Core reads the bytes as the web view reads a UTF-8 file.
export async function importDevices(file) {
  let bytes;
  try {
    bytes = await readBytes(file);
  } catch {
    return; // a file the web view cannot read changes nothing
  }
  applyOutcome(core.importDevices(bytes));
}

export function initExchange() {
  $('btnExport').addEventListener('click', exportDevices);
  $('btnImport').addEventListener('click', () => $('fileImport').click());
  onFileChosen($('fileImport'), importDevices);
}

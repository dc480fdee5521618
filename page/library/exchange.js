// The device list file: the library offered as a download, and a chosen
// file's records appended to it.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { toast } from '../frame/toast.js';
import { notice } from '../frame/notices.js';
import { download } from '../services/download.js';
import { RELEASE_AFTER_MS } from '../frame/transfer.js';
import { after } from '../services/timers.js';
import { onFileChosen, readBytes } from '../services/files.js';
import { applyOutcome } from '../state/index.js';

function exportDevices() {
  const file = core.exportDevices();
  if (file.toast) {
    toast(file.toast);
    return;
  }
  after(RELEASE_AFTER_MS, download(file.text, 'application/json', file.name).release);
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
  onFileChosen($('fileImport'), importDevices);
}

// A file dropped on the window, or given to the program to open, is taken
// by what it holds (core decides): a site file is opened, a panel's
// configuration imported, a ControlConfig database read, a JSON list of
// devices imported, a spreadsheet (by its name: .xlsx, .csv) read as a
// device schedule; anything else is refused. A drop never makes the page
// leave itself. What takes each kind is handed in by the page's entry:
// `takers` { settleUnsaved, takeSite, importCfg, readDbFile, importDevices,
// importSheet }.
import { core } from '../core.js';
import { tell } from '../frame/notices.js';
import { readBytes } from '../services/files.js';
import { onShellEvent } from '../services/site_files.js';
import { givenFiles, inProgram, postDrop, programWebView } from '../services/shell.js';

let takers = null;

// `file`: a File (or anything with name, size, arrayBuffer() and text());
// `path` and `stamp`: where the program was given it, if it was, and what
// the shell saw of it then.
async function takeFile(file, path = '', stamp = '') {
  // The window's shell reads no larger file (it tells the page so itself).
  if (file.size > core.fileSizeLimit()) {
    tell(core.tooLargeFileMessage(file.name));
    return;
  }
  let bytes;
  try {
    bytes = await readBytes(file);
  } catch (error) {
    tell(core.fileNotReadMessage(file.name, String(error?.message ?? error)));
    return;
  }
  switch (core.droppedKind(bytes, file.name)) {
    case 'site': {
      // Refused before the question whether to save what is open.
      const refusal = core.siteBytesRefusal(bytes, file.name);
      if (refusal) tell(refusal);
      else if (await takers.settleUnsaved()) takers.takeSite(new TextDecoder().decode(bytes), { path, fileName: file.name, stamp });
      return;
    }
    case 'panelConfig':
      await takers.importCfg(file);
      return;
    case 'database':
      await takers.readDbFile(file);
      return;
    case 'deviceList':
      await takers.importDevices(file);
      return;
    case 'sheet':
      await takers.importSheet(file);
      return;
    default:
      tell(core.strangerFileMessage());
  }
}

// In the program's window on Linux a dragged file comes as its address
// alone, and the shell hands the page its content (an 'open' event).
const carriesFiles = (e) => {
  const types = Array.from(e.dataTransfer?.types ?? []);
  return types.includes('Files') || (inProgram() && types.includes('text/uri-list'));
};

function fromBase64(text) {
  const raw = atob(text);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

// While the page takes a dropped file, for whoever drives the page.
async function taking(file) {
  const root = document.documentElement;
  root.dataset.taking = 'drop';
  try {
    await takeFile(file);
  } finally {
    delete root.dataset.taking;
  }
}

export function initDrop(given) {
  takers = given;
  const root = document.documentElement;
  let depth = 0;
  document.addEventListener('dragenter', (e) => {
    if (!carriesFiles(e)) return;
    depth += 1;
    root.dataset.drop = 'over';
  });
  document.addEventListener('dragleave', (e) => {
    if (!carriesFiles(e)) return;
    depth = Math.max(0, depth - 1);
    if (depth === 0) delete root.dataset.drop;
  });
  document.addEventListener('dragover', (e) => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', (e) => {
    depth = 0;
    delete root.dataset.drop;
    if (!carriesFiles(e)) return;
    e.preventDefault();
    const file = e.dataTransfer.files[0];
    if (!file) return;
    // In the Windows program the file goes to the program, which hands it
    // back with its path; a web view that would not carry it gives the
    // content without its path.
    const webview = programWebView();
    if (!webview || !postDrop(webview, file)) taking(file);
  });
  // A file given to the program from outside (its command line, or a second
  // start while it runs).
  onShellEvent(takeGiven);
  givenFiles().then(async (files) => {
    for (const e of files) await takeGiven(e);
  }, () => {});
}

async function takeGiven(e) {
  if (e.event !== 'open') return;
  const name = String(e.name ?? '');
  if (typeof e.data !== 'string') {
    tell(core.fileNotReadMessage(String(e.path), String(e.error ?? '')));
    return;
  }
  await takeFile(new File([fromBase64(e.data)], name), String(e.path ?? ''), String(e.stamp ?? ''));
}

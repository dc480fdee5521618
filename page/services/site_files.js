// Site files where the page is. In the program's window the shell shows the
// system's dialogs and writes the file itself (through a temporary file and
// a rename); in a browser, the save picker where it has one, otherwise a
// download, and the page's file chooser to open one.
import { writeFileBytes } from './folders.js';
import { download } from './download.js';
import { after } from './timers.js';

const native = () => window.__VOSTREL__;
let dialogs = false;

// Asks the shell once whether it shows the dialogs itself.
export async function initSiteFiles() {
  try {
    dialogs = Boolean(native()) && (await native().invoke('site.dialogs')) === true;
  } catch {
    dialogs = false;
  }
}

export const hasNativeDialogs = () => dialogs;

export const invoke = (cmd, args) => native().invoke(cmd, args);

// The shell's save dialog and write: { path, stamp } or null when cancelled.
// `stamp` tells the file as it was written or read (its size, time and
// content), for the next save to see whether another program changed it.
export const saveAsNative = (suggested, text) => invoke('site.save_as', { suggested, text });
// { path, stamp }; or { path, changed: true } and nothing written when the
// file is no longer as `expect` (a stamp) says; no stamp writes it anyway.
export const saveNative = (path, text, expect = '') => invoke('site.save', { path, text, expect });
// { path, text, stamp } or null when cancelled. The shell reads only the
// files the user named to it (its dialogs, the command line, a drop) and,
// through them, the recent ones.
export const openNative = () => invoke('site.open', {});
export const readNative = (path) => invoke('site.read', { path });
export const existNative = (paths) => invoke('site.exists', { paths });

export const hasSavePicker = () => typeof window.showSaveFilePicker === 'function';

// A file handle from the browser's save picker, or null when cancelled.
export async function pickSaveHandle(suggestedName) {
  try {
    return await window.showSaveFilePicker({
      suggestedName,
      types: [{ description: 'Файл объекта', accept: { 'application/json': ['.vostrel'] } }],
    });
  } catch (error) {
    if (error?.name === 'AbortError') return null;
    throw error;
  }
}

export const writeHandle = (handle, text) => writeFileBytes(handle, new TextEncoder().encode(text));

// What a browser's file is now, to be compared with what was read or
// written through its handle: { size, lastModified, text }.
export async function seenThrough(handle, text = null) {
  const file = await handle.getFile();
  return { size: file.size, lastModified: file.lastModified, text: text ?? (await file.text()) };
}

// Offers the text as a download under `name`.
export function downloadText(text, name) {
  after(60000, download(text, 'application/json', name).release);
}

// The events the shell sends the page: { event: 'close' } when the window's
// close waits for the page's question, { event: 'open', name, path, data }
// for a file given to the program (data: its bytes in base64; stamp: as the
// shell's reads give it).
export function onShellEvent(handler) {
  document.addEventListener('vostrel:shell', (e) => handler(e.detail));
}

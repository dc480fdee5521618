// Files in and out: choosing one file, and offering bytes as a download.
import { chooseFile } from '../services/files.js';
import { download } from '../services/download.js';

// Resolves to the chosen File, or null when the chooser was cancelled; the
// caller then ends quietly. `accept`: ".cfg", ".json", ".db,.sqlite,…".
export function pickFile(accept) {
  return chooseFile(accept);
}

// The temporary address stays valid long enough for the web view to take
// the data before it is released. The real window starts a download only
// once the page is free again (after a message box the page shows next,
// however long the user reads it), so the wait is generous: a minute.
export const RELEASE_AFTER_MS = 60000;

// Offers `bytes` (a Uint8Array, ArrayBuffer, Blob or text) as a file saved
// under `name`. Nothing is reported back.
export function dlBytes(bytes, name) {
  download(bytes, 'application/octet-stream', name, RELEASE_AFTER_MS);
}

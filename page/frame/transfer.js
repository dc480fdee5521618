// Files in and out: choosing one file, and offering bytes as a download.
import { chooseFile } from '../services/files.js';
import { download, downloadEnd } from '../services/download.js';
import { after } from '../services/timers.js';

// Resolves to the chosen File, or null when the chooser was cancelled; the
// caller then ends quietly. `accept`: ".cfg", ".json", ".db,.sqlite,…".
export function pickFile(accept) {
  return chooseFile(accept);
}

// In a browser, which tells nothing of a download's end, the temporary
// address stays valid a minute, long enough for the browser to take the
// data, and the next download waits a moment: a second download that
// starts at once may replace the first.
export const RELEASE_AFTER_MS = 60000;
const NEXT_DOWNLOAD_MS = 400;

// Offers `bytes` (a Uint8Array, ArrayBuffer, Blob or text) as a file saved
// under `name`. Resolves once it is known how the download ended: in the
// program's window, once the user has saved it ({ state: 'saved', path }),
// cancelled it ({ state: 'cancelled' }) or it failed ({ state: 'failed',
// reason }); in a browser, a moment after it started ({ state: 'started' }).
export async function dlBytes(bytes, name) {
  const { url, release } = download(bytes, 'application/octet-stream', name);
  const ended = downloadEnd(url);
  if (ended) {
    const report = await ended;
    release();
    return report;
  }
  after(RELEASE_AFTER_MS, release);
  await new Promise((resolve) => after(NEXT_DOWNLOAD_MS, resolve));
  return { state: 'started' };
}

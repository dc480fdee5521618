// Writing the changed lists to the store once the change is on screen: a
// change redraws at once and the store is written right after that frame is
// painted (a site's list takes the web view tens of milliseconds to store),
// several changes of one moment are written once, and leaving the page
// writes whatever waits. In the program the working copy then goes to the
// shell as one file. A refused write is told in a message box, once for the
// change.
import { core } from '../core.js';
import { writeWorkingCopy } from '../services/store.js';
import { reportRefusals } from './report.js';

let scheduled = false;

function writeFile() {
  const file = core.workingCopyFile();
  if (file === null) return;
  const generation = core.unitGeneration();
  writeWorkingCopy(file).then(
    () => core.workingCopyWritten(generation),
    (error) => reportRefusals([core.workingCopyRefused(generation, String(error?.message ?? error))]),
  );
}

function flushNow() {
  scheduled = false;
  reportRefusals(core.flushStore());
  writeFile();
}

export function scheduleFlush() {
  if (scheduled) return;
  scheduled = true;
  // The frame's callbacks run before it is painted; a task queued from
  // there runs after.
  requestAnimationFrame(() => setTimeout(flushNow, 0));
  // A page in the background gets no frames: the task alone writes there.
  if (document.hidden) setTimeout(flushNow, 0);
}

export function initFlush() {
  const leaving = () => { if (core.storeUnflushed()) flushNow(); };
  window.addEventListener('pagehide', leaving);
  window.addEventListener('beforeunload', leaving);
  document.addEventListener('visibilitychange', () => { if (document.hidden) leaving(); });
}

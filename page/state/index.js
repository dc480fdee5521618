// The working state in the page: loaded at start-up from the working copy
// (the shell's file in the program, the web view's store in a browser);
// every change is one core call whose outcome `applyOutcome` carries out.
import { core } from '../core.js';
import { coreStore } from './store_adapter.js';
import { tell } from '../frame/notices.js';
import { initUndo } from './undo.js';
import { initFlush, scheduleFlush } from './flush.js';

export { subscribe } from './views.js';
export { applyOutcome, afterChange } from './apply.js';

// `copy`: what the shell read of its working-copy file (services/store.js),
// null in a browser. A stored list that could not be read has been kept
// aside by core, and a copy not stored whole is told; both before the page
// draws the lists.
export function load(copy) {
  if (copy) core.useWorkingCopyFile(copy.text, copy.error, copy.kept, coreStore);
  else core.useStore(coreStore);
  const notice = core.load();
  if (notice) tell(notice);
  // Lists taken over from the web view's store go to the file, and a copy
  // not stored whole is stored again as what it now is.
  if (copy || core.storeUnflushed()) scheduleFlush();
}

// The site is stored by core with the lists, as one unit: after a change of
// it, the next flush writes it.
export function storeSite() {
  if (core.storeUnflushed()) scheduleFlush();
}

export function initState() {
  initUndo();
  initFlush();
}

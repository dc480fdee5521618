// The working state in the page: loaded at start-up from the web view's
// store; every change is one core call whose outcome `applyOutcome` carries
// out.
import { core } from '../core.js';
import { coreStore } from './store_adapter.js';
import { tell } from '../frame/notices.js';
import { initUndo, undo } from './undo.js';
import { initFlush, flushNow } from './flush.js';

export { registerView, redraw } from './views.js';
export { applyOutcome, afterChange } from './apply.js';
export { undo, flushNow };

// A stored list that could not be read has been kept aside by core; what it
// says about that is shown before the page draws the lists.
export function load() {
  core.useStore(coreStore);
  const notice = core.load();
  if (notice) tell(notice);
}

export function initState() {
  initUndo();
  initFlush();
}

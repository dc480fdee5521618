// The working state in the page: loaded at start-up from the web view's
// store; every change is one core call whose outcome `applyOutcome` carries
// out.
import { core } from '../core.js';
import { coreStore } from './store_adapter.js';
import { initUndo, undo } from './undo.js';

export { registerView, redraw } from './views.js';
export { reportRefusals } from './report.js';
export { applyOutcome } from './apply.js';
export { undo };

export function load() {
  core.useStore(coreStore);
  core.load();
}

export function initState() {
  initUndo();
}

// The working state in the page: loaded at start-up from the web view's
// store, and reachable by name (`devices`, `formulas`, `seq` read the core's
// lists as they are now).
import { core } from '../core.js';
import { coreStore } from './store_adapter.js';
import { initUndo, undo } from './undo.js';

export { registerView, redraw } from './views.js';
export { reportRefusals } from './report.js';
export { undo };

export function load() {
  core.useStore(coreStore);
  core.load();
}

export function initState() {
  initUndo();
  for (const name of ['devices', 'formulas', 'seq']) {
    Object.defineProperty(window, name, { get: () => core[name](), configurable: true });
  }
  Object.assign(window, {
    load, undo, newId: core.newId, snapshot: core.snapshot,
    saveDev: core.saveDev, saveForm: core.saveForm,
  });
}

// The one place where the page carries out what core says after a change:
// the views to redraw, the notice, then the store written after the frame.
import { toast } from '../frame/toast.js';
import { notice } from '../frame/notices.js';
import { scheduleFlush } from './flush.js';
import { redraw } from './views.js';

// `outcome`: { changed, redraw: [view names], toast }.
// `keep`: the notice reports an import, a read or a comparison, and stays
// in the notices panel.
export function applyOutcome(outcome, { keep = false } = {}) {
  redraw(...outcome.redraw);
  if (outcome.toast) (keep ? notice : toast)(outcome.toast);
  if (outcome.changed) {
    scheduleFlush();
    for (const listener of changeListeners) listener();
  }
  return outcome;
}

// Called after every change of the lists (the site's unsaved mark follows them).
const changeListeners = [];
export function afterChange(listener) {
  changeListeners.push(listener);
}

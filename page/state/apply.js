// The one place where the page carries out what core says after a change:
// the views subscribed to what changed, the notice, then the store written
// after the frame.
import { toast } from '../frame/toast.js';
import { notice } from '../frame/notices.js';
import { scheduleFlush } from './flush.js';
import { publish } from './views.js';

// `outcome`: { changed, topics: [what changed], toast }, and what the
// operation adds.
// `keep`: the notice reports an import, a read or a comparison, and stays
// in the notices panel.
export function applyOutcome(outcome, { keep = false } = {}) {
  publish(outcome.topics, outcome);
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

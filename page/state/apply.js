// The one place where the page carries out what core says after a change:
// refused store writes in a message box (the change stays in memory), the
// views to redraw, then the notice.
import { toast } from '../frame/toast.js';
import { notice } from '../frame/notices.js';
import { reportRefusals } from './report.js';
import { redraw } from './views.js';

// `outcome`: { changed, redraw: [view names], toast, refusals: [messages] }.
// `keep`: the notice reports an import, a read or a comparison, and stays
// in the notices panel.
export function applyOutcome(outcome, { keep = false } = {}) {
  reportRefusals(outcome.refusals);
  redraw(...outcome.redraw);
  if (outcome.toast) (keep ? notice : toast)(outcome.toast);
  return outcome;
}

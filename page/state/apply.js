// The one place where the page carries out what core says after a change:
// refused store writes in a message box (the change stays in memory), the
// views to redraw, then the notice.
import { toast } from '../frame/toast.js';
import { reportRefusals } from './report.js';
import { redraw } from './views.js';

// `outcome`: { changed, redraw: [view names], toast, refusals: [messages] }.
export function applyOutcome(outcome) {
  reportRefusals(outcome.refusals);
  redraw(...outcome.redraw);
  if (outcome.toast) toast(outcome.toast);
  return outcome;
}

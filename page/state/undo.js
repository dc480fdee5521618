// The header's undo button.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { toast } from '../frame/toast.js';
import { reportRefusals } from './report.js';
import { redraw } from './views.js';

export function undo() {
  const result = core.undo();
  if (result.restored) {
    reportRefusals(result.refusals);
    redraw('renderDevices', 'refreshSelects', 'renderFormulas', 'update');
  }
  toast(result.toast);
}

export function initUndo() {
  $('btnUndo').addEventListener('click', undo);
}

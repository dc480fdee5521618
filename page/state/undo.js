// The header's undo button.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { applyOutcome } from './apply.js';

export function undo() {
  applyOutcome(core.undo());
}

export function initUndo() {
  $('btnUndo').addEventListener('click', undo);
}

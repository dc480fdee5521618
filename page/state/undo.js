// The header's undo and redo buttons.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { applyOutcome } from './apply.js';

function undo() {
  applyOutcome(core.undo());
}

function redo() {
  applyOutcome(core.redo());
}

export function initUndo() {
  $('btnUndo').addEventListener('click', undo);
  $('btnRedo').addEventListener('click', redo);
}

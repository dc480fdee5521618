// The formula list card: the list with its count and check line, each
// formula's edit, copy and delete, copying and clearing the whole list.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html, onListAction } from '../frame/list_dom.js';
import { drawWindowed, itemIndex } from '../frame/window_list.js';
import { toast } from '../frame/toast.js';
import { copyText } from '../frame/copy.js';
import { setStatus } from '../frame/status.js';
import { askYesNo } from '../services/dialogs.js';
import { applyOutcome, registerView } from '../state/index.js';
import { setRows, update } from './editor.js';

// The texts as last drawn, the positions of those core finds malformed, and
// the words of their mark. An item's buttons address it by its position in
// the list, read when it is clicked, so an item's markup holds its text (and
// mark) alone and a change redraws only the drawn items it touched.
let drawn = [];
let malformed = new Set();
let malformedNote = '';

const buttons = html`<span class="fbtns"><button class="ghost small" data-act="edit" title="Редактировать">✎</button> <button class="ghost small" data-act="copy">📋</button> <button class="rm small" data-act="del">✕</button></span>`;
const itemHTML = (f, bad) => (bad
  ? html`<li class="bad" title="${malformedNote}"><span class="fbody"><span class="ftext">${f}</span><span class="fnote">${malformedNote}</span></span>${buttons}</li>`
  : html`<li><span class="ftext">${f}</span>${buttons}</li>`);

export function listIssues() {
  const check = core.listIssues();
  setStatus('listIssues', check.text, check.kind);
}

export function renderFormulas() {
  const view = core.formulaList();
  drawn = view.items;
  malformed = new Set(view.malformed);
  malformedNote = view.malformedNote;
  $('listCount').textContent = String(view.count);
  drawWindowed($('list'), drawn.length, (start, end) => drawn.slice(start, end).map((f, k) => itemHTML(f, malformed.has(start + k))));
  listIssues();
}

// `keep`: the merge takes in what a comparison found, and its notice stays.
export function addFormulas(list, { keep = false } = {}) {
  applyOutcome(core.addFormulas(list), { keep });
}

export function editFormula(i) {
  const result = applyOutcome(core.editFormula(i));
  if (!result.rows) return;
  setRows(result.rows);
  update();
  $('outBox').scrollIntoView({ behavior: 'smooth', block: 'center' });
}

export function copyAll() {
  const all = core.copyAll();
  if (all.toast) toast(all.toast);
  else copyText(all.text);
}

function clearList() {
  if (drawn.length === 0) return;
  if (askYesNo('Очистить список формул?')) applyOutcome(core.clearFormulas());
}

export function initFormulaList() {
  registerView('renderFormulas', renderFormulas);
  onListAction($('list'), (act, data, button) => {
    const i = itemIndex($('list'), button.closest('li'));
    if (i < 0) return;
    if (act === 'edit') editFormula(i);
    else if (act === 'copy') copyText(drawn[i]);
    else if (act === 'del') applyOutcome(core.deleteFormula(i));
  });
  $('btnCopyAll').addEventListener('click', copyAll);
  $('btnClearList').addEventListener('click', clearList);
}

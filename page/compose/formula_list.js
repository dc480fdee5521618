// The formula list card: the list with its count and check line, each
// formula's edit, copy and delete, copying and clearing the whole list.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html, onListAction } from '../frame/list_dom.js';
import { drawWindowed, itemIndex, revealItem } from '../frame/window_list.js';
import { toast } from '../frame/toast.js';
import { copyText } from '../frame/copy.js';
import { setStatus } from '../frame/status.js';
import { askYesNo } from '../services/dialogs.js';
import { applyOutcome, subscribe } from '../state/index.js';
import { handle } from '../state/requests.js';

// The list as last drawn: its length and marks, `dup` (a later copy),
// `conflict` (switches one device on and off), `bad` (malformed), each a set
// of positions. The items' texts and readings are fetched for those on
// screen only. An item's buttons address it by its position in the list,
// read when it is clicked, so an item's markup holds its text, reading and
// marks alone and a change redraws only the drawn items it touched.
let count = 0;
let marks = { dup: new Set(), conflict: new Set(), bad: new Set() };
let marked = []; // every marked position, ascending
let malformedNote = '';
let lastFound = -1;

const buttons = html`<span class="fbtns"><button class="ghost small" data-act="edit" title="Редактировать">✎</button> <button class="ghost small" data-act="copy">📋</button> <button class="rm small" data-act="del">✕</button></span>`;

function itemHTML(f, i, reading) {
  const classes = ['dup', 'conflict', 'bad'].filter((m) => marks[m].has(i)).join(' ');
  const title = marks.bad.has(i) ? malformedNote : '';
  return html`<li class="${classes}" title="${title}"><span class="fbody"><span class="ftext">${f}</span><span class="reading">${reading}</span></span>${buttons}</li>`;
}

function listIssues() {
  const check = core.listIssues();
  setStatus('listIssues', check.text, check.kind);
}

export function renderFormulas() {
  const view = core.formulaList();
  count = view.count;
  marks = { dup: new Set(view.dup), conflict: new Set(view.conflict), bad: new Set(view.bad) };
  marked = [...new Set([...view.dup, ...view.conflict, ...view.bad])].sort((a, b) => a - b);
  malformedNote = view.malformedNote;
  $('listCount').textContent = String(count);
  drawWindowed($('list'), count, (start, end) => {
    const { texts, readings } = core.formulaItems(start, end);
    return texts.map((f, k) => itemHTML(f, start + k, readings[k]));
  });
  listIssues();
}

// A click on the check line brings the next marked item into view, after
// the one last brought, round to the first.
function showNextMarked() {
  if (marked.length === 0) return;
  const next = marked.find((i) => i > lastFound) ?? marked[0];
  lastFound = next;
  const item = revealItem($('list'), next);
  if (!item) return;
  for (const old of $('list').querySelectorAll('li.found')) old.classList.remove('found');
  item.classList.add('found');
}

// Brings the formula at `index` into view, marked.
function revealFormula(index) {
  const item = revealItem($('list'), index);
  if (!item) return;
  for (const old of $('list').querySelectorAll('li.found')) old.classList.remove('found');
  item.classList.add('found');
}

// The formula goes to the editor, which takes its rows from the outcome.
function editFormula(i) {
  applyOutcome(core.editFormula(i));
}

function copyAll() {
  const all = core.copyAll();
  if (all.toast) toast(all.toast);
  else copyText(all.text);
}

function clearList() {
  if (count === 0) return;
  if (askYesNo(core.clearFormulasQuestion())) applyOutcome(core.clearFormulas());
}

export function initFormulaList() {
  // Each formula's reading names the library's devices: a renamed or deleted
  // device never stays in the words under a formula.
  subscribe(['devices', 'formulas'], renderFormulas);
  handle('revealFormula', revealFormula);
  onListAction($('list'), (act, data, button) => {
    const i = itemIndex($('list'), button.closest('li'));
    if (i < 0) return;
    if (act === 'edit') editFormula(i);
    else if (act === 'copy') copyText(core.formulaItems(i, i + 1).texts[0]);
    else if (act === 'del') applyOutcome(core.deleteFormula(i));
  });
  $('btnCopyAll').addEventListener('click', copyAll);
  $('listIssues').addEventListener('click', showNextMarked);
  $('btnClearList').addEventListener('click', clearList);
}

// The trigger and action editor: rows that pick devices, and the formula card
// that shows what they compose. The rows hold their state in their controls;
// core computes the formula, its status, warnings and breakdown from them.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html, setListMarkup, changedRun } from '../frame/list_dom.js';
import { toast } from '../frame/toast.js';
import { copyText } from '../frame/copy.js';
import { setStatus } from '../frame/status.js';
import { applyOutcome, subscribe } from '../state/index.js';

function rowHTML(isAction) {
  return html`<div class="f op"><label>Оператор</label><select class="opsel" aria-label="Оператор"><option value="+">+ ИЛИ</option><option value="x">x И</option></select></div>`
    + html`<div class="f grow"><label>Устройство</label><div class="picker"><input type="text" class="devFilter" placeholder="фильтр: имя / код / зона" autocomplete="off"><select class="dev" aria-label="Устройство"></select></div></div>`
    + (isAction
      ? html`<div class="f act"><label>Действие</label><select class="zz" aria-label="Действие"><option value="01">01 активировать</option><option value="00">00 деактивировать</option></select></div>`
        + html`<div class="f del"><label>Задержка, сек</label><input type="number" class="del" aria-label="Задержка, сек" min="0" max="${core.delayLimit()}" value="0" list="delays"></div>`
      : '')
    + html`<button class="rm small btnRm" data-act="rm">✕</button>`;
}

// The entries of every row's device list as core gives them for one state
// version, with a ready-made set of options to clone for a new row.
let options = { version: -1, entries: [], keys: [], made: null };

function optionEntries() {
  const version = core.devicesVersion();
  if (options.version !== version) {
    const entries = core.deviceOptions();
    options = { version, entries, keys: entries.map((o) => `${o.value}\u0000${o.text}`), made: null };
  }
  return options;
}

function madeOptions() {
  const o = optionEntries();
  if (!o.made) {
    o.made = document.createDocumentFragment();
    for (const e of o.entries) o.made.append(new Option(e.text, e.value));
  }
  return o.made;
}

// Brings a device list to the present entries. A list that already shows
// most of them keeps its leading and trailing options and changes only the
// run between them, so a change of one device does not rebuild thousands of
// entries in every row.
function syncOptions(select) {
  const { entries, keys } = optionEntries();
  const shown = select._keys;
  if (!shown) {
    select.replaceChildren(madeOptions().cloneNode(true));
    select._keys = keys;
    return;
  }
  const { start, endPrev: endShown, endNext: endKeys } = changedRun(shown, keys);
  for (let i = endShown - 1; i >= start; i--) select.options[i].remove();
  const added = document.createDocumentFragment();
  for (let i = start; i < endKeys; i++) added.append(new Option(entries[i].text, entries[i].value));
  select.insertBefore(added, select.options[start] ?? null);
  select._keys = keys;
}

// A device list not yet opened holds the empty entry and the chosen one
// alone: thousands of entries in every row cost the web view more to lay out
// than the rest of the page. The whole list is put in when the user comes to
// it (a press of the mouse, a touch, a key, the focus), before the web view
// opens it or moves its choice.
function chosenOnly(select, selectedId) {
  select.replaceChildren(...core.deviceOptionsOf(selectedId ? [selectedId] : []).map((e) => new Option(e.text, e.value)));
  select._keys = undefined;
}

function fillDeviceList(e) {
  const select = e.target;
  if (!isDeviceList(select) || select._keys || select._filter) return;
  for (const other of document.querySelectorAll('#triggers select.dev, #actions select.dev')) {
    if (other !== select) releaseDeviceList(other);
  }
  const value = select.value;
  syncOptions(select);
  choose(select, value);
}

const isDeviceList = (el) => el instanceof HTMLSelectElement && el.classList.contains('dev');

// A whole list the user has left goes back to its chosen entry alone: every
// style change of the page (the theme, the font size) would otherwise
// restyle its thousands of entries. One the user is still in (choosing with
// the arrow keys) keeps them.
function releaseDeviceList(select) {
  if (!select._keys || document.activeElement === select) return;
  const value = select.value;
  chosenOnly(select, value);
  choose(select, value);
}

// The row's filter: its list narrowed to the devices whose name, code, zone
// or type label holds the text (the same folding as the library's search),
// with the empty entry first and the chosen device kept chosen. Without a
// text the list is whole again. The devices found stay on the list
// (`_found`) for Enter. A text that finds more than FILTER_SHOWN devices
// lists the first of them and says how many more it found: a few letters
// are there to find a device, and a list of thousands helps no one.
const FILTER_SHOWN = 200;

function filterDevices(select, q, selectedId) {
  const text = q.trim();
  select._filter = text;
  select._found = [];
  if (!text) {
    select._keys = undefined;
    devOptions(select, selectedId);
    return;
  }
  const found = core.findDeviceIds(text);
  select._found = found;
  const shown = found.slice(0, FILTER_SHOWN);
  if (selectedId) shown.push(selectedId);
  const options = core.deviceOptionsOf(shown).map((e) => new Option(e.text, e.value));
  const more = found.length - FILTER_SHOWN;
  if (more > 0) {
    const note = new Option(core.moreFoundNote(more), '');
    note.disabled = true;
    options.push(note);
  }
  select.replaceChildren(...options);
  select._keys = undefined;
  choose(select, selectedId);
}

function onFilter(input) {
  const select = input.closest('.row').querySelector('select.dev');
  filterDevices(select, input.value, select.value);
}

// Enter in a filter that leaves one device chooses it.
function onFilterKey(e) {
  const input = e.target;
  if (e.key !== 'Enter' || !(input instanceof HTMLInputElement) || !input.classList.contains('devFilter')) return;
  const select = input.closest('.row').querySelector('select.dev');
  const found = select._found ?? [];
  if (found.length !== 1) return;
  e.preventDefault();
  choose(select, found[0]);
  update();
}

// Chooses `id`, or the empty entry when the list has no such device.
function choose(select, id) {
  select.value = id ?? '';
  if (select.selectedIndex < 0) select.selectedIndex = 0;
}

// `devOptions`: fills one device list and chooses `selectedId`, or the empty
// entry when no device has that identifier.
function devOptions(select, selectedId) {
  if (select._filter) {
    filterDevices(select, select._filter, selectedId);
    return;
  }
  // A list the user has opened is brought up to date while it has the
  // focus; any other goes back to the chosen entry alone, to be filled again
  // when the user next comes to it.
  if (select._keys && document.activeElement === select) syncOptions(select);
  else chosenOnly(select, selectedId);
  choose(select, selectedId);
}

function refreshSelects() {
  for (const select of document.querySelectorAll('#triggers select.dev, #actions select.dev')) {
    devOptions(select, select.value);
  }
}

function fixFirstOps(container) {
  [...container.children].forEach((row, i) => { row.querySelector('.op').hidden = i === 0; });
}

export function addRow(container, isAction) {
  const row = document.createElement('div');
  row.className = 'row';
  row.dataset.kind = isAction ? 'action' : 'trigger';
  row.innerHTML = String(rowHTML(isAction));
  devOptions(row.querySelector('select.dev'), '');
  container.append(row);
  fixFirstOps(container);
  update();
  return row;
}

function rowValues(row) {
  const value = (sel) => row.querySelector(sel)?.value;
  return { op: value('select.opsel'), dev: value('select.dev'), act: value('select.zz'), delay: value('input.del') };
}

function readRows() {
  return {
    triggers: [...$('triggers').children].map(rowValues),
    actions: [...$('actions').children].map(rowValues),
  };
}

// One piece of the breakdown.
function showTerm(p) {
  if (!p.ok) return html`<span class="tag t-none">${p.name}</span>`;
  return html`<span class="dev-name">${p.name}</span><span class="tag t-pref">${p.pref}</span><span class="tag t-zone">${p.zone}</span><span class="tag t-addr">${p.addr}</span><span class="tag t-type">${p.type}</span><span class="tag t-sfx">${p.sfx}</span>`;
}

const side = (pieces) => pieces.map((p, i) => (i ? html` <b>${p.op}</b> ${showTerm(p)}` : showTerm(p)));

export function update() {
  const v = core.composeFormula(readRows());
  $('outBox').textContent = v.out;
  const b = v.breakdown;
  setListMarkup($('parse'), b ? html`Триггеры: ${side(b.triggers)}<br>Действия: ${side(b.actions)}` : '');
  setStatus('status', v.status.text, v.status.kind);
  const warn = $('warn');
  warn.hidden = v.warnings.length === 0;
  setListMarkup(warn, v.warnings.map((w) => html`<div>⚠ ${w}</div>`));
}

function copyFormula() {
  const copied = core.copyFormula(readRows());
  if (copied.toast) toast(copied.toast);
  else copyText(copied.text);
}

function addToList() {
  applyOutcome(core.addToList(readRows()));
}

// Rebuilds both sides from rows core gave ({ op, dev, act, delay } each).
function setRows(rows) {
  for (const [container, list, isAction] of [[$('triggers'), rows.triggers, false], [$('actions'), rows.actions, true]]) {
    container.replaceChildren();
    for (const r of list) {
      const row = addRow(container, isAction);
      row.querySelector('select.opsel').value = r.op;
      devOptions(row.querySelector('select.dev'), r.dev);
      if (isAction) {
        row.querySelector('select.zz').value = r.act;
        row.querySelector('input.del').value = r.delay;
      }
    }
  }
}

function wireSide(container) {
  for (const type of ['pointerdown', 'mousedown', 'touchstart', 'keydown', 'focusin']) {
    container.addEventListener(type, fillDeviceList, { capture: true, passive: true });
  }
  container.addEventListener('input', (e) => {
    if (e.target instanceof Element && e.target.classList.contains('devFilter')) onFilter(e.target);
    else update();
  });
  container.addEventListener('change', (e) => {
    if (!(e.target instanceof Element && e.target.classList.contains('devFilter'))) update();
    if (isDeviceList(e.target)) releaseDeviceList(e.target);
  });
  container.addEventListener('focusout', (e) => {
    if (isDeviceList(e.target)) setTimeout(() => releaseDeviceList(e.target), 0);
  });
  container.addEventListener('keydown', onFilterKey);
  container.addEventListener('click', (e) => {
    const button = e.target instanceof Element ? e.target.closest('[data-act="rm"]') : null;
    if (!button) return;
    button.closest('.row').remove();
    fixFirstOps(container);
    update();
  });
}

export function initEditor() {
  // A formula taken back from the list comes as the editor's new rows, then
  // the device lists follow the library, and the composed formula, which
  // reads both lists and the rows, is recomputed last.
  subscribe('rows', (outcome) => {
    setRows(outcome.rows);
    $('outBox').scrollIntoView({ behavior: 'smooth', block: 'center' });
  });
  subscribe('devices', refreshSelects);
  subscribe(['devices', 'formulas', 'rows'], update);
  wireSide($('triggers'));
  wireSide($('actions'));
  // A row added by its button takes the focus, at its device filter.
  $('btnAddTrig').addEventListener('click', () => addRow($('triggers'), false).querySelector('.devFilter').focus());
  $('btnAddAct').addEventListener('click', () => addRow($('actions'), true).querySelector('.devFilter').focus());
  $('btnCopyF').addEventListener('click', copyFormula);
  $('btnAddF').addEventListener('click', addToList);
}

// The device library card: the list with its search and grouping, the form
// with its code preview and edit mode, ranges, deleting and clearing. Every
// rule and text comes from core; this module reads the fields and draws.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html, onListAction } from '../frame/list_dom.js';
import { drawWindowed, revealItem } from '../frame/window_list.js';
import { askYesNo } from '../services/dialogs.js';
import { applyOutcome, subscribe } from '../state/index.js';
import { handle } from '../state/requests.js';

// The device being edited in the form, or null.
let editId = null;

// The library as the list needs it, for one library version: its length
// and the rows drawn so far. The rows themselves are fetched only for the
// lines on screen, so a change costs the same on a site of thousands of
// devices as on a small one; the search is core's (findDevices).
let library = { version: -1, count: 0, rows: new Map() };

function libraryNow() {
  const version = core.devicesVersion();
  if (library.version !== version) library = { version, count: core.deviceCount(), rows: new Map() };
  return library;
}

// The rows at the given positions, fetched from core once per version.
function rowsAt(lib, indices) {
  const missing = indices.filter((i) => !lib.rows.has(i));
  if (missing.length) core.deviceRowsAt(missing).forEach((row, k) => lib.rows.set(missing[k], row));
  return indices.map((i) => lib.rows.get(i));
}

function devItemHTML(d) {
  // Rows live as long as their state version, so each is built once.
  if (d.markup === undefined) d.markup = String(html`<li class="dev"><span class="dot" style="background:${d.color}"></span><span class="dnm">${d.name}</span><span class="dcode">${d.code}</span><span class="dtype">${d.typeText}</span><span class="sp"></span><button class="ghost small" data-act="edit" data-id="${d.id}">✎</button> <button class="rm small" data-act="del" data-id="${d.id}">✕</button></li>`);
  return d.markup;
}

export function renderDevices() {
  const lib = libraryNow();
  $('devCount').textContent = String(lib.count);
  const q = $('devSearch').value.trim();
  const group = $('devGroup').checked;
  // The whole library, ungrouped, is its rows in order: line i is row i.
  const plain = !q && !group && lib.count > 0;
  const lines = plain ? null : core.deviceListLines(q ? core.findDevices(q) : null, group);
  drawWindowed($('devlist'), plain ? lib.count : lines.length, (start, end) => {
    const shown = plain ? Array.from({ length: end - start }, (_, k) => start + k) : lines.slice(start, end);
    const rows = rowsAt(lib, shown.filter((l) => typeof l === 'number'));
    let next = 0;
    return shown.map((l) => {
      if (typeof l === 'number') return devItemHTML(rows[next++]);
      if ('header' in l) return html`<li class="grouphdr">${l.header}</li>`;
      return html`<li class="empty">${l.empty}</li>`;
    });
  });
}

// Brings the library's device at `index` into view in the device list,
// marked; a search that hides it is cleared first.
function revealDevice(index) {
  if ($('devSearch').value.trim()) {
    $('devSearch').value = '';
    renderDevices();
  }
  const lines = core.deviceListLines(null, $('devGroup').checked);
  const item = revealItem($('devlist'), lines.indexOf(index));
  if (!item) return;
  for (const old of $('devlist').querySelectorAll('li.found')) old.classList.remove('found');
  item.classList.add('found');
}

export function libraryIsEmpty() {
  return libraryNow().count === 0;
}

function readForm() {
  return {
    name: $('fName').value, ppkp: $('fPpkp').value, shs: $('fShs').value, zone: $('fZone').value,
    addr: $('fAddr').value, type: $('fType').value, any: $('fAny').checked,
  };
}

export function updatePreview() {
  $('fPreview').textContent = core.codePreview(readForm());
  $('fAddr').disabled = $('fAny').checked;
}

export function openAdd() {
  $('addWrap').open = true;
}

function endEdit() {
  editId = null;
  $('btnAddDev').textContent = core.deviceButtonText(false);
  $('btnCancelEdit').hidden = true;
}

function startEdit(id) {
  const d = core.deviceRecord(id);
  if (!d) return;
  editId = id;
  openAdd();
  const text = (v) => (v === undefined ? '' : v);
  $('fName').value = text(d.name);
  $('fPpkp').value = text(d.ppkp);
  $('fShs').value = text(d.shs);
  $('fZone').value = text(d.zone);
  // A type that is none of the choices leaves the drop-down with no choice.
  $('fType').value = text(d.type);
  $('fAny').checked = d.addr === '*';
  $('fAddr').value = d.addr === '*' ? '' : text(d.addr);
  $('btnAddDev').textContent = core.deviceButtonText(true);
  $('btnCancelEdit').hidden = false;
  updatePreview();
  $('fName').scrollIntoView({ behavior: 'smooth', block: 'center' });
}

function addOrUpdateDevice() {
  const result = applyOutcome(core.addOrUpdateDevice(readForm(), editId));
  if (!result.saved) return;
  if (result.endEdit) endEdit();
  $('fName').value = '';
  $('fName').focus();
  if (result.nextAddr !== null) $('fAddr').value = result.nextAddr;
  updatePreview();
}

function delDevice(id) {
  applyOutcome(core.delDevice(id));
}

function makeRange() {
  applyOutcome(core.makeRange(readForm(), $('rName').value, $('rFrom').value, $('rTo').value));
}

function clearAll() {
  if (askYesNo(core.clearDevicesQuestion())) applyOutcome(core.clearDevices());
}

function cancelEdit() {
  endEdit();
  $('fName').value = '';
  updatePreview();
}

export function initDevices() {
  subscribe('devices', renderDevices);
  handle('revealDevice', revealDevice);
  $('devSearch').addEventListener('input', renderDevices);
  $('devGroup').addEventListener('change', renderDevices);
  onListAction($('devlist'), (act, data) => {
    if (act === 'edit') startEdit(data.id);
    else if (act === 'del') delDevice(data.id);
  });
  for (const id of ['fName', 'fPpkp', 'fShs', 'fZone', 'fAddr', 'fType', 'fAny']) {
    $(id).addEventListener('input', updatePreview);
    $(id).addEventListener('change', updatePreview);
  }
  $('btnAddDev').addEventListener('click', addOrUpdateDevice);
  $('btnCancelEdit').addEventListener('click', cancelEdit);
  $('btnRange').addEventListener('click', () => { $('rangeBox').hidden = !$('rangeBox').hidden; });
  $('btnMakeRange').addEventListener('click', makeRange);
  $('btnClearDev').addEventListener('click', clearAll);
}

// The device library card: the list with its search and grouping, the form
// with its code preview and edit mode, ranges, deleting and clearing. Every
// rule and text comes from core; this module reads the fields and draws.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html, onListAction } from '../frame/list_dom.js';
import { drawWindowed } from '../frame/window_list.js';
import { askYesNo } from '../services/dialogs.js';
import { applyOutcome, registerView } from '../state/index.js';
import { updateZoneInfo } from '../compose/wizard.js';

// The device being edited in the form, or null.
let editId = null;

// The rows of the library as core computed them for one state version, with
// the lower-cased texts the search looks in.
let shown = { version: -1, rows: [] };

function libraryRows() {
  const version = core.stateVersion();
  if (shown.version !== version) shown = { version, rows: core.deviceRows() };
  return shown.rows;
}

// The search in lower case by the browser's full case mapping, Cyrillic
// included, over the name, the code, "зона {zone}" and the type's label.
export function deviceMatches(d, q) {
  if (!q) return true;
  if (!d.hay) d.hay = [d.name, d.code, d.zoneText, d.label].map((t) => String(t ?? '').toLowerCase());
  const needle = q.toLowerCase();
  return d.hay.some((t) => t.includes(needle));
}

// The identifiers of the library's devices that the search text finds, in
// library order.
export function matchingDeviceIds(q) {
  const out = [];
  for (const d of libraryRows()) if (deviceMatches(d, q)) out.push(d.id);
  return out;
}

export function devItemHTML(d) {
  // Rows live as long as their state version, so each is built once.
  if (d.markup === undefined) d.markup = String(html`<li class="dev"><span class="dot" style="background:${d.color}"></span><span class="dnm">${d.name}</span><span class="dcode">${d.code}</span><span class="dtype">${d.typeText}</span><span class="sp"></span><button class="ghost small" data-act="edit" data-id="${d.id}">✎</button> <button class="rm small" data-act="del" data-id="${d.id}">✕</button></li>`);
  return d.markup;
}

export function renderDevices() {
  const rows = libraryRows();
  $('devCount').textContent = String(rows.length);
  const q = $('devSearch').value.trim();
  const matched = [];
  rows.forEach((d, i) => deviceMatches(d, q) && matched.push(i));
  const lines = core.deviceListLines(matched, $('devGroup').checked);
  drawWindowed($('devlist'), lines.length, (start, end) => lines.slice(start, end).map((l) => {
    if ('header' in l) return html`<li class="grouphdr">${l.header}</li>`;
    if ('empty' in l) return html`<li class="empty">${l.empty}</li>`;
    return devItemHTML(rows[l.row]);
  }));
  updateZoneInfo();
}

export function libraryIsEmpty() {
  return libraryRows().length === 0;
}

export function readForm() {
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

export function endEdit() {
  editId = null;
  $('btnAddDev').textContent = 'Добавить';
  $('btnCancelEdit').hidden = true;
}

export function startEdit(id) {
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
  $('btnAddDev').textContent = '💾 Сохранить';
  $('btnCancelEdit').hidden = false;
  updatePreview();
  $('fName').scrollIntoView({ behavior: 'smooth', block: 'center' });
}

export function addOrUpdateDevice() {
  const result = applyOutcome(core.addOrUpdateDevice(readForm(), editId));
  if (!result.saved) return;
  if (result.endEdit) endEdit();
  $('fName').value = '';
  $('fName').focus();
  if (result.nextAddr !== null) $('fAddr').value = result.nextAddr;
  updatePreview();
}

export function delDevice(id) {
  applyOutcome(core.delDevice(id));
}

export function makeRange() {
  applyOutcome(core.makeRange(readForm(), $('rName').value, $('rFrom').value, $('rTo').value));
}

function clearAll() {
  if (askYesNo('Удалить ВСЕ устройства из библиотеки?')) applyOutcome(core.clearDevices());
}

function cancelEdit() {
  endEdit();
  $('fName').value = '';
  updatePreview();
}

export function initDevices() {
  registerView('renderDevices', renderDevices);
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

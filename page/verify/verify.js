// The verification card: link schema, zone link matrix, the
// cause-and-effect matrix, the design checks and the comparisons (with a
// FLASH.cfg here, with data.db through the database's road), each drawn
// into the output area in place of what it showed; and the documents that
// leave the screen: the object report and the test sheet printed, the
// matrix as a workbook. Core computes every view; these only read the
// working state, and the comparison's import button is the one thing here
// that changes it. The schema, the matrices and the findings of a site draw
// only what is seen of them in the area, which scrolls.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html, setListMarkup } from '../frame/list_dom.js';
import { notice } from '../frame/notices.js';
import { drawWindowed } from '../frame/window_list.js';
import { drawGrid } from '../frame/window_grid.js';
import { onFileChosen, readBytes } from '../services/files.js';
import { addFormulas, revealFormula } from '../compose/formula_list.js';
import { revealDevice } from '../library/devices.js';
import { doReport, initReport, printDocument } from './report.js';
import { exportCeMatrix } from './ce_export.js';
import { takeTestSheet } from './test_sheet.js';

// The formulas the last comparison found only in the panel, for its import
// button; gone as soon as anything else is drawn into the area.
let onlyInPanel = null;

// `content`: markup, or an element. A new view is read from its top.
function show(content, importable = null) {
  onlyInPanel = importable;
  const out = $('verifyOut');
  out.scrollTop = 0;
  out.scrollLeft = 0;
  if (content instanceof Node) out.replaceChildren(content);
  else setListMarkup(out, content);
}

// The schema's list: one element for every showing, so that what its
// window measured of its items serves the next showing too.
const schemaList = document.createElement('ol');
schemaList.className = 'schema';

function renderSchema() {
  const schema = core.linkSchema();
  if (schema.empty) {
    show(html`<div class="empty">${schema.empty}</div>`);
    return;
  }
  show(schemaList);
  schemaList.style.setProperty('--digits', String(String(schema.count).length));
  // Each item carries its number, as the window's first is rarely the first.
  drawWindowed(schemaList, schema.count, (start, end) => core.linkSchemaItems(start, end)
    .map((item, k) => html`<li value="${start + k + 1}">${item}</li>`));
}

function renderZoneMatrix() {
  const m = core.zoneLinkMatrix();
  if (m.empty) {
    show(html`<div class="empty">${m.empty}</div>`);
    return;
  }
  const n = m.zones.length;
  const linked = new Uint8Array(n * n);
  m.linked.forEach((columns, r) => { for (const c of columns) linked[r * n + c] = 1; });
  const heads = m.zones.map((z) => String(html`<th>${z}</th>`));
  const mark = String(html`<td>${m.mark}</td>`);
  const note = m.malformedNote ? html`<div class="muted note">${m.malformedNote}</div>` : '';
  show(html`<div class="muted">${m.caption}</div><table class="mx"></table>${note}`);
  drawGrid($('verifyOut').querySelector('table.mx'), {
    rows: n,
    cols: n,
    corner: String(html`<th>${m.corner}</th>`),
    colHead: (c) => heads[c],
    rowHead: (r) => heads[r],
    cell: (r, c) => (linked[r * n + c] ? mark : '<td></td>'),
  });
}

// The cause-and-effect matrix: rows the causes, columns the effects, each
// head with its name and code; the first row and column stay in view while
// the area scrolls, and only what is seen of a large matrix is drawn.
function renderCeMatrix() {
  const m = core.ceMatrix();
  if (m.empty) {
    show(html`<div class="empty">${m.empty}</div>`);
    return;
  }
  const rows = m.causes.length;
  const cols = m.effects.length;
  const cells = new Map();
  for (const [r, c, text] of m.cells) cells.set(r * cols + c, text);
  const head = (h) => String(html`<th title="${h.name} · ${h.code}"><div class="ce-name">${h.name}</div><div class="ce-code">${h.code}</div></th>`);
  const colHeads = m.effects.map(head);
  const rowHeads = m.causes.map(head);
  const note = m.malformedNote ? html`<div class="muted note">${m.malformedNote}</div>` : '';
  show(html`<table class="mx ce"></table>${note}`);
  if (rows === 0) return;
  drawGrid($('verifyOut').querySelector('table.ce'), {
    rows,
    cols,
    corner: String(html`<th class="ce-corner">${m.corner}</th>`),
    colHead: (c) => colHeads[c],
    rowHead: (r) => rowHeads[r],
    cell: (r, c) => {
      const text = cells.get(r * cols + c);
      return text === undefined ? '<td></td>' : String(html`<td title="${text}"><div class="ce-cell">${text}</div></td>`);
    },
  });
}

// The design checks: the count, then one line per finding, each of which
// brings its formula or device into view when clicked.
let findings = [];
const findingsList = document.createElement('ul');
findingsList.className = 'plain design';

function renderDesign() {
  const d = core.designChecks();
  findings = d.findings;
  const heading = d.clean
    ? html`<div class="status ok">${d.heading}</div>`
    : html`<div class="design-head"><b>${d.heading}</b></div>`;
  show(html`${heading}<div class="design-box"></div>`);
  if (findings.length === 0) return;
  $('verifyOut').querySelector('.design-box').replaceChildren(findingsList);
  drawWindowed(findingsList, findings.length, (start, end) => findings.slice(start, end)
    .map((f, k) => html`<li class="${f.kind}" data-finding="${start + k}" tabindex="0">${f.text}</li>`));
}

function showFinding(item) {
  const f = findings[Number(item.dataset.finding)];
  if (!f) return;
  if (f.formula >= 0) revealFormula(f.formula);
  else if (f.device >= 0) revealDevice(f.device);
}

// A comparison of the list with another's formulas, as core counted it:
// the counts, the import button, the first of our own the other lacks.
export function showComparison(c) {
  const button = c.importLabel
    ? html`<div class="toolbar"><button class="ghost small" id="cmpImport">${c.importLabel}</button></div>`
    : '';
  const ours = c.onlyOurs > 0
    ? html`<div class="muted cmp-head">${c.oursHead}</div><ul class="plain cmp-list mono">${c.oursShown.map((f) => (f.malformed
      ? html`<li class="bad">${f.text}<span class="fnote">${c.malformedNote}</span></li>`
      : html`<li>${f.text}</li>`))}</ul>`
    : '';
  show(html`<div><b>Совпадает:</b> ${c.matching} · <b>только у нас:</b> ${c.onlyOurs} · <b>${c.onlyTheirsLabel}:</b> ${c.onlyPanel.length}</div>${button}${ours}`,
    c.onlyPanel);
}

// `bytes`: the chosen file's content, or null when it could not be read.
function compareCfgBytes(bytes) {
  const c = core.compareCfg(bytes);
  if (c.toast) {
    notice(c.toast);
    return;
  }
  showComparison(c);
}

async function compareFile(file) {
  let bytes = null;
  try {
    bytes = await readBytes(file);
  } catch {
    bytes = null;
  }
  compareCfgBytes(bytes);
}

export function initVerify() {
  $('btnSchema').addEventListener('click', renderSchema);
  $('btnZoneMx').addEventListener('click', renderZoneMatrix);
  $('btnCompare').addEventListener('click', () => $('fileCmp').click());
  onFileChosen($('fileCmp'), compareFile);
  $('btnReport').addEventListener('click', doReport);
  $('btnCeMatrix').addEventListener('click', renderCeMatrix);
  $('btnCeExport').addEventListener('click', exportCeMatrix);
  $('btnTestSheet').addEventListener('click', () => { if (takeTestSheet()) printDocument('testSheet'); });
  $('btnDesign').addEventListener('click', renderDesign);
  initReport();
  // A finding reached by Tab is shown with Enter, as a click shows it.
  $('verifyOut').addEventListener('keydown', (e) => {
    const finding = e.key === 'Enter' && e.target instanceof Element ? e.target.closest('li[data-finding]') : null;
    if (finding) showFinding(finding);
  });
  $('verifyOut').addEventListener('click', (e) => {
    const finding = e.target instanceof Element ? e.target.closest('li[data-finding]') : null;
    if (finding) {
      showFinding(finding);
      return;
    }
    const button = e.target instanceof Element ? e.target.closest('#cmpImport') : null;
    // The area is not redrawn: the counts and the button stay, and a second
    // press adds nothing new.
    if (button && onlyInPanel) addFormulas(onlyInPanel, { keep: true });
  });
}

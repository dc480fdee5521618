// The verification card: link schema, zone link matrix and comparison with
// a FLASH.cfg, each drawn into the output area in place of what it showed;
// and the object report. Core computes every view; these only read the
// working state, and the comparison's import button is the one thing here
// that changes it. The schema and the matrix of a site draw only what is
// seen of them in the area, which scrolls.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html, setListMarkup } from '../frame/list_dom.js';
import { notice } from '../frame/notices.js';
import { drawWindowed } from '../frame/window_list.js';
import { drawGrid } from '../frame/window_grid.js';
import { onFileChosen, readBytes } from '../services/files.js';
import { addFormulas } from '../compose/formula_list.js';
import { doReport, initReport } from './report.js';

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

export function renderSchema() {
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

export function renderZoneMatrix() {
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

// `bytes`: the chosen file's content, or null when it could not be read.
export function compareCfgBytes(bytes) {
  const c = core.compareCfg(bytes);
  if (c.toast) {
    notice(c.toast);
    return;
  }
  const button = c.importLabel
    ? html`<div class="toolbar"><button class="ghost small" id="cmpImport">${c.importLabel}</button></div>`
    : '';
  const ours = c.onlyOurs > 0
    ? html`<div class="muted cmp-head">Только у нас (нет в панели):</div><ul class="plain cmp-list mono">${c.oursShown.map((f) => (f.malformed
      ? html`<li class="bad">${f.text}<span class="fnote">${c.malformedNote}</span></li>`
      : html`<li>${f.text}</li>`))}</ul>`
    : '';
  show(html`<div><b>Совпадает:</b> ${c.matching} · <b>только у нас:</b> ${c.onlyOurs} · <b>только в панели:</b> ${c.onlyPanel.length}</div>${button}${ours}`,
    c.onlyPanel);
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
  initReport();
  $('verifyOut').addEventListener('click', (e) => {
    const button = e.target instanceof Element ? e.target.closest('#cmpImport') : null;
    // The area is not redrawn: the counts and the button stay, and a second
    // press adds nothing new.
    if (button && onlyInPanel) addFormulas(onlyInPanel, { keep: true });
  });
}

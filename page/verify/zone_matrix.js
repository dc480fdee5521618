// The zone link matrix: which zones' sensors act on which zones' outputs,
// drawn into the verification area; only what is seen of a large one is
// drawn.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html } from '../frame/list_dom.js';
import { showInArea as show } from '../frame/verify_area.js';
import { drawGrid } from '../frame/window_grid.js';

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

export function initZoneMatrix() {
  $('btnZoneMx').addEventListener('click', renderZoneMatrix);
}

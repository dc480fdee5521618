import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html } from '../frame/list_dom.js';
import { showInArea as show } from '../frame/verify_area.js';
import { drawGrid } from '../frame/window_grid.js';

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

export function initCeMatrix() {
  $('btnCeMatrix').addEventListener('click', renderCeMatrix);
}

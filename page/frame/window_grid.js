// Tables drawn only where they are seen, in both directions: the zone
// matrices. A table of up to WHOLE cells is drawn whole; a larger one holds
// the rows and columns on screen (in the part of its box that is inside the
// window) and, from the next frame on, a margin around them, and stands in
// for the rest with a padding row above and below its drawn rows and a
// padding column either side of its drawn columns, so that its box scrolls
// over the whole table and the scroll bars stay true. Every drawn row has
// its header cell and every drawn column its header cell, which the style
// keeps in view. Scrolling the box or the page, a resized window, or
// anything above the table changing its height draws, in the next frame,
// what came into view. A matrix of 99 zones (9,801 cells) took well over a
// hundred milliseconds to draw whole, most of it laying the cells out; the
// cells on screen are a fifteenth of them.
//
// The table stands in a box of its own (its parent element) that scrolls
// both ways; the rows of a table are alike in height and its columns alike
// in width, so the sizes measured of those drawn stand for the others.

//
// A table is one stop of the Tab key (roving.js): the arrow keys move the
// focus from cell to cell, Home and End to the row's first and last cell
// (with Ctrl, the table's), Page Up and Page Down by a screen of rows; a
// cell's control takes the focus where it has one (a tick box), the cell
// itself otherwise. Cells not drawn are drawn as the focus comes to them;
// the table itself stands in as the stop while the cell that holds it is
// not drawn. The box keeps the focused cell clear of the heads that stay in
// view.
import { listKey, moveStop } from './roving.js';

const WHOLE = 1000;
// Sizes of a row and a column not yet drawn in a table none of whose rows or
// columns has been measured (a matrix cell in 12 px text).
const ROW_ESTIMATE = 24;
const COLUMN_ESTIMATE = 30;

const drawn = new Set();
const boxes = new WeakSet();
let scheduled = false;

// `grid`: { rows, cols, corner, colHead(c), rowHead(r), cell(r, c) }, the
// markup of one cell each (a th or td element). Draws the table anew.
export function drawGrid(table, grid) {
  takeFocusKeys(table, grid);
  if (grid.rows * grid.cols <= WHOLE) {
    drawn.delete(table);
    table._grid = null;
    table.innerHTML = headerRow(grid, 0, grid.cols, false) + rowsMarkup(grid, 0, grid.rows, 0, grid.cols, false);
    placeStop(table);
    return;
  }
  const box = table.parentElement;
  const s = {
    grid,
    box,
    rows: axis(grid.rows, ROW_ESTIMATE),
    cols: axis(grid.cols, COLUMN_ESTIMATE),
    r0: 0,
    r1: 0,
    c0: 0,
    c1: 0,
  };
  table._grid = s;
  table.innerHTML = `<tbody>${headerRow(grid, 0, 0, true)}<tr class="pad"><td class="pad"></td></tr>`
    + '<tr class="pad"><td class="pad"></td></tr></tbody>';
  pad(table, s);
  drawn.add(table);
  listen(box);
  // What is on screen now; the margin around it follows in the next frame.
  place(table, s, 0, 0);
  schedule();
}

function axis(count, estimate) {
  return { sizes: new Float64Array(count).fill(estimate), measured: false };
}

// ---- markup ------------------------------------------------------------------

function cellsMarkup(grid, r, c0, c1) {
  let out = '';
  for (let c = c0; c < c1; c++) out += r < 0 ? grid.colHead(c) : grid.cell(r, c);
  return out;
}

// A windowed table's rows hold a padding cell either side of their drawn
// cells; the header row's ones hold a block as wide as the columns they
// stand for (a table narrower than its columns would take an empty cell's
// own width for no width at all).
function headerRow(grid, c0, c1, windowed) {
  const cells = cellsMarkup(grid, -1, c0, c1);
  const padding = '<th class="pad"><div></div></th>';
  return windowed ? `<tr>${grid.corner}${padding}${cells}${padding}</tr>` : `<tr>${grid.corner}${cells}</tr>`;
}

function rowsMarkup(grid, r0, r1, c0, c1, windowed) {
  let out = '';
  for (let r = r0; r < r1; r++) {
    const cells = cellsMarkup(grid, r, c0, c1);
    out += windowed ? `<tr>${grid.rowHead(r)}<td class="pad"></td>${cells}<td class="pad"></td></tr>` : `<tr>${grid.rowHead(r)}${cells}</tr>`;
  }
  return out;
}

// ---- the window --------------------------------------------------------------

function sum(sizes, from, to) {
  let total = 0;
  for (let i = from; i < to; i++) total += sizes[i];
  return total;
}

// The items of an axis between `from` and `to` pixels of its start.
function span(sizes, from, to) {
  let at = 0;
  let start = 0;
  while (start < sizes.length && at + sizes[start] <= from) at += sizes[start++];
  let end = start;
  while (end < sizes.length && at < to) at += sizes[end++];
  return [start, end];
}

// What of the table's body is on screen: the part of its box that is in
// the window, from the body's first row and column (which the padding row
// and column stand before); null when none of the box is.
function onScreen(table, s) {
  const box = s.box.getBoundingClientRect();
  const top = box.top + s.box.clientTop;
  const left = box.left + s.box.clientLeft;
  const view = {
    top: Math.max(top, 0),
    bottom: Math.min(top + s.box.clientHeight, window.innerHeight),
    left: Math.max(left, 0),
    right: Math.min(left + s.box.clientWidth, window.innerWidth),
  };
  if (view.bottom <= view.top || view.right <= view.left) return null;
  const rows = table.tBodies[0].rows;
  const y = rows[1].getBoundingClientRect().top;
  const x = rows[0].cells[1].getBoundingClientRect().left;
  return { top: view.top - y, bottom: view.bottom - y, left: view.left - x, right: view.right - x, height: view.bottom - view.top, width: view.right - view.left };
}

// Draws what is on screen and `margin` of a view around it (a fraction of
// its height and width) when what is on screen and `need` around it is not
// all drawn. Sizes measured after drawing may show that more is on screen
// than the estimates said; a second pass draws that too.
function place(table, s, need, margin) {
  for (let pass = 0; pass < 2; pass++) {
    const v = onScreen(table, s);
    if (!v) return;
    const [nr0, nr1] = span(s.rows.sizes, v.top - need * v.height, v.bottom + need * v.height);
    const [nc0, nc1] = span(s.cols.sizes, v.left - need * v.width, v.right + need * v.width);
    if (nr0 >= s.r0 && nr1 <= s.r1 && nc0 >= s.c0 && nc1 <= s.c1) return;
    const [r0, r1] = span(s.rows.sizes, v.top - margin * v.height, v.bottom + margin * v.height);
    const [c0, c1] = span(s.cols.sizes, v.left - margin * v.width, v.right + margin * v.width);
    setWindow(table, s, r0, r1, c0, c1);
    measure(table, s);
  }
}

// Moves the window to rows r0…r1-1 and columns c0…c1-1, keeping the rows and
// cells that stay in it.
function setWindow(table, s, r0, r1, c0, c1) {
  const { grid } = s;
  const rows = table.tBodies[0].rows;
  const top = rows[1];
  const bottom = rows[rows.length - 1];
  const keepRows = r0 < s.r1 && s.r0 < r1;
  if (!keepRows) {
    removeBetween(top, bottom);
  } else {
    for (let r = s.r0; r < r0; r++) top.nextElementSibling.remove();
    for (let r = r1; r < s.r1; r++) bottom.previousElementSibling.remove();
  }
  const [k0, k1] = keepRows ? [Math.max(r0, s.r0), Math.min(r1, s.r1)] : [0, 0];
  if (c0 !== s.c0 || c1 !== s.c1) {
    shiftCells(rows[0], grid, -1, s, c0, c1);
    for (let r = k0; r < k1; r++) shiftCells(rows[2 + r - k0], grid, r, s, c0, c1);
  }
  if (!keepRows) {
    bottom.insertAdjacentHTML('beforebegin', rowsMarkup(grid, r0, r1, c0, c1, true));
  } else {
    if (r0 < k0) top.insertAdjacentHTML('afterend', rowsMarkup(grid, r0, k0, c0, c1, true));
    if (r1 > k1) bottom.insertAdjacentHTML('beforebegin', rowsMarkup(grid, k1, r1, c0, c1, true));
  }
  Object.assign(s, { r0, r1, c0, c1 });
  pad(table, s);
  const focused = table.contains(document.activeElement);
  placeStop(table);
  if (focused && !table.contains(document.activeElement)) {
    const f = table._focus;
    f.restoring = true;
    (f.stop ?? table).focus({ preventScroll: true });
    f.restoring = false;
  }
}

// The cells of one row (r -1 for the header row) for columns c0…c1-1, where
// it held those of s.c0…s.c1-1: its first two cells and its last (the row's
// header and the padding either side) stay.
function shiftCells(row, grid, r, s, c0, c1) {
  const before = row.cells[1];
  const after = row.lastElementChild;
  if (c1 <= s.c0 || s.c1 <= c0) {
    removeBetween(before, after);
    after.insertAdjacentHTML('beforebegin', cellsMarkup(grid, r, c0, c1));
    return;
  }
  for (let c = s.c0; c < c0; c++) before.nextElementSibling.remove();
  for (let c = c1; c < s.c1; c++) after.previousElementSibling.remove();
  if (c0 < s.c0) before.insertAdjacentHTML('afterend', cellsMarkup(grid, r, c0, s.c0));
  if (c1 > s.c1) after.insertAdjacentHTML('beforebegin', cellsMarkup(grid, r, s.c1, c1));
}

function removeBetween(first, last) {
  if (first.nextElementSibling === last) return;
  const range = document.createRange();
  range.setStartAfter(first);
  range.setEndBefore(last);
  range.deleteContents();
}

// The padding that stands in for the rows and columns not drawn.
function pad(table, s) {
  const rows = table.tBodies[0].rows;
  const header = rows[0];
  header.cells[1].firstChild.style.width = `${sum(s.cols.sizes, 0, s.c0)}px`;
  header.lastElementChild.firstChild.style.width = `${sum(s.cols.sizes, s.c1, s.cols.sizes.length)}px`;
  rows[1].cells[0].style.height = `${sum(s.rows.sizes, 0, s.r0)}px`;
  rows[rows.length - 1].cells[0].style.height = `${sum(s.rows.sizes, s.r1, s.rows.sizes.length)}px`;
}

// Each drawn row's height is the distance to the next row's top, and each
// drawn column's width the distance to the next column's left edge, read
// from the header row. The first measure of an axis sets the size of all
// its rows or columns not yet drawn.
function measure(table, s) {
  const rows = table.tBodies[0].rows;
  const lefts = [];
  const header = rows[0].cells;
  for (let k = 2; k < header.length; k++) lefts.push(header[k].getBoundingClientRect().left);
  const tops = [];
  for (let k = 2; k < rows.length; k++) tops.push(rows[k].getBoundingClientRect().top);
  const changed = measured(s.cols, s.c0, lefts) | measured(s.rows, s.r0, tops);
  if (changed) pad(table, s);
}

// `edges`: where each drawn item starts, and where the one after the last
// starts. Whether anything not drawn changed its size.
function measured(a, start, edges) {
  const n = edges.length - 1;
  if (n < 1) return false;
  const total = edges[n] - edges[0];
  // A table not laid out (its box hidden) has nothing to measure.
  if (!(total > 0)) return false;
  for (let k = 0; k < n; k++) a.sizes[start + k] = edges[k + 1] - edges[k];
  if (a.measured) return false;
  a.measured = true;
  const estimate = total / n;
  for (let i = 0; i < a.sizes.length; i++) if (i < start || i >= start + n) a.sizes[i] = estimate;
  return true;
}

// ---- the Tab stop ------------------------------------------------------------

// The cell at row r, column c of the table's body when it is drawn (the
// first row and column are the heads; a windowed table has a padding row
// and column before its drawn ones).
function cellAt(table, r, c) {
  const s = table._grid;
  if (!s) return table.rows[1 + r]?.cells[1 + c] ?? null;
  if (r < s.r0 || r >= s.r1 || c < s.c0 || c >= s.c1) return null;
  return table.tBodies[0].rows[2 + r - s.r0]?.cells[2 + c - s.c0] ?? null;
}

function placeOf(table, cell) {
  const s = table._grid;
  const row = cell.parentElement;
  if (!s) return [row.rowIndex - 1, cell.cellIndex - 1];
  return [row.rowIndex - 2 + s.r0, cell.cellIndex - 2 + s.c0];
}

// What in a cell takes the focus: its control, or the cell.
const target = (cell) => cell && (cell.querySelector('input, button, select') ?? cell);

function placeStop(table) {
  const f = table._focus;
  // Controls drawn in cells are out of the order of the Tab key.
  for (const el of table.querySelectorAll('td input:not([tabindex]), td button:not([tabindex]), td select:not([tabindex])')) el.tabIndex = -1;
  f.r = Math.max(0, Math.min(f.r, f.grid.rows - 1));
  f.c = Math.max(0, Math.min(f.c, f.grid.cols - 1));
  const next = target(cellAt(table, f.r, f.c));
  f.stop = moveStop(table, f.stop, next, f.grid.rows === 0 || f.grid.cols === 0);
}

// Gives the cell at r, c the focus, drawn and clear of the heads.
function focusCell(table, r, c) {
  const f = table._focus;
  f.r = Math.max(0, Math.min(r, f.grid.rows - 1));
  f.c = Math.max(0, Math.min(c, f.grid.cols - 1));
  const box = table.parentElement;
  clearOfHeads(table);
  const s = table._grid;
  if (s && !cellAt(table, f.r, f.c)) {
    // Not drawn: the box is scrolled to it, and what is then on screen drawn.
    box.scrollTop = sum(s.rows.sizes, 0, f.r) - box.clientHeight / 3;
    box.scrollLeft = sum(s.cols.sizes, 0, f.c) - box.clientWidth / 3;
    place(table, s, 0, 0.5);
  }
  placeStop(table);
  f.stop?.focus();
}

// The box brings what takes the focus into view below the heads' row and
// right of their column, which stay in view over the cells.
function clearOfHeads(table) {
  const heads = table.rows[0];
  if (!heads) return;
  table.parentElement.style.scrollPaddingTop = `${heads.getBoundingClientRect().height}px`;
  table.parentElement.style.scrollPaddingLeft = `${heads.cells[0].getBoundingClientRect().width}px`;
}

function takeFocusKeys(table, grid) {
  if (table._focus) {
    table._focus.grid = grid;
    return;
  }
  const f = { grid, r: 0, c: 0, stop: null, restoring: false };
  table._focus = f;
  table.addEventListener('focusin', (e) => {
    // Heard before the web view scrolls what took the focus into view.
    clearOfHeads(table);
    if (e.target === table) {
      if (!f.restoring && !table.contains(e.relatedTarget)) focusCell(table, f.r, f.c);
      return;
    }
    const cell = e.target instanceof Element ? e.target.closest('td') : null;
    if (!cell || cell.classList.contains('pad') || cell.parentElement.parentElement.parentElement !== table) return;
    [f.r, f.c] = placeOf(table, cell);
    placeStop(table);
  });
  table.addEventListener('keydown', (e) => {
    const ctrlEnd = e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey && (e.key === 'Home' || e.key === 'End');
    const key = ctrlEnd ? e.key : listKey(e);
    if (!key) return;
    e.preventDefault();
    const s = table._grid;
    const box = table.parentElement;
    const page = Math.max(1, Math.floor((0.9 * box.clientHeight) / (s ? s.rows.sizes[0] || ROW_ESTIMATE : ROW_ESTIMATE)));
    const last = { r: f.grid.rows - 1, c: f.grid.cols - 1 };
    const moves = {
      ArrowUp: [f.r - 1, f.c], ArrowDown: [f.r + 1, f.c], ArrowLeft: [f.r, f.c - 1], ArrowRight: [f.r, f.c + 1],
      Home: [ctrlEnd ? 0 : f.r, 0], End: [ctrlEnd ? last.r : f.r, last.c],
      PageUp: [f.r - page, f.c], PageDown: [f.r + page, f.c],
    };
    focusCell(table, ...moves[key]);
  });
}

// ---- the frame's check -------------------------------------------------------

function check() {
  scheduled = false;
  for (const table of drawn) {
    if (!table.isConnected) {
      drawn.delete(table);
      continue;
    }
    // A quarter of a view around what is on screen is drawn before it comes
    // into view; half of one is drawn when the window moves.
    place(table, table._grid, 0.25, 0.5);
  }
}

function schedule() {
  if (scheduled || drawn.size === 0) return;
  scheduled = true;
  requestAnimationFrame(check);
}

function listen(box) {
  if (!boxes.has(box)) {
    boxes.add(box);
    box.addEventListener('scroll', schedule, { passive: true });
  }
  if (listen.done) return;
  listen.done = true;
  window.addEventListener('scroll', schedule, { passive: true });
  window.addEventListener('resize', schedule);
  new ResizeObserver(schedule).observe(document.body);
}

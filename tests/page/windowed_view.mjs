// Reading views that draw only what is in view of their scroll box (the
// link schema, the zone matrices): the frame in which they draw what
// scrolling brought into view, and what the box shows where.

// `n` frames, and the task after the last, by which the page has drawn what
// those frames brought into view.
export const frames = (page, n = 1) => page.evaluate((count) => new Promise((resolve) => {
  let k = 0;
  const next = () => (++k === count ? setTimeout(resolve) : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), n);

// Brings the box to the top of the window and scrolls it to `top` and
// `left` (pixels, or 'end'), then lets one frame pass.
export async function scrollBox(page, id, { top = 0, left = 0 } = {}) {
  await page.evaluate(([boxId, y, x]) => {
    const box = document.getElementById(boxId);
    box.scrollIntoView({ block: 'start' });
    box.scrollTop = y === 'end' ? box.scrollHeight : y;
    box.scrollLeft = x === 'end' ? box.scrollWidth : x;
  }, [id, top, left]);
  await frames(page);
}

// What the box shows at points spread over its view, under its first row
// and right of its first column (for a matrix): the element at each point
// (tag, class and text), and the texts of the row header and the column
// header of a cell found there.
export const seen = (page, id) => page.evaluate((boxId) => {
  const box = document.getElementById(boxId);
  const r = box.getBoundingClientRect();
  const top = Math.max(r.top, 0) + box.clientTop;
  const bottom = Math.min(r.top + box.clientTop + box.clientHeight, window.innerHeight);
  const out = [];
  for (const fy of [0.3, 0.6, 0.99]) {
    for (const fx of [0.3, 0.6, 0.99]) {
      const x = r.left + box.clientLeft + box.clientWidth * fx;
      const y = top + (bottom - top) * fy;
      const at = document.elementFromPoint(x, y);
      const cell = at?.closest('td, th');
      const row = cell?.parentElement;
      const table = row?.closest('table');
      const head = cell && table ? [...table.rows[0].cells].find((h) => {
        const b = h.getBoundingClientRect();
        return b.left <= x && x < b.right;
      }) : null;
      out.push({
        what: at ? `${at.tagName}${at.className ? `.${at.className}` : ''}` : null,
        text: (at?.closest('li, td, th') ?? at)?.textContent ?? null,
        row: row?.cells[0].textContent ?? null,
        col: head?.textContent ?? null,
      });
    }
  }
  return out;
}, id);

// Where a matrix's corner, its first row and its first column stand in its
// box: the corner's offset from the box's top left, how far below the box's
// top the first row stands, and how far right of its left the first
// column; and how many cells the table holds.
export const matrixEdges = (page, id) => page.evaluate((boxId) => {
  const box = document.getElementById(boxId);
  const b = box.getBoundingClientRect();
  const table = box.querySelector('table.mx');
  const rows = [...table.rows].filter((row) => !row.classList.contains('pad'));
  const at = (v) => Math.round(v);
  const heads = [...rows[0].cells].slice(1).filter((c) => !c.classList.contains('pad'));
  return {
    corner: [at(rows[0].cells[0].getBoundingClientRect().left - b.left - box.clientLeft),
      at(rows[0].cells[0].getBoundingClientRect().top - b.top - box.clientTop)],
    headTops: [...new Set(heads.map((c) => at(c.getBoundingClientRect().top - b.top - box.clientTop)))],
    sideLefts: [...new Set(rows.slice(1).map((row) => at(row.cells[0].getBoundingClientRect().left - b.left - box.clientLeft)))],
    cells: table.querySelectorAll('td:not(.pad)').length,
    scrolled: [box.scrollTop, box.scrollLeft],
  };
}, id);

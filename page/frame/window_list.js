// Long lists drawn only where they are seen. A list of up to WHOLE items is
// drawn whole; a longer one holds the items in view and a view's height
// either side of them, and stands in for the rest with its own top and bottom
// padding, so that the page (or the list's own box, where the list scrolls
// inside one) keeps its height and its scroll bar stays true. Scrolling the
// page or the list, a resized window, or anything above the list changing
// its height draws the items that came into view. Drawing 5,000 formulas in
// full took the real window's web view over a second of layout; a window of
// them takes a few milliseconds, whatever the list's length.
import { patchList } from './list_dom.js';

export const WHOLE = 300;
// The height of an item not yet drawn in a list none of whose items has
// been measured (a device or formula item on one line, with its margin).
const FIRST_ESTIMATE = 46;
// The most items a window holds, however tall the screen.
const MOST = 600;

const windowed = new Set();
let scheduled = false;

// `items(start, end)`: the markup of items start…end-1, one element each.
export function drawWindowed(list, count, items) {
  let s = list._window;
  const first = !s;
  if (first) {
    s = { heights: new Float64Array(0), estimate: FIRST_ESTIMATE, start: 0, end: 0 };
    list._window = s;
    list.style.overflowAnchor = 'none';
    listenOnce();
    // A list that scrolls inside a box of its own (the box holds the list
    // alone, and the list's padding stands in for the items not drawn).
    s.box = list.parentElement?.classList.contains('scroll-box') ? list.parentElement : null;
    if (s.box) {
      s.box.addEventListener('scroll', schedule, { passive: true });
      takeJumpKeys(list, s.box);
    }
  }
  // A change of the list's length moves the items after it; their measured
  // heights are kept for the positions, as items are alike in height.
  if (s.heights.length !== count) {
    const heights = new Float64Array(count).fill(s.estimate);
    heights.set(s.heights.subarray(0, Math.min(count, s.heights.length)));
    s.heights = heights;
  }
  s.count = count;
  s.items = items;
  if (count > WHOLE) windowed.add(list);
  else windowed.delete(list);
  // The first draw (at start-up) reads nothing of the layout, which would
  // make the web view lay the page out there and then: it draws the leading
  // screens' worth of items, and the next frame's check, when the page is
  // laid out anyway, puts the window where the screen is.
  if (first && count > WHOLE) {
    drawRange(list, s, 0, Math.min(count, Math.ceil((2 * window.innerHeight) / s.estimate)));
    schedule();
    return;
  }
  if (count <= WHOLE) {
    place(list, s);
    return;
  }
  // A change of what the list holds draws the same stretch of it again,
  // reading nothing of the layout: the page's other views change in the
  // same moment, and each read would have the web view lay the page out
  // anew. The next frame's check measures what was drawn and moves the
  // window where the screen is, before that frame is painted.
  const size = Math.max(1, s.end - s.start);
  const start = Math.min(s.start, Math.max(0, count - size));
  drawRange(list, s, start, Math.min(count, start + size));
  s.unmeasured = true;
  schedule();
}

// The absolute position in the list of one of its drawn items.
export function itemIndex(list, item) {
  const at = Array.prototype.indexOf.call(list.children, item);
  return at < 0 ? -1 : (list._window?.start ?? 0) + at;
}

// Brings the item at `index` into view, drawn at once, and gives its
// element (null when there is no such item).
export function revealItem(list, index) {
  const s = list._window;
  if (!s || index < 0 || index >= s.count) return null;
  if (s.count > WHOLE) {
    const y = sum(s.heights, 0, index);
    if (s.box) {
      s.box.scrollIntoView({ block: 'nearest' });
      s.box.scrollTop = y - s.box.clientHeight / 3;
    } else {
      window.scrollTo(0, window.scrollY + list.getBoundingClientRect().top + y - window.innerHeight / 3);
    }
    place(list, s);
  }
  const item = list.children[index - s.start] ?? null;
  item?.scrollIntoView({ block: 'nearest' });
  return item;
}

function sum(heights, from, to) {
  let total = 0;
  for (let i = from; i < to; i++) total += heights[i];
  return total;
}

// Where a list is seen, in the window's coordinates: the window, or the
// list's own box where it scrolls inside one (`size` its height, whether on
// screen or not); and the top of the list (its first item's place).
function viewOf(list) {
  const content = list.getBoundingClientRect().top;
  const box = list._window?.box;
  if (!box) return { top: 0, bottom: window.innerHeight, size: window.innerHeight, content };
  const top = box.getBoundingClientRect().top + box.clientTop;
  return { top, bottom: top + box.clientHeight, size: box.clientHeight, content };
}

// The items between `above` and `below` pixels of the view's top and
// bottom edges.
function rangeInView(list, s, above, below) {
  const view = viewOf(list);
  const from = view.top - view.content - above;
  const to = view.bottom - view.content + below;
  let y = 0;
  let start = 0;
  while (start < s.count && y + s.heights[start] <= from) y += s.heights[start++];
  let end = start;
  while (end < s.count && y < to && end - start < MOST) y += s.heights[end++];
  return [start, Math.max(end, Math.min(start + 1, s.count))];
}

function place(list, s) {
  let [start, end] = [0, s.count];
  if (s.count > WHOLE) {
    const { size } = viewOf(list);
    [start, end] = rangeInView(list, s, size, size);
  }
  // An item on screen stays where it was on screen, whatever the items
  // measured above it turned out to be.
  const anchor = firstOnScreen(list, s);
  drawRange(list, s, start, end);
  if (s.count > WHOLE) measure(list, s);
  if (anchor) {
    const now = list.children[anchor.index - s.start];
    if (now) {
      const shift = now.getBoundingClientRect().top - anchor.top;
      if (Math.abs(shift) >= 1) {
        if (s.box) s.box.scrollTop += shift;
        else window.scrollBy(0, shift);
      }
    }
  }
}

function drawRange(list, s, start, end) {
  patchList(list, s.items(start, end));
  s.start = start;
  s.end = end;
  pad(list, s);
}

// The padding that stands in for the items before and after the window.
function pad(list, s) {
  list.style.paddingTop = `${sum(s.heights, 0, s.start)}px`;
  list.style.paddingBottom = `${sum(s.heights, s.end, s.count)}px`;
}

function firstOnScreen(list, s) {
  if (s.count <= WHOLE || s.end <= s.start) return null;
  const view = viewOf(list);
  const children = list.children;
  for (let k = 0; k < children.length; k++) {
    const rect = children[k].getBoundingClientRect();
    if (rect.bottom > view.top) return rect.top < view.bottom ? { index: s.start + k, top: rect.top } : null;
  }
  return null;
}

// Each drawn item's height is the distance to the next one's top, margins
// included; the last one is taken as the others' mean. The first measure
// sets the estimate for the items not yet drawn.
function measure(list, s) {
  const children = list.children;
  const n = children.length;
  if (n < 2) return;
  const tops = [];
  for (let k = 0; k < n; k++) tops.push(children[k].getBoundingClientRect().top);
  let total = 0;
  for (let k = 0; k + 1 < n; k++) total += tops[k + 1] - tops[k];
  // A list not laid out (not shown) has nothing to measure.
  if (!(total > 0)) return;
  for (let k = 0; k + 1 < n; k++) s.heights[s.start + k] = tops[k + 1] - tops[k];
  s.heights[s.start + n - 1] = total / (n - 1);
  if (!s.measured) {
    s.measured = true;
    s.estimate = total / (n - 1);
    for (let i = s.end; i < s.count; i++) s.heights[i] = s.estimate;
    for (let i = 0; i < s.start; i++) s.heights[i] = s.estimate;
    pad(list, s);
  }
}

// One check per frame, after a scroll, a resize, or a change of the page's
// height: a list whose screen's worth of items is not all drawn is drawn
// again around what is now on screen.
function check() {
  scheduled = false;
  for (const list of windowed) {
    // A list taken out of the page is drawn again, and so held again, when
    // it is put back.
    if (!list.isConnected) {
      windowed.delete(list);
      continue;
    }
    const s = list._window;
    if (!s.measured || s.unmeasured) {
      s.unmeasured = false;
      measure(list, s);
    }
    const margin = viewOf(list).size / 4;
    const [start, end] = rangeInView(list, s, margin, margin);
    if (start < s.start || end > s.end) place(list, s);
  }
}

// The keys that move a box by a screen or to an end (Home, End, Page Up,
// Page Down), in the box or on an item in it: the box moves and the items
// that come into view are drawn in the same task, so the next frame shows
// them. Left to the web view, the move lands a frame or more before the
// list hears of it, and the box shows its padding, blank, meanwhile. The
// box takes the focus on a click, so that the keys reach it.
const JUMPS = {
  Home: () => 0,
  End: (box) => box.scrollHeight,
  PageUp: (box) => box.scrollTop - box.clientHeight * 0.9,
  PageDown: (box) => box.scrollTop + box.clientHeight * 0.9,
};

function takeJumpKeys(list, box) {
  if (!box.hasAttribute('tabindex')) box.tabIndex = 0;
  box.addEventListener('keydown', (e) => {
    const to = JUMPS[e.key];
    const field = e.target instanceof Element && e.target.closest('input, select, textarea, [contenteditable]');
    if (!to || field || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey || e.defaultPrevented) return;
    e.preventDefault();
    jumpTo(list, box, to(box), e.key === 'End');
  });
}

function jumpTo(list, box, y, toEnd) {
  const s = list._window;
  box.scrollTop = y;
  if (!s || s.count <= WHOLE) return;
  // The items measured at the new place change the padding above them and
  // so the end; the end is sought again until it holds still.
  for (let tries = 0; tries < 3; tries++) {
    place(list, s);
    if (!toEnd || box.scrollTop + box.clientHeight >= box.scrollHeight - 1) break;
    box.scrollTop = box.scrollHeight;
  }
}

function schedule() {
  if (scheduled || windowed.size === 0) return;
  scheduled = true;
  requestAnimationFrame(check);
}

function listenOnce() {
  if (listenOnce.done) return;
  listenOnce.done = true;
  window.addEventListener('scroll', schedule, { passive: true });
  window.addEventListener('resize', schedule);
  new ResizeObserver(schedule).observe(document.body);
}

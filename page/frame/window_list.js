// Long lists drawn only where they are seen. A list of up to WHOLE items is
// drawn whole; a longer one holds the items in view and a view's height
// either side of them, and stands in for the rest with its own top and bottom
// padding, so that the page (or the list's own box, where the list scrolls
// inside one) keeps its height and its scroll bar stays true. Scrolling the
// page or the list, a resized window, or anything above the list changing
// its height draws the items that came into view. Drawing 5,000 formulas in
// full took the real window's web view over a second of layout; a window of
// them takes a few milliseconds, whatever the list's length.
//
// Each list is one stop of the Tab key (roving.js): Up and Down move the
// focus between its items, Left and Right between an item and its buttons,
// Home, End, Page Up and Page Down to its ends and by a screen; items not
// drawn are drawn as the focus comes to them. The list itself stands in as
// the stop while the item that holds it is not drawn, and gives the focus
// on to that item when Tab comes to it.
import { patchList } from './list_dom.js';
import { quiet, stopsOf, listKey, moveStop } from './roving.js';

const WHOLE = 300;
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
    s = { heights: new Float64Array(0), estimate: FIRST_ESTIMATE, start: 0, end: 0, current: 0, stop: null };
    list._window = s;
    list.style.overflowAnchor = 'none';
    listenOnce();
    // A list that scrolls inside a box of its own (the list's padding stands
    // in for the items not drawn; the box may hold a heading above it).
    s.box = list.parentElement?.closest('.scroll-box') ?? null;
    if (s.box) {
      s.box.addEventListener('scroll', schedule, { passive: true });
      takeJumpKeys(list, s.box);
    }
    takeFocusKeys(list, s);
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
  const focused = list.contains(document.activeElement);
  patchList(list, s.items(start, end));
  s.start = start;
  s.end = end;
  pad(list, s);
  placeStop(list, s);
  // The item that had the focus was drawn anew, or left the window: the
  // focus stays in the list, on the item at its place or on the list.
  if (focused && !list.contains(document.activeElement)) {
    s.restoring = true;
    (s.stop ?? list).focus({ preventScroll: true });
    s.restoring = false;
  }
}

// ---- the Tab stop -------------------------------------------------------------

const drawnItem = (list, s, index) => (index >= s.start && index < s.end ? list.children[index - s.start] ?? null : null);

function placeStop(list, s) {
  s.current = Math.max(0, Math.min(s.current, s.count - 1));
  s.stop = moveStop(list, s.stop, drawnItem(list, s, s.current), s.count === 0);
}

// Gives the item at `index` the focus, drawn and in view (in its box, and
// in the window clear of the header).
function focusItem(list, s, index) {
  if (s.count === 0) return;
  s.current = Math.max(0, Math.min(index, s.count - 1));
  const item = drawnItem(list, s, s.current) ?? revealItem(list, s.current);
  placeStop(list, s);
  if (!item) return;
  item.focus({ preventScroll: true });
  item.scrollIntoView({ block: 'nearest' });
}

// How many items a screen of the list holds.
function perScreen(list, s) {
  const box = s.box ?? list.closest('.scroll-box');
  const view = box ? box.clientHeight : window.innerHeight;
  return Math.max(1, Math.floor((0.9 * view) / s.estimate));
}

function takeFocusKeys(list, s) {
  // New items and their buttons are out of the order of the Tab key.
  list._prepare = quiet;
  list.addEventListener('focusin', (e) => {
    if (e.target === list) {
      // Tab came to the list while its stop is not drawn: on to the item.
      if (!s.restoring && !list.contains(e.relatedTarget)) focusItem(list, s, s.current);
      return;
    }
    const item = e.target instanceof Element ? e.target.closest('li') : null;
    if (!item || item.parentElement !== list) return;
    s.current = s.start + Array.prototype.indexOf.call(list.children, item);
    placeStop(list, s);
  });
  list.addEventListener('keydown', (e) => {
    const key = listKey(e);
    if (!key) return;
    const item = e.target instanceof Element ? e.target.closest('li') : null;
    const here = item && item.parentElement === list ? s.start + Array.prototype.indexOf.call(list.children, item) : s.current;
    if (key === 'ArrowLeft' || key === 'ArrowRight') {
      if (!item || item.parentElement !== list) return;
      const stops = stopsOf(item);
      const at = stops.indexOf(e.target);
      const next = stops[Math.max(0, Math.min(stops.length - 1, at + (key === 'ArrowRight' ? 1 : -1)))];
      e.preventDefault();
      next?.focus();
      return;
    }
    // The keys that move a screen or to an end move the box itself where the
    // list has one (takeJumpKeys, on the box, after this).
    if (s.box && key in JUMPS) {
      s.jumpFrom = { index: here, top: (item ?? list).getBoundingClientRect().top };
      return;
    }
    e.preventDefault();
    const step = { ArrowUp: -1, ArrowDown: 1, PageUp: -perScreen(list, s), PageDown: perScreen(list, s) }[key];
    const to = key === 'Home' ? 0 : key === 'End' ? s.count - 1 : here + step;
    focusItem(list, s, to);
  });
}

// After a jump of the box: the focus goes to the item at the list's end
// for Home and End, and otherwise to the one now where the focused item was
// on screen.
function focusAfterJump(list, s, key) {
  const from = s.jumpFrom;
  s.jumpFrom = null;
  if (!from || s.count === 0) return;
  if (key === 'Home' || key === 'End') {
    focusItem(list, s, key === 'Home' ? 0 : s.count - 1);
    return;
  }
  const children = [...list.children];
  const view = viewOf(list);
  let at = children.findIndex((c) => c.getBoundingClientRect().bottom > from.top);
  if (at < 0) at = children.length - 1;
  const within = (k) => { const r = children[k].getBoundingClientRect(); return r.top >= view.top && r.bottom <= view.bottom; };
  while (at > 0 && !within(at) && children[at].getBoundingClientRect().top > view.top) at--;
  while (at < children.length - 1 && !within(at) && children[at].getBoundingClientRect().bottom < view.bottom) at++;
  focusItem(list, s, s.start + at);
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
// Page Down), on an item in it: the box moves and the items that come into
// view are drawn in the same task, so the next frame shows them. Left to
// the web view, the move lands a frame or more before the list hears of it,
// and the box shows its padding, blank, meanwhile. An item takes the focus
// on a click, so that the keys reach it.
const JUMPS = {
  Home: () => 0,
  End: (box) => box.scrollHeight,
  PageUp: (box) => box.scrollTop - box.clientHeight * 0.9,
  PageDown: (box) => box.scrollTop + box.clientHeight * 0.9,
};

function takeJumpKeys(list, box) {
  box.addEventListener('keydown', (e) => {
    const to = JUMPS[e.key];
    const field = e.target instanceof Element && e.target.closest('input, select, textarea, [contenteditable]');
    // The box may show another view than this list (the verification area).
    if (!to || field || !list.contains(e.target) || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey || e.defaultPrevented) return;
    e.preventDefault();
    jumpTo(list, box, to(box), e.key === 'End');
    focusAfterJump(list, list._window, e.key);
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

// What the long lists and tables share to be one stop of the Tab key (a
// roving tab stop): the one item that takes the focus from Tab has tabindex
// 0, every other item and every control inside an item -1, so that the
// arrow keys, Home, End, Page Up and Page Down move inside the list and the
// next Tab leaves it.

const CONTROLS = 'button, input, select, textarea, a[href], [tabindex]';

// Takes the items `items` (elements) and the controls inside them out of the
// order of the Tab key.
export function quiet(items) {
  for (const item of items) {
    item.tabIndex = -1;
    for (const el of item.querySelectorAll(CONTROLS)) el.tabIndex = -1;
  }
}

// The item and the controls inside it, in order, that Left and Right move
// between.
export const stopsOf = (item) => [item, ...item.querySelectorAll('button, input, select, textarea, a[href]')];

// Whether a key is one the list answers: no modifier but Shift on none of
// them, and not typed into a field inside the list.
export function listKey(e) {
  if (e.defaultPrevented || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey || e.isComposing) return null;
  const field = e.target instanceof Element && e.target.closest('input:not([type="checkbox"]), select, textarea, [contenteditable]');
  if (field) return null;
  return ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown'].includes(e.key) ? e.key : null;
}

// Moves the Tab stop from `old` (an element or null) to `next`; `holder`
// (the list or table) is the stop itself while none of its items drawn is
// (`next` null), and no stop at all when it has no items (`empty`).
export function moveStop(holder, old, next, empty) {
  if (old && old !== next && old.isConnected) old.tabIndex = -1;
  if (next) next.tabIndex = 0;
  if (next || empty) holder.removeAttribute('tabindex');
  else holder.tabIndex = 0;
  return next;
}

// Building list markup safely. `html` is a tagged template whose every
// interpolated value is escaped (shown literally), unless it was made by
// `html` itself; items carry their identifiers in data-* attributes, and one
// delegated listener per list answers all of its buttons. No markup carries
// an inline event handler.
import { esc } from './dom.js';

class Markup {
  constructor(text) {
    this.text = text;
  }
  toString() {
    return this.text;
  }
}

const part = (v) => {
  if (v instanceof Markup) return v.text;
  if (Array.isArray(v)) return v.map(part).join('');
  return esc(v);
};

export function html(strings, ...values) {
  let out = strings[0];
  for (let i = 0; i < values.length; i++) out += part(values[i]) + strings[i + 1];
  return new Markup(out);
}

// Replaces the list's content in one assignment.
export function setListMarkup(list, markup) {
  list.innerHTML = part(markup);
}

// Calls `handler(action, dataset, button)` for a click on an element of the
// list that carries data-act.
export function onListAction(list, handler) {
  list.addEventListener('click', (e) => {
    const button = e.target instanceof Element ? e.target.closest('[data-act]') : null;
    if (!button || !list.contains(button)) return;
    handler(button.dataset.act, button.dataset, button);
  });
}

// Where two lists of keys differ: the items before `start` and those from
// `endPrev` (in `prev`) and `endNext` (in `next`) on are the same in both.
export function changedRun(prev, next) {
  let start = 0;
  const common = Math.min(prev.length, next.length);
  while (start < common && prev[start] === next[start]) start++;
  let endPrev = prev.length;
  let endNext = next.length;
  while (endPrev > start && endNext > start && prev[endPrev - 1] === next[endNext - 1]) {
    endPrev--;
    endNext--;
  }
  return { start, endPrev, endNext };
}

// Redraws a long list as `items` (one markup text per item, each one
// element), touching only what changed since the last draw: the items that
// lead and trail unchanged stay in place, and between them every item drawn
// before that comes again, in the same order, stays too; only the items
// that are new are made, each run of them in one step. Adding, editing or
// deleting one entry of a list of thousands so costs about as much as in a
// list of ten, also where only a window of the list is drawn and the
// change shifts the window's items by one. `list._prepare`, where a list
// has one, is given each run of new items before they are shown.
export function patchList(list, items) {
  const next = items.map(String);
  const prev = list._drawn;
  if (!prev || prev.length !== list.children.length) {
    list.innerHTML = next.join('');
    list._prepare?.(list.children);
    list._drawn = next;
    return;
  }
  const { start, endPrev, endNext } = changedRun(prev, next);
  const old = Array.prototype.slice.call(list.children, start, endPrev);
  const after = endPrev < list.children.length ? list.children[endPrev] : null;
  // Where each old item's markup stands in the old run, in order.
  const places = new Map();
  for (let k = 0; k < old.length; k++) {
    const m = prev[start + k];
    const at = places.get(m);
    if (at) at.push(k);
    else places.set(m, [k]);
  }
  let i = 0; // the first old item neither kept nor removed yet
  let made = [];
  const make = () => {
    if (made.length === 0) return;
    const t = document.createElement('template');
    t.innerHTML = made.join('');
    list._prepare?.(t.content.children);
    list.insertBefore(t.content, i < old.length ? old[i] : after);
    made = [];
  };
  for (let j = start; j < endNext; j++) {
    const at = places.get(next[j]);
    while (at && at.length && at[0] < i) at.shift();
    if (!at || at.length === 0) {
      made.push(next[j]);
      continue;
    }
    make();
    const keep = at.shift();
    for (; i < keep; i++) old[i].remove();
    i = keep + 1;
  }
  make();
  for (; i < old.length; i++) old[i].remove();
  list._drawn = next;
}

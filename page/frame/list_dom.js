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
// lead and trail unchanged stay in place and only the run between them is
// replaced, in one step. Adding, editing or deleting one entry of a list of
// thousands so costs about as much as in a list of ten.
export function patchList(list, items) {
  const next = items.map(String);
  const prev = list._drawn;
  if (!prev || prev.length !== list.children.length) {
    list.innerHTML = next.join('');
    list._drawn = next;
    return;
  }
  const { start, endPrev, endNext } = changedRun(prev, next);
  const children = list.children;
  if (endPrev > start) {
    const gone = document.createRange();
    gone.setStartBefore(children[start]);
    gone.setEndAfter(children[endPrev - 1]);
    gone.deleteContents();
  }
  if (endNext > start) {
    const made = document.createElement('template');
    made.innerHTML = next.slice(start, endNext).join('');
    list.insertBefore(made.content, children[start] ?? null);
  }
  list._drawn = next;
}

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

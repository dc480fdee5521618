// The views that show the working state. Each registers its redraw once
// under one of the names core gives (`viewNames`); a change redraws the views
// its outcome names. A name core does not know, or a view not yet
// registered, is a fault of the page and fails loudly.
import { core } from '../core.js';

const views = new Map();

export function registerView(name, redrawView) {
  if (!core.viewNames().includes(name)) throw new Error(`no view is called ${name}`);
  views.set(name, redrawView);
}

export function redraw(...names) {
  for (const name of names) {
    const redrawView = views.get(name);
    if (!redrawView) throw new Error(`view ${name} is not registered`);
    redrawView();
  }
}

// What printing puts on paper: one of the documents registered here (the
// object report unless a button chose another), written into the print area
// as the page is about to be printed. A site's document is thousands of
// rows, far more work than anything the screen needs, and none of it is
// seen until it is on paper; so a button only chooses what to print and
// prints, and the web view's `beforeprint` (which Chromium and WebKit raise
// before their print dialog or their printing lays the page out) builds it
// from the library and the formula list as they stand then. Printing the
// page by any other road (Ctrl+P) prints the report of the moment.
import { $ } from './dom.js';
import { setListMarkup } from './list_dom.js';
import { printPage } from '../services/dialogs.js';

const DEFAULT = 'report';
// name → { markup: () => markup, release: () => void }
const documents = new Map();

// What the next printing prints.
let chosen = DEFAULT;

export function registerDocument(name, markup, release = () => {}) {
  documents.set(name, { markup, release });
}

function build() {
  const area = $('printArea');
  area.dataset.doc = chosen;
  setListMarkup(area, documents.get(chosen).markup());
}

// Prints `doc`. The choice holds until printing is over (`afterprint`): a
// web view may lay the page out for printing after print() has returned.
export function printDocument(doc) {
  chosen = doc;
  printPage();
}

export function initPrinting() {
  window.addEventListener('beforeprint', build);
  window.addEventListener('afterprint', () => {
    chosen = DEFAULT;
    for (const d of documents.values()) d.release();
  });
}

// What printing puts on paper: the object report, or the commissioning
// test sheet when its button asked for it. Either is written into the print
// area as the page is about to be printed. A site's report is thousands of
// rows, far more work than anything the screen needs, and none of it is
// seen until it is on paper; so a button only chooses what to print and
// prints, and the web view's `beforeprint` (which Chromium and WebKit raise
// before their print dialog or their printing lays the page out) builds it
// from the library and the formula list as they stand then. Printing the
// page by any other road (Ctrl+P) prints the report of the moment.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html, setListMarkup } from '../frame/list_dom.js';
import { printPage } from '../services/dialogs.js';
import { printedTestSheet, releaseTestSheet } from './test_sheet.js';
import { siteName, today } from './site_heading.js';

// Columns of the device table, as parts of the printable width: the names
// take what the code and the short columns leave, and wrap.
const DEVICE_COLUMNS = html`<colgroup><col style="width:6%"><col style="width:44%"><col style="width:18%"><col style="width:10%"><col style="width:22%"></colgroup>`;

function reportMarkup(r) {
  const devices = r.devices.length
    ? html`<table class="devices">${DEVICE_COLUMNS}<thead><tr>${r.columns.map((c) => html`<th>${c}</th>`)}</tr></thead><tbody>${r.devices.map((d) => html`<tr><td>${d.number}</td><td>${d.name}</td><td class="code">${d.code}</td><td>${d.zone}</td><td>${d.type}</td></tr>`)}</tbody></table>`
    : '';
  const formulas = r.formulas.length
    ? html`<ol>${r.formulas.map((f) => html`<li><code>${f.text}</code><br>${f.words}</li>`)}</ol>`
    : '';
  return html`<h1>${r.title}</h1>${siteLine()}<h2>${r.devicesHeading}</h2>${devices}<h2>${r.formulasHeading}</h2>${formulas}`;
}

// The site's name and the day the report is printed, under its title.
const siteLine = () => html`<p class="report-site">Объект: ${siteName()} · напечатано ${today()}</p>`;

const DOCUMENTS = {
  report: () => reportMarkup(core.objectReport()),
  testSheet: printedTestSheet,
};

// What the next printing prints; the report unless a button chose else.
let chosen = 'report';

function build() {
  const area = $('printArea');
  area.dataset.doc = chosen;
  setListMarkup(area, DOCUMENTS[chosen]());
}

// Prints `doc` ("report" or "testSheet"). The choice holds until printing
// is over (`afterprint`): a web view may lay the page out for printing
// after print() has returned.
export function printDocument(doc) {
  chosen = doc;
  printPage();
}

export function doReport() {
  printDocument('report');
}

export function initReport() {
  window.addEventListener('beforeprint', build);
  window.addEventListener('afterprint', () => {
    chosen = 'report';
    releaseTestSheet();
  });
}

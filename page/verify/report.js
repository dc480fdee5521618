// The object report: written into the print area, which only printing
// shows, as the page is about to be printed. A site's report is thousands of
// rows, far more work than anything the screen needs, and none of it is
// seen until it is on paper; so the button only prints, and the web view's
// `beforeprint` (which Chromium and WebKit raise before their print dialog
// or their printing lays the page out) builds the report from the library
// and the formula list as they stand then. Whatever prints the page prints
// the report of the moment.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html, setListMarkup } from '../frame/list_dom.js';
import { printPage } from '../services/dialogs.js';

export function reportMarkup(r) {
  const devices = r.devices.length
    ? html`<table><tr>${r.columns.map((c) => html`<th>${c}</th>`)}</tr>${r.devices.map((d) => html`<tr><td>${d.number}</td><td>${d.name}</td><td>${d.code}</td><td>${d.zone}</td><td>${d.type}</td></tr>`)}</table>`
    : '';
  const formulas = r.formulas.length
    ? html`<ol>${r.formulas.map((f) => html`<li><code>${f.text}</code><br>${f.words}</li>`)}</ol>`
    : '';
  return html`<h1>${r.title}</h1>${siteLine()}<h2>${r.devicesHeading}</h2>${devices}<h2>${r.formulasHeading}</h2>${formulas}`;
}

// The site's name and the day the report is printed, under its title.
const siteLine = () => html`<p class="report-site">Объект: ${$('siteName')?.value.trim() || 'Без названия'} · напечатано ${new Date().toLocaleDateString('ru-RU')}</p>`;

function buildReport() {
  setListMarkup($('printArea'), reportMarkup(core.objectReport()));
}

export function doReport() {
  printPage();
}

export function initReport() {
  window.addEventListener('beforeprint', buildReport);
}

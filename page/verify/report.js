// The object report: built into the print area, which only printing shows,
// then printed through the web view.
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
  return html`<h1>${r.title}</h1><h2>${r.devicesHeading}</h2>${devices}<h2>${r.formulasHeading}</h2>${formulas}`;
}

export function doReport() {
  setListMarkup($('printArea'), reportMarkup(core.objectReport()));
  printPage();
}

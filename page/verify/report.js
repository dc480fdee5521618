// The object report, printed: the library and the formula list in words,
// under the site's name and the day. Printing builds it when it goes to
// paper (frame/printing.js).
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html } from '../frame/list_dom.js';
import { printDocument, registerDocument } from '../frame/printing.js';
import { siteName, today } from '../frame/site_heading.js';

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
const siteLine = () => html`<p class="report-site">${core.reportSiteLine(siteName(), today())}</p>`;

function doReport() {
  printDocument('report');
}

export function initReport() {
  registerDocument('report', () => reportMarkup(core.objectReport()));
  $('btnReport').addEventListener('click', doReport);
}

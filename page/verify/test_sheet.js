// The commissioning test sheet, printed: the site's name and the day, then
// each cause of the cause-and-effect matrix as a heading with the table of
// what tripping it must do, a box to tick on each line, and the lines to
// sign at the end. Core gives every text; this draws them.
import { html } from '../frame/list_dom.js';
import { siteName, today } from './site_heading.js';

const COLUMNS = html`<colgroup><col style="width:23%"><col style="width:13%"><col style="width:11%"><col style="width:14%"><col style="width:26%"><col style="width:13%"></colgroup>`;

export function testSheetMarkup(s) {
  const head = html`<h1>${s.title}</h1><p class="doc-site"><b>${siteName()}</b> · ${today()}</p>`;
  if (s.empty) return html`${head}<p>${s.empty}</p>`;
  const columns = html`<thead><tr>${s.columns.map((c) => html`<th>${c}</th>`)}</tr></thead>`;
  const causes = s.causes.map((c) => html`<section class="cause"><h2>${c.name} — <span class="code">${c.code}</span></h2><table class="steps">${COLUMNS}${columns}<tbody>${c.steps.map(([effect, code, action, delay, condition]) => html`<tr><td>${effect}</td><td class="code">${code}</td><td>${action}</td><td>${delay}</td><td>${condition}</td><td class="tick"><span class="box"></span></td></tr>`)}</tbody></table></section>`);
  const note = s.malformedNote ? html`<p class="note">${s.malformedNote}</p>` : '';
  return html`${head}${causes}${note}<p class="sign">${s.signLine}</p>`;
}

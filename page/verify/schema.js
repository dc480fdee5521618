// The link schema: one line in words for every formula, drawn into the
// verification area; a site's schema draws only what is seen of it.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html } from '../frame/list_dom.js';
import { showInArea as show } from '../frame/verify_area.js';
import { drawWindowed } from '../frame/window_list.js';

// The schema's list: one element for every showing, so that what its
// window measured of its items serves the next showing too.
const schemaList = document.createElement('ol');
schemaList.className = 'schema';

function renderSchema() {
  const schema = core.linkSchema();
  if (schema.empty) {
    show(html`<div class="empty">${schema.empty}</div>`);
    return;
  }
  show(schemaList);
  schemaList.style.setProperty('--digits', String(String(schema.count).length));
  // Each item carries its number, as the window's first is rarely the first.
  drawWindowed(schemaList, schema.count, (start, end) => core.linkSchemaItems(start, end)
    .map((item, k) => html`<li value="${start + k + 1}">${item}</li>`));
}

export function initSchema() {
  $('btnSchema').addEventListener('click', renderSchema);
}

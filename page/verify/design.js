import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html } from '../frame/list_dom.js';
import { showInArea as show } from '../frame/verify_area.js';
import { drawWindowed } from '../frame/window_list.js';
import { request } from '../state/requests.js';

// The design checks: the count, then one line per finding, each of which
// brings its formula or device into view when clicked.
let findings = [];
const findingsList = document.createElement('ul');
findingsList.className = 'plain design';

function renderDesign() {
  const d = core.designChecks();
  findings = d.findings;
  const heading = d.clean
    ? html`<div class="status ok">${d.heading}</div>`
    : html`<div class="design-head"><b>${d.heading}</b></div>`;
  show(html`${heading}<div class="design-box"></div>`);
  if (findings.length === 0) return;
  $('verifyOut').querySelector('.design-box').replaceChildren(findingsList);
  drawWindowed(findingsList, findings.length, (start, end) => findings.slice(start, end)
    .map((f, k) => html`<li class="${f.kind}" data-finding="${start + k}" tabindex="0">${f.text}</li>`));
}

function showFinding(item) {
  const f = findings[Number(item.dataset.finding)];
  if (!f) return;
  if (f.formula >= 0) request('revealFormula', f.formula);
  else if (f.device >= 0) request('revealDevice', f.device);
}

export function initDesign() {
  $('btnDesign').addEventListener('click', renderDesign);
  // A finding reached by Tab is shown with Enter, as a click shows it.
  $('verifyOut').addEventListener('keydown', (e) => {
    const finding = e.key === 'Enter' && e.target instanceof Element ? e.target.closest('li[data-finding]') : null;
    if (finding) showFinding(finding);
  });
  $('verifyOut').addEventListener('click', (e) => {
    const finding = e.target instanceof Element ? e.target.closest('li[data-finding]') : null;
    if (finding) showFinding(finding);
  });
}

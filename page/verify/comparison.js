// The comparisons of the formula list with another's formulas (a panel's
// FLASH.cfg chosen here, a control of data.db through the database's road),
// as core counted them, drawn into the verification area; and the import
// button, which merges what core kept of the other's list into ours.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html } from '../frame/list_dom.js';
import { showInArea as show } from '../frame/verify_area.js';
import { notice } from '../frame/notices.js';
import { onFileChosen, readBytes } from '../services/files.js';
import { applyOutcome } from '../state/index.js';
import { handle } from '../state/requests.js';

// A comparison of the list with another's formulas, as core counted it:
// the counts, the import button, the first of our own the other lacks.
function showComparison(c) {
  const button = c.importLabel
    ? html`<div class="toolbar"><button class="ghost small" id="cmpImport">${c.importLabel}</button></div>`
    : '';
  const ours = c.onlyOurs > 0
    ? html`<div class="muted cmp-head">${c.oursHead}</div><ul class="plain cmp-list mono">${c.oursShown.map((f) => (f.malformed
      ? html`<li class="bad">${f.text}<span class="fnote">${c.malformedNote}</span></li>`
      : html`<li>${f.text}</li>`))}</ul>`
    : '';
  show(html`<div><b>${c.matchingLabel}:</b> ${c.matching} · <b>${c.onlyOursLabel}:</b> ${c.onlyOurs} · <b>${c.onlyTheirsLabel}:</b> ${c.onlyTheirs}</div>${button}${ours}`);
}

// `bytes`: the chosen file's content, or null when it could not be read.
function compareCfgBytes(bytes) {
  const c = core.compareCfg(bytes);
  if (c.toast) {
    notice(c.toast);
    return;
  }
  showComparison(c);
}

async function compareFile(file) {
  let bytes = null;
  try {
    bytes = await readBytes(file);
  } catch {
    bytes = null;
  }
  compareCfgBytes(bytes);
}

export function initComparison() {
  handle('showComparison', showComparison);
  $('btnCompare').addEventListener('click', () => $('fileCmp').click());
  onFileChosen($('fileCmp'), compareFile);
  // The area is not redrawn: the counts and the button stay, and a second
  // press adds nothing new.
  $('verifyOut').addEventListener('click', (e) => {
    const button = e.target instanceof Element ? e.target.closest('#cmpImport') : null;
    if (button) applyOutcome(core.importCompared(), { keep: true });
  });
}

// The panel's configuration file (FLASH.cfg): its devices go into the
// library, then, when the user says yes, its new formulas into the list, in
// one undo step. Core decides everything and writes every text; the page
// reads the file, asks, and shows.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { notice } from '../frame/notices.js';
import { askYesNo } from '../services/dialogs.js';
import { onFileChosen, readBytes } from '../services/files.js';
import { applyOutcome } from '../state/index.js';

export async function importCfg(file) {
  let bytes = null; // null tells core that the file could not be read
  try {
    bytes = await readBytes(file);
  } catch {
    bytes = null;
  }
  const found = applyOutcome(core.importCfg(bytes), { keep: true });
  if (!found.changed) return;
  let message = found.done;
  if (found.question !== null && askYesNo(found.question)) {
    applyOutcome(core.addCfgFormulas());
    message = found.doneWithFormulas;
  }
  notice(message);
}

export function initCfgImport() {
  $('btnCfg').addEventListener('click', () => $('fileCfg').click());
  onFileChosen($('fileCfg'), importCfg);
}

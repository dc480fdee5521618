// Entry of the page: loads the core, wires every card, then runs the
// start-up sequence.
import './frame/layout.css';
import './frame/theme.css';
import { loadCore } from './core.js';
import * as services from './services/index.js';
import { $, initFrame, applyPrefs, errorText } from './frame/index.js';
import { initState, load } from './state/index.js';
import { initDevices, renderDevices, updatePreview, openAdd, libraryIsEmpty } from './library/devices.js';
import { initExchange } from './library/exchange.js';
import { initCfgImport } from './exchange/cfg_import.js';
import { initDatabase } from './exchange/database.js';
import { initEditor, addRow, update } from './compose/editor.js';
import { initFormulaList, renderFormulas, addFormulas } from './compose/formula_list.js';
import { initWizard } from './compose/wizard.js';
import { initVerify } from './verify/verify.js';
import { initSite, loadSite } from './site/site.js';
import { initDrop } from './site/drop.js';
import { initSiteFiles } from './services/site_files.js';
import { initNativeFolder, hasNativeFolder } from './services/native_folder.js';
import { notice } from './frame/notices.js';
import { readWorkingCopy } from './services/store.js';

function showStartFailure(error) {
  const box = document.createElement('pre');
  box.className = 'start-failure';
  box.textContent = 'Не удалось запустить программу: ' + errorText(error);
  document.body.prepend(box);
}

// The start-up's steps are marked in the page's own clock (performance
// marks "vostrel-…"), for whoever measures where its time goes.
const mark = (name) => performance.mark(`vostrel-${name}`);

async function start() {
  // In the program the shell reads the working copy while the core loads.
  const [core, copy] = await Promise.all([loadCore(), readWorkingCopy()]);
  mark('core');
  // For checking a formula by hand from the developer console, and for the
  // tests: the one core object, the web view's services, and the merge the
  // later cards hand their formulas to.
  Object.assign(window, { core, services, addFormulas });
  initFrame();
  initState();
  initDevices();
  initExchange();
  initCfgImport();
  initEditor();
  initFormulaList();
  initWizard();
  initDatabase();
  initVerify();
  initSite();
  initDrop();
  initSiteFiles();
  // In the program's window on Linux the shell writes data.db in place:
  // the note's advice about browsers does not apply there.
  initNativeFolder().then(() => { if (hasNativeFolder()) $('dbNoteBrowsers').hidden = true; });

  applyPrefs();
  load(copy);
  loadSite();
  mark('loaded');
  renderDevices();
  mark('devices');
  renderFormulas();
  mark('formulas');
  updatePreview();
  if (libraryIsEmpty()) openAdd();
  addRow($('triggers'), false);
  addRow($('actions'), true);
  update();
  document.documentElement.dataset.state = 'ready';
  mark('ready');
  // In the program, the window learns that the page is there again; a start
  // that follows a crash of the page's process is told.
  window.__VOSTREL__?.invoke('window.page_started', {}).then((afterCrash) => {
    if (afterCrash === true) notice('Страница программы перезапущена после сбоя. Данные на месте.');
  }).catch(() => {});
  // The first frame that shows all of it, laid out and painted.
  requestAnimationFrame(() => setTimeout(() => mark('shown')));
}

start().catch((error) => {
  document.documentElement.dataset.state = 'failed';
  showStartFailure(error);
  throw error;
});

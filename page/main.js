// Entry of the page: loads the core, wires every card, then runs the
// start-up sequence.
import './frame/layout.css';
import './frame/theme.css';
import { loadCore } from './core.js';
import * as services from './services/index.js';
import { $, initFrame, applyPrefs, errorText } from './frame/index.js';
import { initState, load, applyOutcome } from './state/index.js';
import { initDevices, renderDevices, updatePreview, openAdd, libraryIsEmpty } from './library/devices.js';
import { initExchange, importDevices } from './library/exchange.js';
import { initSheetImport, importSheet } from './library/sheet_import.js';
import { initCfgImport, importCfg } from './exchange/cfg_import.js';
import { initDatabase, readDbFile } from './exchange/database.js';
import { initEditor, addRow } from './compose/editor.js';
import { initFormulaList, renderFormulas } from './compose/formula_list.js';
import { initWizard, updateZoneInfo } from './compose/wizard.js';
import { initSchema } from './verify/schema.js';
import { initZoneMatrix } from './verify/zone_matrix.js';
import { initCeMatrix } from './verify/ce_matrix.js';
import { initCeExport } from './verify/ce_export.js';
import { initDesign } from './verify/design.js';
import { initComparison } from './verify/comparison.js';
import { initReport } from './verify/report.js';
import { initTestSheet } from './verify/test_sheet.js';
import { initPdfExport } from './verify/pdf_export.js';
import { initSite, loadSite, settleUnsaved, takeSite } from './site/site.js';
import { initRecent } from './site/recent.js';
import { initDrop } from './site/drop.js';
import { initSiteFiles } from './services/site_files.js';
import { initNativeFolder, hasNativeFolder } from './services/native_folder.js';
import { pageStarted } from './services/shell.js';
import { initPrinting } from './frame/printing.js';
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
// Resolves once the next frame has been painted. A page not shown (a
// window started hidden or minimised) paints no frame: it goes on at once,
// or after a second where frames are held back all the same.
const afterNextFrame = () => new Promise((resolve) => {
  if (document.visibilityState === 'hidden') {
    setTimeout(resolve);
    return;
  }
  requestAnimationFrame(() => setTimeout(resolve));
  setTimeout(resolve, 1000);
});
// The page's script has begun to run.
mark('script');

async function start() {
  // In the program the shell reads the working copy while the core loads.
  const [core, copy] = await Promise.all([loadCore(), readWorkingCopy()]);
  mark('core');
  // For checking a formula by hand from the developer console, and for the
  // tests: the one core object, the web view's services, and the merge of
  // a list of formulas into the formula list.
  const addFormulas = (list) => applyOutcome(core.addFormulas(list));
  Object.assign(window, { core, services, addFormulas });
  initFrame();
  initState();
  initDevices();
  initExchange();
  initSheetImport();
  initCfgImport();
  initEditor();
  initFormulaList();
  initWizard();
  initDatabase();
  initPrinting();
  initSchema();
  initZoneMatrix();
  initComparison();
  initReport();
  initCeMatrix();
  initCeExport();
  initTestSheet();
  initDesign();
  initPdfExport();
  initSite();
  initRecent();
  initDrop({ settleUnsaved, takeSite, importCfg, readDbFile, importDevices, importSheet });
  initSiteFiles();
  // In the program's window on Linux the shell writes data.db in place:
  // the note's advice about browsers does not apply there.
  initNativeFolder(core.folderEntryFailure).then(() => { if (hasNativeFolder()) $('dbNoteBrowsers').hidden = true; });

  applyPrefs();
  load(copy);
  loadSite();
  mark('loaded');
  // The first screen: the site's header and the device library, with the
  // add form open on an empty library.
  renderDevices();
  updatePreview();
  if (libraryIsEmpty()) openAdd();
  mark('devices');
  // That is painted first; the rest of the page, below it, is drawn in one
  // piece right after that frame. Only then is the page ready.
  await afterNextFrame();
  mark('shown');
  updateZoneInfo();
  renderFormulas();
  mark('formulas');
  // Each new row brings the editor's status up to date.
  addRow($('triggers'), false);
  addRow($('actions'), true);
  document.documentElement.dataset.state = 'ready';
  mark('ready');
  // In the program, the window learns that the page is there again; a start
  // that follows a crash of the page's process is told.
  pageStarted().then((afterCrash) => {
    if (afterCrash === true) notice(core.pageRestartedNotice());
  }).catch(() => {});
}

start().catch((error) => {
  document.documentElement.dataset.state = 'failed';
  showStartFailure(error);
  throw error;
});

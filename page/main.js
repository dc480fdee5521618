// Entry of the page: loads the core, makes the page's functions reachable by
// their names, then runs the start-up sequence.
import './frame/layout.css';
import './frame/theme.css';
import { loadCore } from './core.js';
import * as services from './services/index.js';
import { initFrame, applyPrefs, errorText } from './frame/index.js';
import { initState, load } from './state/index.js';

// Names the core gives the page, exposed as globals as well, so that the
// page's functions can be called by name from anywhere (and from the
// developer console when checking a formula by hand).
const CORE_NAMES = [
  'pad', 'devCode', 'validDev', 'ucToDevice', 'TYPE_LABEL', 'TYPE_COLOR', 'SENSOR_SET', 'SOUNDER_SET',
  'hex2', 'zPart', 'aPart', 'mkTerm', 'parseFormula', 'describeCode', 'describeFormula', 'ensureDeviceForCode',
  'findFormulas',
];

function showStartFailure(error) {
  const box = document.createElement('pre');
  box.className = 'start-failure';
  box.textContent = 'Не удалось запустить программу: ' + errorText(error);
  document.body.prepend(box);
}

async function start() {
  const core = await loadCore();
  for (const name of CORE_NAMES) if (name in core) window[name] = core[name];
  window.core = core;
  window.services = services;
  initFrame();
  initState();
  // Start-up sequence: each step is added with the view that owns it.
  applyPrefs();
  load();
  // Next: draw the device library and the formula list, the code preview,
  // the add section for an empty library, the first editor rows, the formula.
  document.documentElement.dataset.state = 'ready';
}

start().catch((error) => {
  document.documentElement.dataset.state = 'failed';
  showStartFailure(error);
  throw error;
});

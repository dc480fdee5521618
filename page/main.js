// Entry of the page: loads the core, makes the page's functions reachable by
// their names, then runs the start-up sequence.
import './frame/base.css';
import { loadCore } from './core.js';
import * as services from './services/index.js';

// Names the core gives the page, exposed as globals as well, so that the
// page's functions can be called by name from anywhere (and from the
// developer console when checking a formula by hand).
const CORE_NAMES = [
  'pad', 'devCode', 'validDev', 'ucToDevice', 'TYPE_LABEL', 'TYPE_COLOR', 'SENSOR_SET', 'SOUNDER_SET',
];

function showStartFailure(error) {
  const box = document.createElement('pre');
  box.className = 'start-failure';
  box.textContent = 'Не удалось запустить программу: ' + (error && error.name ? error.name + ': ' + error.message : String(error));
  document.body.prepend(box);
}

async function start() {
  const core = await loadCore();
  for (const name of CORE_NAMES) if (name in core) window[name] = core[name];
  window.core = core;
  window.services = services;
  // Start-up sequence: each step is added with the view that owns it.
  document.documentElement.dataset.state = 'ready';
}

start().catch((error) => {
  document.documentElement.dataset.state = 'failed';
  showStartFailure(error);
  throw error;
});

// The tool's core, compiled to WebAssembly and bundled into the page. It is
// loaded once, before the start-up sequence runs, and reached through one
// frozen object: every function the bindings offer (they list their own
// names) and the device type tables.
import createVostrelCore from 'vostrel-core';

const TABLES = ['TYPE_LABEL', 'TYPE_COLOR', 'SENSOR_SET', 'SOUNDER_SET'];

export let core = null;

export async function loadCore() {
  const module = await createVostrelCore();
  const api = {};
  for (const name of module.coreNames()) api[name] = module[name];
  for (const name of TABLES) api[name] = Object.freeze(module[name]);
  core = Object.freeze(api);
  return core;
}

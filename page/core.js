// The tool's core, compiled to WebAssembly and bundled into the page. It is
// loaded once, before the start-up sequence runs.
import createVostrelCore from 'vostrel-core';

export let core = null;

export async function loadCore() {
  core = await createVostrelCore();
  return core;
}

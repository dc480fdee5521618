// What one view asks of another without knowing it: to bring a formula or a
// device into view, to show a comparison, to note a site file among the
// recent ones (with the browser's handle to it, if any), to open a recent
// one. The view that can do it handles
// the request; one nobody handles, or a name not known, is a fault of the
// page and fails loudly.
const NAMES = Object.freeze(['revealFormula', 'revealDevice', 'showComparison', 'addRecent', 'openRecent']);

const handlers = new Map();

const known = (name) => {
  if (!NAMES.includes(name)) throw new Error(`no request is called ${name}`);
  return name;
};

export function handle(name, handler) {
  handlers.set(known(name), handler);
}

export function request(name, ...args) {
  const handler = handlers.get(known(name));
  if (!handler) throw new Error(`nothing handles ${name}`);
  return handler(...args);
}

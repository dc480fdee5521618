// The database engine: SQLite in its own WebAssembly module, loaded when a
// database action first needs it.
// The engine is started at most once per page life; a failed start stays
// failed until the page is loaded again. Null when the page holds none.
let engineStart = null;

export function ensureSql() {
  engineStart ??= (async () => {
    const loaded = await import('vostrel-dbengine');
    if (typeof loaded?.default !== 'function') return null;
    const module = await loaded.default();
    const engine = {};
    for (const name of module.coreNames()) engine[name] = module[name];
    return Object.freeze(engine);
  })();
  return engineStart;
}


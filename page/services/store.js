// Key-value store: the web view's localStorage, which survives restarts.
// A read of a key never written gives null; a refused write throws, so that
// the caller can tell the user and keep what it holds in memory.
export function storeGet(key) {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function storeSet(key, value) {
  window.localStorage.setItem(key, String(value));
}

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

// In the program the shell keeps the working copy as one file in the
// per-user data folder, where no quota applies and a failed write is seen.
// Read before the core loads: { text } (null when there is no file yet),
// { text: null, error, kept } when the file could not be read (and where
// the shell moved it), or null where there is no such file (a browser),
// and the store above keeps it.
export async function readWorkingCopy() {
  const native = window.__VOSTREL__;
  if (!native) return null;
  const text = (v) => (typeof v === 'string' ? v : '');
  try {
    const got = await native.invoke('workcopy.read', {});
    if (!got || typeof got !== 'object') return null;
    return { text: typeof got.text === 'string' ? got.text : null, error: text(got.error), kept: text(got.kept) };
  } catch (error) {
    const reason = String(error?.message ?? error);
    if (/^command .* not found$/.test(reason)) return null;
    return { text: null, error: reason, kept: '' };
  }
}

// Resolves once the shell has the file on the disk; rejects with the
// system's words.
export const writeWorkingCopy = (text) => window.__VOSTREL__.invoke('workcopy.write', { text });

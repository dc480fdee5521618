// The ControlConfig folder through the program's shell, where the web view
// has no folder access of its own (WebKit): the system's folder dialog, and
// files inside the chosen folder read and written by the shell, offered to
// the page as the same kind of handles the web view's own folder access
// gives (getDirectoryHandle, getFileHandle, getFile, createWritable). The
// shell reaches nothing outside the chosen folder (a name that leads out of
// it through a link is refused as a SecurityError); a file that did not
// exist when its handle was made is written as a new file, never over one
// that has come since (a backup is never replaced). A file's handle also
// tells what is at work on it as a database (busy()), and a write that
// failed for want of room on the disk is a QuotaExceededError, as the web
// view's own folder access tells it.
const invoke = (cmd, args) => window.__VOSTREL__.invoke(cmd, args);
let offered = false;
let memory = { get: () => '', set: () => {} };

// What the folder's refusals of a name say (core's folderEntryFailure),
// given at start-up.
let failure = (kind, name) => name;

export async function initNativeFolder(failureText) {
  failure = failureText;
  try {
    offered = Boolean(window.__VOSTREL__) && (await invoke('folder.offered', {})) === true;
  } catch {
    offered = false;
  }
}

export const hasNativeFolder = () => offered;

// Where the dialog opens, and where the chosen folder is remembered (with the site).
export function rememberFolderWith(get, set) {
  memory = { get, set };
}

const notFound = (name) => new DOMException(failure('missing', name), 'NotFoundError');
const mismatch = (name) => new DOMException(failure('mismatch', name), 'TypeMismatchError');
const outside = (name) => new DOMException(failure('outside', name), 'SecurityError');

function toBase64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

function fromBase64(text) {
  const raw = atob(text);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

class NativeFile {
  constructor(path, fresh) {
    this.kind = 'file';
    this.name = path[path.length - 1];
    this.path = path;
    this.fresh = fresh;
  }

  async getFile() {
    const { data } = await invoke('folder.read', { path: this.path });
    return new File([fromBase64(data)], this.name);
  }

  // SQLite at work on the file: { wal, journal } (the sizes of its log and
  // journal beside it) and { locked } (a lock of another program's).
  busy() {
    return invoke('folder.busy', { path: this.path });
  }

  async createWritable() {
    const parts = [];
    return {
      write: async (bytes) => { parts.push(new Uint8Array(bytes instanceof ArrayBuffer ? bytes : bytes.buffer ? new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength) : bytes)); },
      abort: async () => { parts.length = 0; },
      close: async () => {
        const size = parts.reduce((n, p) => n + p.length, 0);
        const all = new Uint8Array(size);
        let at = 0;
        for (const p of parts) { all.set(p, at); at += p.length; }
        try {
          await invoke('folder.write', { path: this.path, data: toBase64(all), fresh: this.fresh });
        } catch (error) {
          const full = /^ENOSPC: (.*)$/s.exec(error?.message ?? '');
          if (full) throw new DOMException(full[1], 'QuotaExceededError');
          throw error;
        }
      },
    };
  }
}

class NativeFolder {
  constructor(path, name) {
    this.kind = 'directory';
    this.path = path;
    this.name = name;
  }

  async getDirectoryHandle(name) {
    const { kind } = await invoke('folder.stat', { path: [...this.path, name] });
    if (kind === 'none') throw notFound(name);
    if (kind === 'outside') throw outside(name);
    if (kind !== 'folder') throw mismatch(name);
    return new NativeFolder([...this.path, name], name);
  }

  async getFileHandle(name, { create = false } = {}) {
    const { kind } = await invoke('folder.stat', { path: [...this.path, name] });
    if (kind === 'none' && !create) throw notFound(name);
    if (kind === 'outside') throw outside(name);
    if (kind !== 'none' && kind !== 'file') throw mismatch(name);
    return new NativeFile([...this.path, name], kind === 'none');
  }
}

// The chosen folder's handle, or null when the user cancelled.
export async function chooseNativeFolder() {
  const chosen = await invoke('folder.choose', { start: memory.get() });
  if (!chosen) return null;
  memory.set(chosen.path);
  return new NativeFolder([], chosen.name);
}

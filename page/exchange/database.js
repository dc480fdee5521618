// ControlConfig's database (data.db): the formula list written into it for
// one control, and a control's devices and formulas read out of it (merged,
// or only compared with the formula list). Core
// walks each action as a road of steps and decides every one of them (what
// to ask, where data.db is, the backup's name, what is written when, every
// text); the page performs each step with its files, dialogs and the
// database engine (SQLite in its own WebAssembly module), and hands back
// what came of it.
import { core } from '../core.js';
import { localNow } from '../services/clock.js';
import { $ } from '../frame/dom.js';
import { notice, tell } from '../frame/notices.js';
import { setStatus } from '../frame/status.js';
import { pickFile, dlBytes } from '../frame/transfer.js';
import { errorText } from '../frame/error_text.js';
import { askYesNo, promptText } from '../services/dialogs.js';
import { readBytes } from '../services/files.js';
import {
  hasFolderAccess, chooseFolder, getFile, getFolder, createFile, writeFileBytes,
} from '../services/folders.js';
import { applyOutcome } from '../state/index.js';
import { request } from '../state/requests.js';
import { ensureSql } from '../services/db_engine.js';

function setDbStatus(text, kind = '') {
  setStatus('dbStatus', text, kind);
}

// The file behind a chooser's File or a folder's file handle.
const fileOf = async (file) => (typeof file.getFile === 'function' ? file.getFile() : file);

// Performs one step of a road; `db` holds what the road has found so far:
// the engine, the chosen folder, the database file and the folder it lies
// in, its bytes, the open image, the new bytes, what was read.
async function perform(step, db) {
  switch (step.do) {
    case 'status':
      setDbStatus(step.text, step.kind);
      return null;
    case 'toast':
      notice(step.text);
      return null;
    case 'message':
      tell(step.text);
      return null;
    case 'ask':
      return { yes: askYesNo(step.text) };
    case 'prompt':
      return { text: promptText(step.text, step.default) };
    case 'pickFile': {
      // A file dropped on the window is the one chosen.
      const file = db.given ?? await pickFile(step.accept);
      db.given = null;
      if (file) Object.assign(db, { file, folder: null });
      return { chosen: Boolean(file), size: file ? file.size : 0 };
    }
    case 'startEngine':
      try {
        db.engine = await ensureSql();
        return db.engine ? { ok: true } : { error: step.noEngine };
      } catch (error) {
        return { error: errorText(error) };
      }
    case 'chooseFolder':
      try {
        db.root = await chooseFolder(step.mode);
        return db.root ? { chosen: true } : { cancelled: true };
      } catch {
        return { failed: true };
      }
    case 'findFile': {
      // What stands under a name that is no file is told as what it is.
      const odd = (error, kinds) => ({ found: false, ...(kinds[error?.name] ? { kind: kinds[error.name] } : {}) });
      let folder = db.root;
      try {
        for (const name of step.path.slice(0, -1)) folder = await getFolder(folder, name);
      } catch (error) {
        return odd(error, { SecurityError: 'outside' });
      }
      try {
        const handle = await getFile(folder, step.path[step.path.length - 1]);
        const { size } = await handle.getFile();
        Object.assign(db, { folder, file: handle });
        return { found: true, size };
      } catch (error) {
        return odd(error, { SecurityError: 'outside', TypeMismatchError: 'folder' });
      }
    }
    case 'checkFree':
      try {
        return await freeOf(db);
      } catch (error) {
        return { error: errorText(error) };
      }
    case 'sameFile':
      try {
        return { same: sameBytes(await readBytes(await fileOf(db.file)), db.bytes) };
      } catch (error) {
        // A chosen file that changed since it was chosen can no longer be read.
        if (!db.folder && error?.name === 'NotReadableError') return { same: false };
        return { error: errorText(error) };
      }
    case 'readFile':
      try {
        db.bytes = await readBytes(await fileOf(db.file));
        return { ok: true };
      } catch (error) {
        return { error: errorText(error) };
      }
    case 'openImage':
      db.image = new db.engine.DbImage(db.bytes);
      return {
        failure: db.image.failure(), damaged: db.image.damaged(),
        controlCount: db.image.controlCount(), prompt: db.image.prompt(),
      };
    case 'apply': {
      // The list as it is now, after the question: this is what is written.
      const done = db.image.apply(step.control, core.formulas());
      closeImage(db);
      db.newBytes = done.bytes;
      if (done.failure) return { failure: done.failure };
      const { bytes, ...counts } = done;
      return counts;
    }
    case 'readControl':
      db.content = db.image.read(step.control);
      closeImage(db);
      return db.content.failure ? { failure: db.content.failure } : { ok: true };
    case 'merge': {
      const { controlName, formulas, devices } = db.content;
      const merged = applyOutcome(core.mergeDbRead(controlName, formulas, devices), { keep: true });
      const line = document.createElement('div');
      line.className = 'status ok';
      line.textContent = merged.resultLine;
      $('verifyOut').replaceChildren(line);
      return null;
    }
    case 'compare':
      // Only the list is read: nothing is merged or written.
      request('showComparison', core.compareFormulas(db.content.formulas,
        db.content.devices.filter((_, i) => i % 2 === 0)));
      return null;
    case 'clock':
      return localNow();
    case 'fileExists':
      try {
        await getFile(db.folder, step.name);
        return { exists: true };
      } catch (error) {
        if (error?.name === 'NotFoundError') return { exists: false };
        if (error?.name === 'TypeMismatchError') return { exists: true }; // a folder of that name
        return { error: errorText(error) };
      }
    case 'writeFile':
      try {
        const handle = await createFile(db.folder, step.name);
        await writeFileBytes(handle, step.bytes === 'new' ? db.newBytes : db.bytes);
        return { ok: true };
      } catch (error) {
        return { error: errorText(error), full: error?.name === 'QuotaExceededError' };
      }
    case 'save':
      return dlBytes(step.bytes === 'new' ? db.newBytes : db.bytes, step.name);
    default:
      throw new Error(`unknown database step ${step.do}`);
  }
}

// What is at work on the database file: the shell tells it of a file in
// its folder, log, journal and lock; of a folder of the web view's own the
// page sees the log and the journal beside the file, not a lock; of a file
// chosen alone, nothing.
async function freeOf(db) {
  if (typeof db.file?.busy === 'function') return db.file.busy();
  if (!db.folder) return { unseen: true };
  const sizeOf = async (name) => {
    try {
      return (await (await getFile(db.folder, name)).getFile()).size;
    } catch {
      return 0;
    }
  };
  return { wal: await sizeOf('data.db-wal'), journal: await sizeOf('data.db-journal') };
}

function sameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i += 1) if (a[i] !== b[i]) return false;
  return true;
}

function closeImage(db) {
  db.image?.delete();
  db.image = null;
}

// Walks a road to its end. The image is closed whatever happens.
async function walk(road, given = null) {
  const db = { given };
  let answer = null;
  try {
    for (;;) {
      const step = road.next(JSON.stringify(answer));
      if (step.do === 'end') return;
      answer = await perform(step, db);
    }
  } finally {
    closeImage(db);
    road.delete();
  }
}

const writeToDb = () => walk(new core.DbWriteRoad(core.formulas().length, hasFolderAccess()));
const readFromDb = () => walk(new core.DbReadRoad(hasFolderAccess(), false));
const compareWithDb = () => walk(new core.DbReadRoad(hasFolderAccess(), true));
// A database file the user dropped: read by the file road, with that file.
export const readDbFile = (file) => running(() => walk(new core.DbReadRoad(false, false), file));

// While a database action runs, the page says so on its root element
// (data-db="busy"), for its style and for whoever drives it.
async function running(action) {
  const root = document.documentElement;
  root.dataset.db = 'busy';
  try {
    await action();
  } finally {
    delete root.dataset.db;
  }
}

export function initDatabase() {
  $('btnDb').addEventListener('click', () => running(writeToDb));
  $('btnReadDb').addEventListener('click', () => running(readFromDb));
  $('btnCmpDb').addEventListener('click', () => running(compareWithDb));
}

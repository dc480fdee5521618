// ControlConfig's database (data.db): the formula list written into it for
// one control, with a backup of the old file beside the new one, and a
// control's devices and formulas read out of it. The database engine (SQLite
// in its own WebAssembly module) decides and writes every counted text; the
// page finds and reads the files, asks, writes and shows.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { toast } from '../frame/toast.js';
import { setStatus } from '../frame/status.js';
import { pickFile, dlBytes } from '../frame/transfer.js';
import { errorText } from '../frame/error_text.js';
import { messageBox, askYesNo, promptText } from '../services/dialogs.js';
import { after } from '../services/timers.js';
import { readBytes } from '../services/files.js';
import {
  hasFolderAccess, chooseFolder, getFile, getFolder, createFile, writeFileBytes,
} from '../services/folders.js';
import { applyOutcome } from '../state/index.js';

const DB_ACCEPT = '.db,.sqlite,application/octet-stream';
const DOWNLOAD_START_MS = 400;
const pause = (ms) => new Promise((resolve) => after(ms, resolve));

// The fixed texts of these actions, as core gives them (read once).
let fixedTexts = null;
const texts = () => (fixedTexts ??= core.dbTexts());

// The engine is started at most once per page life; a failed start stays
// failed until the page is loaded again.
let engineStart = null;

export function ensureSql() {
  engineStart ??= (async () => {
    const loaded = await import('vostrel-dbengine');
    if (typeof loaded?.default !== 'function') throw new Error('движок не встроен');
    const module = await loaded.default();
    const engine = {};
    for (const name of module.coreNames()) engine[name] = module[name];
    return Object.freeze(engine);
  })();
  return engineStart;
}

export function setDbStatus(text, kind = '') {
  setStatus('dbStatus', text, kind);
}

// The stamp of the current local time, 20250305_090703.
export function dbStamp(now = new Date()) {
  return core.dbStamp(now.getFullYear(), now.getMonth() + 1, now.getDate(),
    now.getHours(), now.getMinutes(), now.getSeconds());
}

// A failure the database gave (a damaged file, a missing table, a failed
// insert or check): told in a message box, marked on the status line; the
// image is already closed and nothing was written or changed.
function dbFailure(text) {
  setDbStatus(texts().dbFailed, 'bad');
  messageBox(text);
}

// The chosen control's place in the image's list, or -1 after the user has
// been told why there is none or has cancelled.
export function chooseControl(engine, image) {
  const failure = image.failure();
  if (failure) {
    if (image.damaged()) dbFailure(failure);
    else messageBox(failure);
    return -1;
  }
  const count = image.controlCount();
  if (count === 1) return 0;
  const answer = promptText(image.prompt(), texts().promptDefault);
  if (answer === null) return -1;
  const index = engine.pickControl(answer, count);
  if (index < 0) messageBox(engine.wrongNumber());
  return index;
}

// The formula list written into the database `bytes` for the control the
// user chooses: { controlName, added, skipped, bytes } or null when nothing
// is to be written (the user has been told why, or cancelled).
export function applyInserts(engine, bytes) {
  const image = new engine.DbImage(bytes);
  try {
    const index = chooseControl(engine, image);
    if (index < 0) return null;
    // The list as it is now, after the question: this is what is written.
    const done = image.apply(index, core.formulas());
    if (done.failure) {
      dbFailure(done.failure);
      return null;
    }
    return done;
  } finally {
    image.delete();
  }
}

// data.db in the folder itself, else in its subfolder "data": { folder,
// file } for the folder that holds it, or null.
async function findDb(folder) {
  try {
    return { folder, file: await getFile(folder, 'data.db') };
  } catch { /* not here: try the subfolder */ }
  try {
    const data = await getFolder(folder, 'data');
    return { folder: data, file: await getFile(data, 'data.db') };
  } catch {
    return null;
  }
}

// A backup never replaces an earlier one: the first of
// "data.db.backup_{stamp}", "…_2", "…_3" that the folder does not hold.
async function freeBackupName(folder, stamp) {
  for (let n = 1; ; n += 1) {
    const name = core.backupName(stamp, n);
    try {
      await getFile(folder, name);
    } catch (error) {
      if (error?.name === 'NotFoundError') return { name, renamed: n > 1 };
      if (error?.name !== 'TypeMismatchError') throw error; // a folder of that name: try the next
    }
  }
}

// A file too large to be a ControlConfig database is refused before it is
// read (thrown, and told as any failure to read).
async function readDbBytes(file) {
  const refusal = core.dbSizeRefusal(file.size);
  if (refusal) throw new TooLarge(refusal);
  return readBytes(file);
}

class TooLarge extends Error {}

// Reads the file a handle or chooser gave, or tells why it could not.
async function readDbFile(read) {
  try {
    return await read();
  } catch (error) {
    setDbStatus(texts().readFailed, 'bad');
    messageBox(error instanceof TooLarge ? error.message : core.readFailure(errorText(error)));
    return null;
  }
}

export async function writeViaDir(engine, folder) {
  const found = await findDb(folder);
  if (!found) {
    messageBox(core.noDbInFolder());
    return;
  }
  setDbStatus(texts().readingDb);
  const bytes = await readDbFile(async () => readDbBytes(await found.file.getFile()));
  if (!bytes) return;
  const done = applyInserts(engine, bytes);
  if (!done) {
    if (!$('dbStatus').classList.contains('bad')) setDbStatus('');
    return;
  }
  setDbStatus(texts().writingDb);
  let backup;
  try {
    backup = await freeBackupName(found.folder, dbStamp());
    const handle = await createFile(found.folder, backup.name);
    await writeFileBytes(handle, bytes);
    await writeFileBytes(found.file, done.bytes);
  } catch (error) {
    setDbStatus(texts().writeFailed, 'bad');
    messageBox(core.writeFailureMessage(errorText(error)));
    return;
  }
  setDbStatus(core.dirDoneStatus(done.added, done.skipped), 'ok');
  messageBox(core.dirDoneMessage(done.controlName, done.added, done.skipped, done.malformed, backup.name, backup.renamed));
}

// `file`: the database the user has already chosen, or nothing to ask for
// it now.
export async function writeViaDownload(engine, file = null) {
  file ??= await pickFile(DB_ACCEPT);
  if (!file) return;
  const bytes = await readDbFile(() => readDbBytes(file));
  if (!bytes) return;
  const done = applyInserts(engine, bytes);
  if (!done) return;
  // Each download is given a moment to begin before the next: WebKit lets a
  // second download that starts at once replace the first, and starts none
  // while a message box holds the page.
  dlBytes(bytes, core.backupName(dbStamp(), 1));
  await pause(DOWNLOAD_START_MS);
  dlBytes(done.bytes, 'data.db');
  await pause(DOWNLOAD_START_MS);
  setDbStatus(core.downloadDoneStatus(done.added, done.skipped), 'ok');
  messageBox(core.downloadDoneMessage(done.added, done.skipped, done.malformed));
}

// A web view opens a file chooser only while the user's click still counts
// (WebKit: within the click's own task; Chromium: a few seconds), and the
// engine's start is no part of that. Where there is no folder access, the
// question is asked and the file chosen first, at once, and the engine
// started after.
export async function writeToDb() {
  if (core.formulas().length === 0) {
    toast(texts().emptyList);
    return;
  }
  let file = null;
  if (!hasFolderAccess()) {
    if (!askYesNo(texts().noDirSupport)) return;
    file = await pickFile(DB_ACCEPT);
    if (!file) return;
  }
  setDbStatus(texts().engineLoading);
  let engine;
  try {
    engine = await ensureSql();
  } catch (error) {
    setDbStatus(texts().engineFailed, 'bad');
    messageBox(core.engineFailureMessage(errorText(error)));
    return;
  }
  setDbStatus('');
  if (file) {
    await writeViaDownload(engine, file);
    return;
  }
  let folder;
  try {
    folder = await chooseFolder('readwrite');
  } catch {
    if (askYesNo(texts().noDirAccess)) await writeViaDownload(engine);
    return;
  }
  if (folder) await writeViaDir(engine, folder);
}

// The bytes of the database the user points to, or null when they cancel.
// A folder without data.db, or a folder chooser that fails, leads to the
// file chooser without a word.
export async function getDbBytes() {
  if (hasFolderAccess()) {
    let folder = null;
    try {
      folder = await chooseFolder('read');
      if (!folder) return null;
    } catch { /* on to the file chooser */ }
    const found = folder && (await findDb(folder));
    if (found) return readDbBytes(await found.file.getFile());
  }
  const file = await pickFile(DB_ACCEPT);
  return file ? readDbBytes(file) : null;
}

// As for writing, a web view without folder access has the file chosen at
// once, before the engine starts.
export async function readFromDb() {
  let file = null;
  if (!hasFolderAccess()) {
    file = await pickFile(DB_ACCEPT);
    if (!file) return;
  }
  let engine;
  try {
    engine = await ensureSql();
  } catch (error) {
    messageBox(core.readEngineFailure(errorText(error)));
    return;
  }
  let bytes;
  try {
    bytes = file ? await readDbBytes(file) : await getDbBytes();
  } catch (error) {
    messageBox(error instanceof TooLarge ? error.message : core.readFailure(errorText(error)));
    return;
  }
  if (!bytes) return;
  const image = new engine.DbImage(bytes);
  let content;
  try {
    const index = chooseControl(engine, image);
    if (index < 0) return;
    content = image.read(index);
  } finally {
    image.delete();
  }
  if (content.failure) {
    dbFailure(content.failure);
    return;
  }
  const merged = applyOutcome(core.mergeDbRead(content.controlName, content.formulas, content.devices));
  const line = document.createElement('div');
  line.className = 'status ok';
  line.textContent = merged.resultLine;
  $('verifyOut').replaceChildren(line);
}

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
}

// The site as a file: its name in the header, new, open, save, save as, the
// recent files, the titles with their unsaved mark, and the question before
// unsaved changes are left. Core reads and writes the file and says every
// text; the page keeps which file the site came from.
//
// What the page keeps of the site is stored by core with the lists, as one
// unit, so that after a restart the site is the same one, with the same
// file, and is shown as saved only when the lists are the ones it saved.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { toast } from '../frame/toast.js';
import { notice, tell } from '../frame/notices.js';
import { askSaveChanges } from '../frame/save_question.js';
import { askYesNo } from '../services/dialogs.js';
import { onFileChosen } from '../services/files.js';
import * as files from '../services/site_files.js';
import { applyOutcome, afterChange, storeSiteRecord } from '../state/index.js';
import { rememberFolderWith } from '../services/native_folder.js';
import { handle as handleRequest, request } from '../state/requests.js';

// name: the name field's text; savedName: the name as last opened or saved;
// path: the file in the program's window; fileName: the file's name as
// shown; handle: the browser's handle of the file, while the page lives;
// stamp: what the shell said of the file when it was opened or last saved.
const site = { name: '', savedName: '', path: '', fileName: '', handle: null, unknown: '{}', dbFolder: '', stamp: '' };
// The browser's file behind `site.handle` as it was read or last written
// ({ size, lastModified, text }), while the page lives.
let seen = null;

const hasFile = () => Boolean(site.path || site.handle || site.fileName);
const named = () => site.name.trim() !== '';
const unsaved = () => core.siteChanged() || site.name !== site.savedName;
// Whether leaving the site would lose work that is in no file: changes
// since the last open or save of a site that has a name, a file or lists.
const hasUnsaved = () => unsaved() && (named() || hasFile() || core.deviceCount() > 0 || core.formulas().length > 0);

export const siteName = () => site.name;
export const siteDbFolder = () => site.dbFolder;
export function rememberDbFolder(name) {
  site.dbFolder = name;
  refresh();
}

// The site as the working copy keeps it; core writes it when it changes,
// with the lists, and tells a refusal once for both.
const siteRecord = () => {
  const { handle, ...kept } = site;
  return JSON.stringify({ ...kept, clean: !core.siteChanged() });
};

const persist = () => storeSiteRecord(siteRecord());

// Titles, the mark, the window, the store: after every change.
export function refresh() {
  const now = unsaved();
  const titles = core.siteTitles(site.name, hasFile(), now);
  document.title = titles.page;
  // A site not yet named nor saved is marked too once it holds lists (filled
  // from data.db or FLASH.cfg, say): they are in no file yet.
  $('siteMark').hidden = !hasUnsaved();
  document.documentElement.dataset.unsaved = now ? 'yes' : 'no';
  if (window.__VOSTREL__) {
    window.__VOSTREL__.invoke('window.site', { title: titles.window, unsaved: now && (named() || hasFile()) }).catch(() => {});
  }
  persist();
}

function localTime(d = new Date()) {
  const two = (n) => String(Math.floor(Math.abs(n))).padStart(2, '0');
  const offset = -d.getTimezoneOffset();
  const zone = `${offset >= 0 ? '+' : '-'}${two(offset / 60)}:${two(offset % 60)}`;
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}T${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}${zone}`;
}

const fileText = () => core.siteText(site.name, site.dbFolder, site.unknown, localTime());

function saved({ path = '', handle = null, fileName, stamp = '' }) {
  Object.assign(site, { path, handle, fileName, stamp, savedName: site.name });
  core.markSiteSaved();
  request('addRecent', path || fileName, handle);
  toast(`Сохранено: ${fileName}`);
  refresh();
  return true;
}

const failed = (error) => {
  tell(`Объект не сохранён: ${error?.message ?? error}`);
  return false;
};

// Resolves to whether the site was written.
export async function saveAs() {
  const suggested = core.suggestedSiteFileName(site.name);
  const text = fileText();
  try {
    if (files.hasNativeDialogs()) {
      const done = await files.saveAsNative(suggested, text);
      return done ? saved({ path: done.path, fileName: core.fileNameOf(done.path), stamp: done.stamp }) : false;
    }
    if (files.hasSavePicker()) {
      const handle = await files.pickSaveHandle(suggested);
      if (!handle) return false;
      await files.writeHandle(handle, text);
      seen = await files.seenThrough(handle, text);
      return saved({ handle, fileName: handle.name });
    }
  } catch (error) {
    return failed(error);
  }
  files.downloadText(text, suggested);
  return saved({ fileName: suggested });
}

// Whether the browser's file is no longer what was read or last written.
async function changedThroughHandle(handle) {
  if (!seen) return false;
  const now = await files.seenThrough(handle);
  return now.size !== seen.size || now.lastModified !== seen.lastModified || now.text !== seen.text;
}

// "Сохранить" writes over the file only while it is what was opened or last
// saved; one another program has changed since is written over only when
// the user says so, and otherwise left as it is with "Сохранить как…" offered.
const overwriteChanged = (fileName) => askYesNo(core.changedElsewhereQuestion(fileName));

export async function save() {
  try {
    if (site.path && files.hasNativeDialogs()) {
      const text = fileText();
      let done = await files.saveNative(site.path, text, site.stamp);
      if (done?.changed) {
        if (!overwriteChanged(core.fileNameOf(site.path))) return saveAs();
        done = await files.saveNative(site.path, text);
      }
      return saved({ path: site.path, fileName: core.fileNameOf(site.path), stamp: done?.stamp });
    }
    if (site.handle) {
      if ((await changedThroughHandle(site.handle)) && !overwriteChanged(site.handle.name)) return saveAs();
      const text = fileText();
      await files.writeHandle(site.handle, text);
      seen = await files.seenThrough(site.handle, text);
      return saved({ handle: site.handle, fileName: site.handle.name });
    }
  } catch (error) {
    return failed(error);
  }
  return saveAs();
}

// Before the site is left: true when it may be (saved, or the user said no).
export async function settleUnsaved() {
  if (!hasUnsaved()) return true;
  const answer = await askSaveChanges(core.saveChangesQuestion(site.name));
  if (answer === 'cancel') return false;
  if (answer === 'no') return true;
  return save();
}

// A site file's text takes the place of the present site; a file that is
// no site file is refused with what is wrong, and nothing changes.
export function takeSite(text, { path = '', fileName, handle = null, stamp = '' }) {
  const opened = core.openSite(text, fileName);
  if (opened.refusal) {
    tell(opened.refusal);
    return false;
  }
  applyOutcome(opened);
  Object.assign(site, {
    name: opened.name, savedName: opened.name, path, fileName, handle, unknown: opened.unknown, dbFolder: opened.dbFolder, stamp,
  });
  $('siteName').value = opened.name;
  // In the program a file is known by its path; in a browser by its name.
  if (path || handle || !files.hasNativeDialogs()) request('addRecent', path || fileName, handle);
  notice(`Открыт объект «${core.siteDisplayName(opened.name)}» из файла ${fileName}`);
  refresh();
  return true;
}

export async function takeSiteFile(file, { handle = null } = {}) {
  // The window's shell reads no larger file, nor does the page here.
  if (file.size > core.fileSizeLimit()) {
    tell(core.tooLargeFileMessage(file.name));
    return false;
  }
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    tell(`Файл «${file.name}» не открыт: ${error?.message ?? error}`);
    return false;
  }
  // Bytes that are not UTF-8 are refused: the decoder would make them
  // U+FFFD in the site's names.
  const refusal = core.siteBytesRefusal(bytes, file.name);
  if (refusal) {
    tell(refusal);
    return false;
  }
  const text = new TextDecoder().decode(bytes);
  const taken = takeSite(text, { fileName: file.name, handle });
  if (taken && handle) seen = { size: file.size, lastModified: file.lastModified, text };
  return taken;
}

export async function openPath(path) {
  let got;
  try {
    got = await files.readNative(path);
  } catch (error) {
    tell(`Файл «${path}» не открыт: ${error?.message ?? error}`);
    return false;
  }
  return takeSite(got.text, { path: got.path, fileName: core.fileNameOf(got.path), stamp: got.stamp });
}

export async function openSite() {
  if (!(await settleUnsaved())) return;
  if (!files.hasNativeDialogs()) {
    $('fileSite').click();
    return;
  }
  let got;
  try {
    got = await files.openNative();
  } catch (error) {
    tell(`Файл объекта не открыт: ${error?.message ?? error}`);
    return;
  }
  if (got) takeSite(got.text, { path: got.path, fileName: core.fileNameOf(got.path), stamp: got.stamp });
}

export async function newSite() {
  if (!(await settleUnsaved())) return;
  applyOutcome(core.newSite());
  core.markSiteSaved();
  Object.assign(site, { name: '', savedName: '', path: '', fileName: '', handle: null, unknown: '{}', dbFolder: '', stamp: '' });
  $('siteName').value = '';
  refresh();
}

// The window's close, when the site has unsaved changes: the same question.
async function closeAsked() {
  if ($('saveAsk').open) return; // already asking
  const answer = await askSaveChanges(core.saveChangesQuestion(site.name));
  if (answer === 'cancel') return;
  if (answer === 'yes' && !(await save())) return;
  files.invoke('window.close', {}).catch(() => {});
}

// Reads what the working copy kept of the site; called once the lists are
// loaded. Its saved mark holds only for a copy stored whole.
export function loadSite() {
  let kept = null;
  try {
    kept = JSON.parse(core.siteRecord() ?? 'null');
  } catch {
    kept = null;
  }
  if (kept && typeof kept === 'object') {
    for (const key of ['name', 'savedName', 'path', 'fileName', 'unknown', 'dbFolder', 'stamp']) {
      if (typeof kept[key] === 'string') site[key] = kept[key];
    }
    if (kept.clean === true && core.workingCopyWhole()) core.markSiteSaved();
  }
  // A fresh start stores nothing until the site changes.
  core.adoptSiteRecord(siteRecord());
  $('siteName').value = site.name;
  refresh();
}

// Busy while a file action runs, for the style and for whoever drives the page.
const running = (action) => async () => {
  const root = document.documentElement;
  root.dataset.site = 'busy';
  try {
    await action();
  } finally {
    delete root.dataset.site;
  }
};

export function initSite() {
  afterChange(refresh);
  rememberFolderWith(() => site.dbFolder, rememberDbFolder);
  $('siteName').addEventListener('input', () => {
    site.name = $('siteName').value;
    refresh();
  });
  $('btnSiteNew').addEventListener('click', running(newSite));
  $('btnSiteOpen').addEventListener('click', running(openSite));
  $('btnSiteSave').addEventListener('click', running(save));
  $('btnSiteSaveAs').addEventListener('click', running(saveAs));
  onFileChosen($('fileSite'), (file) => takeSiteFile(file));
  handleRequest('openRecent', running(async (entry) => {
    if (!(await settleUnsaved())) return;
    if (entry.handle) {
      await takeSiteFile(await entry.handle.getFile(), { handle: entry.handle });
    } else if (files.hasNativeDialogs()) {
      await openPath(entry.path);
    } else {
      $('fileSite').click();
    }
  }));
  files.onShellEvent((e) => {
    if (e.event === 'close') closeAsked();
  });
  // In a browser, which allows a page no question of its own there, the
  // browser's own asks before unsaved changes are left.
  window.addEventListener('beforeunload', (e) => {
    if (window.__VOSTREL__ || !(unsaved() && (named() || hasFile()))) return;
    e.preventDefault();
    e.returnValue = '';
  });
}

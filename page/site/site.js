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
import { onFileChosen } from '../services/files.js';
import * as files from '../services/site_files.js';
import { applyOutcome, afterChange, storeSiteRecord } from '../state/index.js';
import { rememberFolderWith } from '../services/native_folder.js';
import { initRecent, addRecent, setRecentOpener } from './recent.js';

// name: the name field's text; savedName: the name as last opened or saved;
// path: the file in the program's window; fileName: the file's name as
// shown; handle: the browser's handle of the file, while the page lives.
const site = { name: '', savedName: '', path: '', fileName: '', handle: null, unknown: '{}', dbFolder: '' };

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
  $('siteMark').hidden = !(now && (named() || hasFile()));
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

function saved({ path = '', handle = null, fileName }) {
  Object.assign(site, { path, handle, fileName, savedName: site.name });
  core.markSiteSaved();
  addRecent(path || fileName, handle);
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
      return done ? saved({ path: done.path, fileName: core.fileNameOf(done.path) }) : false;
    }
    if (files.hasSavePicker()) {
      const handle = await files.pickSaveHandle(suggested);
      if (!handle) return false;
      await files.writeHandle(handle, text);
      return saved({ handle, fileName: handle.name });
    }
  } catch (error) {
    return failed(error);
  }
  files.downloadText(text, suggested);
  return saved({ fileName: suggested });
}

export async function save() {
  try {
    if (site.path && files.hasNativeDialogs()) {
      await files.saveNative(site.path, fileText());
      return saved({ path: site.path, fileName: core.fileNameOf(site.path) });
    }
    if (site.handle) {
      await files.writeHandle(site.handle, fileText());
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
export function takeSite(text, { path = '', fileName, handle = null }) {
  const opened = core.openSite(text, fileName);
  if (opened.refusal) {
    tell(opened.refusal);
    return false;
  }
  applyOutcome(opened);
  Object.assign(site, {
    name: opened.name, savedName: opened.name, path, fileName, handle, unknown: opened.unknown, dbFolder: opened.dbFolder,
  });
  $('siteName').value = opened.name;
  // In the program a file is known by its path; in a browser by its name.
  if (path || handle || !files.hasNativeDialogs()) addRecent(path || fileName, handle);
  notice(`Открыт объект «${core.siteDisplayName(opened.name)}» из файла ${fileName}`);
  refresh();
  return true;
}

export async function takeSiteFile(file, { handle = null } = {}) {
  let text;
  try {
    text = await file.text();
  } catch (error) {
    tell(`Файл «${file.name}» не открыт: ${error?.message ?? error}`);
    return false;
  }
  return takeSite(text, { fileName: file.name, handle });
}

export async function openPath(path) {
  let got;
  try {
    got = await files.readNative(path);
  } catch (error) {
    tell(`Файл «${path}» не открыт: ${error?.message ?? error}`);
    return false;
  }
  return takeSite(got.text, { path: got.path, fileName: core.fileNameOf(got.path) });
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
  if (got) takeSite(got.text, { path: got.path, fileName: core.fileNameOf(got.path) });
}

export async function newSite() {
  if (!(await settleUnsaved())) return;
  applyOutcome(core.newSite());
  core.markSiteSaved();
  Object.assign(site, { name: '', savedName: '', path: '', fileName: '', handle: null, unknown: '{}', dbFolder: '' });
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
    for (const key of ['name', 'savedName', 'path', 'fileName', 'unknown', 'dbFolder']) {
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
  setRecentOpener(running(async (entry) => {
    if (!(await settleUnsaved())) return;
    if (entry.handle) {
      await takeSiteFile(await entry.handle.getFile(), { handle: entry.handle });
    } else if (files.hasNativeDialogs()) {
      await openPath(entry.path);
    } else {
      $('fileSite').click();
    }
  }));
  initRecent();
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

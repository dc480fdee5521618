// The site as a file: its name in the header, new, open, save, save as, the
// recent files, the titles with their unsaved mark, and the question before
// unsaved changes are left. Core keeps the site's record with the lists,
// reads and writes the file, says every text and answers the site's state;
// the page keeps the browser's handle of the file it came from, which
// cannot be stored.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { toast } from '../frame/toast.js';
import { notice, tell } from '../frame/notices.js';
import { askSaveChanges } from '../frame/save_question.js';
import { localNow } from '../services/clock.js';
import { inProgram, tellWindowSite } from '../services/shell.js';
import { askYesNo } from '../services/dialogs.js';
import { onFileChosen } from '../services/files.js';
import { storeGet } from '../services/store.js';
import * as files from '../services/site_files.js';
import { applyOutcome, afterChange, storeSite } from '../state/index.js';
import { rememberFolderWith } from '../services/native_folder.js';
import { handle as handleRequest, request } from '../state/requests.js';

// The browser's handle of the site's file, while the page lives, and the
// file behind it as it was read or last written ({ size, lastModified,
// text }).
let handle = null;
let seen = null;

const errorWords = (error) => String(error?.message ?? error);

function rememberDbFolder(name) {
  core.rememberDbFolder(name);
  refresh();
}

// Titles, the mark, the window, the store: after every change.
function refresh() {
  const site = core.siteState();
  document.title = site.pageTitle;
  $('siteMark').hidden = !site.mark;
  document.documentElement.dataset.unsaved = site.unsaved ? 'yes' : 'no';
  tellWindowSite(site.windowTitle, site.closeAsks);
  storeSite();
}

const fileText = () => core.siteText(localNow());

function saved({ path = '', handle: kept = null, fileName, stamp = '' }) {
  handle = kept;
  request('addRecent', path || fileName, kept);
  toast(core.siteSaved(path, fileName, stamp ?? ''));
  refresh();
  return true;
}

const failed = (error) => {
  tell(core.siteNotSavedMessage(errorWords(error)));
  return false;
};

// Resolves to whether the site was written.
export async function saveAs() {
  const suggested = core.suggestedSiteFileName();
  const text = fileText();
  try {
    if (files.hasNativeDialogs()) {
      const done = await files.saveAsNative(suggested, text);
      return done ? saved({ path: done.path, fileName: core.fileNameOf(done.path), stamp: done.stamp }) : false;
    }
    if (files.hasSavePicker()) {
      const picked = await files.pickSaveHandle(suggested);
      if (!picked) return false;
      await files.writeHandle(picked, text);
      seen = await files.seenThrough(picked, text);
      return saved({ handle: picked, fileName: picked.name });
    }
  } catch (error) {
    return failed(error);
  }
  files.downloadText(text, suggested);
  return saved({ fileName: suggested });
}

// Whether the browser's file is no longer what was read or last written.
async function changedThroughHandle(file) {
  if (!seen) return false;
  const now = await files.seenThrough(file);
  return now.size !== seen.size || now.lastModified !== seen.lastModified || now.text !== seen.text;
}

// "Сохранить" writes over the file only while it is what was opened or last
// saved; one another program has changed since is written over only when
// the user says so, and otherwise left as it is with "Сохранить как…" offered.
const overwriteChanged = (fileName) => askYesNo(core.changedElsewhereQuestion(fileName));

export async function save() {
  const { path, stamp } = core.siteState();
  try {
    if (path && files.hasNativeDialogs()) {
      const text = fileText();
      let done = await files.saveNative(path, text, stamp);
      if (done?.changed) {
        if (!overwriteChanged(core.fileNameOf(path))) return saveAs();
        done = await files.saveNative(path, text);
      }
      return saved({ path, fileName: core.fileNameOf(path), stamp: done?.stamp });
    }
    if (handle) {
      const file = handle;
      if ((await changedThroughHandle(file)) && !overwriteChanged(file.name)) return saveAs();
      const text = fileText();
      await files.writeHandle(file, text);
      seen = await files.seenThrough(file, text);
      return saved({ handle: file, fileName: file.name });
    }
  } catch (error) {
    return failed(error);
  }
  return saveAs();
}

// Before the site is left: true when it may be (saved, or the user said no).
export async function settleUnsaved() {
  if (!core.siteState().mark) return true;
  const answer = await askSaveChanges(core.saveChangesQuestion());
  if (answer === 'cancel') return false;
  if (answer === 'no') return true;
  return save();
}

// A site file's text takes the place of the present site; a file that is
// no site file is refused with what is wrong, and nothing changes.
export function takeSite(text, { path = '', fileName, handle: given = null, stamp = '' }) {
  // In the program a file is known by its path; in a browser by its name.
  const remember = Boolean(path || given || !files.hasNativeDialogs());
  const opened = core.openSite(text, fileName, path, stamp ?? '', remember);
  if (opened.refusal) {
    tell(opened.refusal);
    return false;
  }
  handle = given;
  applyOutcome(opened);
  $('siteName').value = opened.name;
  if (remember) request('addRecent', path || fileName, given);
  notice(opened.notice);
  refresh();
  return true;
}

export async function takeSiteFile(file, { handle: given = null } = {}) {
  // The window's shell reads no larger file, nor does the page here.
  if (file.size > core.fileSizeLimit()) {
    tell(core.tooLargeFileMessage(file.name));
    return false;
  }
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    tell(core.fileNotOpenedMessage(file.name, errorWords(error)));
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
  const taken = takeSite(text, { fileName: file.name, handle: given });
  if (taken && given) seen = { size: file.size, lastModified: file.lastModified, text };
  return taken;
}

export async function openPath(path) {
  let got;
  try {
    got = await files.readNative(path);
  } catch (error) {
    tell(core.fileNotOpenedMessage(path, errorWords(error)));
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
    tell(core.siteFileNotOpenedMessage(errorWords(error)));
    return;
  }
  if (got) takeSite(got.text, { path: got.path, fileName: core.fileNameOf(got.path), stamp: got.stamp });
}

export async function newSite() {
  if (!(await settleUnsaved())) return;
  applyOutcome(core.newSite());
  handle = null;
  $('siteName').value = '';
  refresh();
}

// The window's close, when the site has unsaved changes: the same question.
async function closeAsked() {
  if ($('saveAsk').open) return; // already asking
  const answer = await askSaveChanges(core.saveChangesQuestion());
  if (answer === 'cancel') return;
  if (answer === 'yes' && !(await save())) return;
  files.invoke('window.close', {}).catch(() => {});
}

// Shows the site the working copy kept; called once the lists are loaded.
// Recent files a copy of an earlier version kept apart are taken over.
export function loadSite() {
  core.takeOldRecent(storeGet('dahua_recent'));
  $('siteName').value = core.siteState().name;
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
  rememberFolderWith(() => core.siteState().dbFolder, rememberDbFolder);
  $('siteName').addEventListener('input', () => {
    core.renameSite($('siteName').value);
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
    if (inProgram() || !core.siteState().closeAsks) return;
    e.preventDefault();
    e.returnValue = '';
  });
}

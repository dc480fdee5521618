// The header's menu of recent site files: the last 8 opened or saved,
// newest first. In the program's window they are paths, and those no longer
// found are greyed; in a browser they are names, reopened by the file's
// handle while the page has it, otherwise through the chooser. Any entry
// can be removed from the list.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html, setListMarkup } from '../frame/list_dom.js';
import { tell } from '../frame/notices.js';
import { storeGet, storeSet } from '../services/store.js';
import * as files from '../services/site_files.js';
import { handle as handleRequest, request } from '../state/requests.js';

const RECENT_KEY = 'dahua_recent';
const handles = new Map(); // name -> the browser's file handle, while the page lives

function readRecent() {
  try {
    const list = JSON.parse(storeGet(RECENT_KEY) ?? '[]');
    return Array.isArray(list) ? list.filter((p) => typeof p === 'string') : [];
  } catch {
    return [];
  }
}

function writeRecent(list) {
  try {
    storeSet(RECENT_KEY, JSON.stringify(list));
  } catch {
    // A full store: the list stays as it was.
  }
}

export function addRecent(path, handle = null) {
  if (!path) return;
  if (handle) handles.set(path, handle);
  writeRecent(core.recentWith(readRecent(), path));
}


async function draw() {
  const list = readRecent();
  let found = list.map(() => true);
  if (files.hasNativeDialogs() && list.length) {
    try {
      found = await files.existNative(list);
    } catch {
      found = list.map(() => true);
    }
  }
  setListMarkup($('recentList'), list.map((path, i) => html`<li class="${found[i] ? '' : 'missing'}" data-path="${path}">
    <button class="recent-open" title="${found[i] ? path : `Файл не найден: ${path}`}">${core.fileNameOf(path)}${path !== core.fileNameOf(path) ? html` <span class="recent-path">${path}</span>` : ''}</button>
    <button class="recent-remove" title="Убрать из списка" aria-label="Убрать из списка">✕</button></li>`));
  $('recentEmpty').hidden = list.length > 0;
}

function setOpen(open) {
  $('recentPanel').hidden = !open;
  $('btnSiteRecent').setAttribute('aria-expanded', String(open));
}

export function initRecent() {
  handleRequest('addRecent', addRecent);
  $('btnSiteRecent').addEventListener('click', async (e) => {
    e.stopPropagation();
    if (!$('recentPanel').hidden) {
      setOpen(false);
      return;
    }
    await draw();
    setOpen(true);
  });
  $('recentList').addEventListener('click', async (e) => {
    e.stopPropagation();
    const item = e.target.closest('li');
    if (!item) return;
    const path = item.dataset.path;
    if (e.target.closest('.recent-remove')) {
      writeRecent(core.recentWithout(readRecent(), path));
      handles.delete(path);
      await draw();
      return;
    }
    if (item.classList.contains('missing')) {
      tell(`Файл не найден: ${path}\nЕго можно убрать из списка кнопкой ✕.`);
      return;
    }
    setOpen(false);
    await request('openRecent', { path, handle: handles.get(path) ?? null });
  });
  document.addEventListener('click', (e) => {
    if (!$('recentPanel').hidden && !e.target.closest('.recent')) setOpen(false);
  });
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && !$('recentPanel').hidden) setOpen(false);
  });
}

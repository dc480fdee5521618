// The header's menu of recent site files: the last 8 opened or saved,
// newest first. In the program's window they are paths, and those no longer
// found are greyed; in a browser they are names, reopened by the file's
// handle while the page has it, otherwise through the chooser. Any entry
// can be removed from the list.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html, setListMarkup } from '../frame/list_dom.js';
import { tell } from '../frame/notices.js';
import { storeSite } from '../state/index.js';
import * as files from '../services/site_files.js';
import { handle as handleRequest, request } from '../state/requests.js';

// The list itself is the site record's, in core.
const handles = new Map(); // name -> the browser's file handle, while the page lives

function rememberHandle(path, handle) {
  if (path && handle) handles.set(path, handle);
}


async function draw() {
  const paths = core.recentMenu(null).map((e) => e.path);
  let found = null;
  if (files.hasNativeDialogs() && paths.length) {
    try {
      found = await files.existNative(paths);
    } catch {
      found = null;
    }
  }
  const menu = core.recentMenu(found);
  const remove = core.recentRemoveLabel();
  setListMarkup($('recentList'), menu.map((e) => html`<li class="${e.missing ? 'missing' : ''}" data-path="${e.path}">
    <button class="recent-open" title="${e.title}">${e.name}${e.shownPath ? html` <span class="recent-path">${e.shownPath}</span>` : ''}</button>
    <button class="recent-remove" title="${remove}" aria-label="${remove}">✕</button></li>`));
  $('recentEmpty').hidden = menu.length > 0;
}

function setOpen(open) {
  $('recentPanel').hidden = !open;
  $('btnSiteRecent').setAttribute('aria-expanded', String(open));
}

export function initRecent() {
  handleRequest('addRecent', rememberHandle);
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
      core.forgetRecent(path);
      storeSite();
      handles.delete(path);
      await draw();
      return;
    }
    if (item.classList.contains('missing')) {
      tell(core.recentMissingMessage(path));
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

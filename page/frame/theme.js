// Theme and base font size: applied from the key-value store at start-up
// and changed by the header buttons. Core decides the values; this module
// only puts them on the root element and into the store.
import { core } from '../core.js';
import { storeGet, storeSet } from '../services/store.js';
import { $ } from './dom.js';
import { notice } from './notices.js';
import { errorText } from './error_text.js';

const THEME_KEY = 'dahua_theme';
const FONT_KEY = 'dahua_fs';

const root = () => document.documentElement;

// A refused write (full or disabled storage) must not undo what the user
// sees: the change stays on screen for this session and the user is told.
function remember(key, value) {
  try {
    storeSet(key, value);
  } catch (error) {
    notice(core.prefNotSavedMessage(errorText(error)));
  }
}

export function applyPrefs() {
  const theme = storeGet(THEME_KEY);
  if (theme) root().setAttribute('data-theme', theme);
  const fontSize = storeGet(FONT_KEY);
  if (fontSize) root().style.setProperty('--fs', fontSize);
  $('btnTheme').textContent = core.themeButtonText(theme ?? '');
}

export function toggleTheme() {
  const next = core.nextTheme(root().getAttribute('data-theme') ?? '');
  root().setAttribute('data-theme', next);
  remember(THEME_KEY, next);
  $('btnTheme').textContent = core.themeButtonText(next);
}

// `step`: +1 or -1.
export function bumpFont(step) {
  const current = getComputedStyle(root()).getPropertyValue('--fs');
  const next = core.fontSizeAfterBump(current, step);
  root().style.setProperty('--fs', next);
  remember(FONT_KEY, next);
}

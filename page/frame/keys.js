// The keyboard, as in any desktop program: Enter in the device form adds
// (or saves) the device; Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo,
// Ctrl+F goes to the device search, Ctrl+P makes the report, Ctrl+N, Ctrl+O,
// Ctrl+S and Ctrl+Shift+S are the site's new, open, save and save as. Each key
// presses the button that does the same, so it does exactly what the
// button does. In a text field Ctrl+Z and Ctrl+Y keep their meaning for the
// field's own text: the web view's own undo and redo of the typing, which
// WebKit keeps but binds to no key.
import { $ } from './dom.js';

const FORM_FIELDS = ['fName', 'fPpkp', 'fShs', 'fZone', 'fAddr', 'fType', 'fAny'];
const TEXT_TYPES = new Set(['text', 'search', 'number', 'email', 'url', 'tel', 'password']);

const isTextField = (el) => el instanceof HTMLTextAreaElement
  || (el instanceof HTMLInputElement && TEXT_TYPES.has(el.type))
  || (el instanceof HTMLElement && el.isContentEditable);

// The button a key stands for ('fieldUndo' or 'fieldRedo' for a text
// field's own), or null. `target` is where the key went.
function keyButton(e, target) {
  const ctrl = e.ctrlKey || e.metaKey;
  if (!ctrl && !e.altKey && e.key === 'Enter' && FORM_FIELDS.includes(target?.id)) return 'btnAddDev';
  if (!ctrl || e.altKey) return null;
  const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  // By the key's place as well, so that a Russian layout works the same.
  const code = e.code;
  const is = (letter) => key === letter || code === `Key${letter.toUpperCase()}`;
  if (is('z') && !e.shiftKey) return isTextField(target) ? 'fieldUndo' : 'btnUndo';
  if ((is('y') && !e.shiftKey) || (is('z') && e.shiftKey)) return isTextField(target) ? 'fieldRedo' : 'btnRedo';
  if (is('f') && !e.shiftKey) return 'devSearch';
  if (is('p') && !e.shiftKey) return 'btnReport';
  if (is('n') && !e.shiftKey) return 'btnSiteNew';
  if (is('o') && !e.shiftKey) return 'btnSiteOpen';
  if (is('s')) return e.shiftKey ? 'btnSiteSaveAs' : 'btnSiteSave';
  return null;
}

export function initKeys() {
  document.addEventListener('keydown', (e) => {
    if (e.defaultPrevented || e.isComposing) return;
    const id = keyButton(e, e.target);
    if (!id) return;
    if (id === 'fieldUndo' || id === 'fieldRedo') {
      e.preventDefault();
      document.execCommand(id === 'fieldUndo' ? 'undo' : 'redo');
      return;
    }
    const el = $(id);
    if (!el) return;
    e.preventDefault();
    if (id === 'devSearch') {
      el.focus();
      el.select();
    } else {
      el.click();
    }
  });
}

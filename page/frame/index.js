// The page frame: its shared functions, the desktop keys, the header's links
// to the cards, the notices panel and the theme and font buttons. The undo
// button belongs to the working state.
import { $, esc } from './dom.js';
import { toast } from './toast.js';
import { setStatus } from './status.js';
import { copyText } from './copy.js';
import { pickFile, dlBytes } from './transfer.js';
import { groupBy } from './group.js';
import { errorText } from './error_text.js';
import { applyPrefs, toggleTheme, bumpFont } from './theme.js';
import { initKeys } from './keys.js';
import { initNav } from './nav.js';
import { initNotices } from './notices.js';

export { $, errorText, applyPrefs };

// The views import these from their own modules; they are also set on the
// window by name, for checks from outside the page (tests, the console).
const SHARED = { $, esc, toast, setStatus, copyText, pickFile, dlBytes, groupBy, errorText, applyPrefs, toggleTheme, bumpFont };

export function initFrame() {
  Object.assign(window, SHARED);
  initKeys();
  initNav();
  initNotices();
  $('btnTheme').addEventListener('click', () => toggleTheme());
  $('btnFontDn').addEventListener('click', () => bumpFont(-1));
  $('btnFontUp').addEventListener('click', () => bumpFont(+1));
}

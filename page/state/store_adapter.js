// The key-value store as the core's working state sees it: texts in and
// out, and a refused write reported as its reason rather than thrown.
import { storeGet, storeSet } from '../services/store.js';
import { errorText } from '../frame/error_text.js';

// The store takes any string, so a text left there by hand may hold a lone
// surrogate, which has no UTF-8 form: the core is handed U+FFFD in its place,
// so that it reads the same bytes at every start (and a copy it keeps of the
// text compares equal to the text the next time).
// The web view's own `toWellFormed` does that at memory speed; the pattern is
// for a web view without it, and is slow (tens of milliseconds for a site's
// lists in WebKit).
const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;
const wellFormed = (text) => (typeof text.toWellFormed === 'function'
  ? text.toWellFormed() : text.replace(LONE_SURROGATE, '\uFFFD'));

export const coreStore = {
  get: (key) => {
    const value = storeGet(key);
    return value === null ? null : wellFormed(value);
  },
  set: (key, value) => {
    try {
      storeSet(key, value);
      return '';
    } catch (error) {
      return errorText(error);
    }
  },
};

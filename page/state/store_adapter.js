// The key-value store as the core's working state sees it: texts in and
// out, and a refused write reported as its reason rather than thrown.
import { storeGet, storeSet } from '../services/store.js';
import { errorText } from '../frame/error_text.js';

export const coreStore = {
  get: (key) => storeGet(key),
  set: (key, value) => {
    try {
      storeSet(key, value);
      return '';
    } catch (error) {
      return errorText(error);
    }
  },
};

// The site's name and the day, as the documents for sign-off head them: the
// name typed in the header, "Без названия" while there is none.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { localNow } from '../services/clock.js';

const UNNAMED = 'Без названия';

export function siteName() {
  const input = $('siteName');
  const name = input && typeof input.value === 'string' ? input.value.trim() : '';
  return name || UNNAMED;
}

// Today as the documents date it: 14.12.2026.
export const today = (now = new Date()) => core.documentDate(localNow(now));

// A file name made of the site's name, by the rule of the site's own file.
export const fileNameOf = (text) => core.siteFileStem(text);

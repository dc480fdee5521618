// The site's name and the day, as the documents for sign-off head them: the
// name typed in the header as core shows a site's name.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { localNow } from '../services/clock.js';

export function siteName() {
  const input = $('siteName');
  return core.siteDisplayName(input && typeof input.value === 'string' ? input.value : '');
}

// Today as the documents date it: 14.12.2026.
export const today = (now = new Date()) => core.documentDate(localNow(now));

// A file name made of the site's name, by the rule of the site's own file.
export const fileNameOf = (text) => core.siteFileStem(text);

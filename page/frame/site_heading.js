// The site's name and the day, as the documents for sign-off head them: the
// name typed in the header, "Без названия" while there is none.
import { $ } from '../frame/dom.js';

const UNNAMED = 'Без названия';

export function siteName() {
  const input = $('siteName');
  const name = input && typeof input.value === 'string' ? input.value.trim() : '';
  return name || UNNAMED;
}

// Today as the documents date it: 14.12.2026.
export function today(now = new Date()) {
  const two = (n) => String(n).padStart(2, '0');
  return `${two(now.getDate())}.${two(now.getMonth() + 1)}.${now.getFullYear()}`;
}

// A file name made of the site's name: the characters no file system takes
// become "_".
export function fileNameOf(text) {
  return text.replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_');
}

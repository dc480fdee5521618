// The library's search, shared by the device list and the editor's row
// filters: the positions in the library of the devices a text finds, by the
// browser's full case mapping (Cyrillic included) over the name, the code,
// "зона {zone}" and the type's label, in library order. The search texts are
// fetched from core once per library version, when a search first needs
// them. A text typed on from an earlier one is looked for among what that
// one found alone (whatever holds the longer text holds the shorter), and a
// text seen before, as a key taken back gives it, is not looked for again:
// typing in a site's library reads no more than the devices still found.
import { core } from '../core.js';

const REMEMBERED = 64;

let library = { version: -1, search: null, lower: null, found: null };

function searchNow() {
  const version = core.devicesVersion();
  if (library.version !== version) library = { version, search: null, lower: null, found: null };
  library.search ??= core.deviceSearch();
  return library;
}

export function matchingIndices(q) {
  const lib = searchNow();
  const { ids, hay } = lib.search;
  if (!q) return ids.map((_, i) => i);
  lib.lower ??= hay.map((t) => t.toLowerCase());
  lib.found ??= new Map();
  const needle = q.toLowerCase();
  const known = lib.found.get(needle);
  if (known) return known;
  let among = null;
  for (const [text, found] of lib.found) {
    if (needle.includes(text) && (!among || found.length < among.length)) among = found;
  }
  const out = among
    ? among.filter((i) => lib.lower[i].includes(needle))
    : lib.lower.reduce((acc, t, i) => (t.includes(needle) && acc.push(i), acc), []);
  if (lib.found.size >= REMEMBERED) lib.found.clear();
  lib.found.set(needle, out);
  return out;
}

// The identifiers of the devices the text finds, in library order.
export function matchingDeviceIds(q) {
  const { ids } = searchNow().search;
  return matchingIndices(q).map((i) => ids[i]);
}

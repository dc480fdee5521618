// Element lookup and escaping of text placed inside page markup.

// The element with that identifier, or null.
export function $(id) {
  return document.getElementById(id);
}

const ENTITIES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };

// Text from the user or from a file, made safe to put between tags or inside
// a double-quoted attribute: it is then shown literally. Every "&" is
// escaped, also one that already starts an entity, so "&amp;" stays
// "&amp;" on screen. null and undefined give an empty text rather than the
// words "null" / "undefined".
export function esc(value) {
  return String(value ?? '').replace(/[&<>"]/g, (c) => ENTITIES[c]);
}

// Status lines: a standing result under a control. Text and look are always
// set together, so a line never keeps the colour of an earlier result.
import { $ } from './dom.js';

const KINDS = new Set(['ok', 'bad']);

// `el`: the element or its identifier. `kind`: '' (muted), 'ok' (green) or
// 'bad' (red); anything else counts as ''. The text is plain text; an empty
// one leaves the line blank at its usual height.
export function setStatus(el, text, kind = '') {
  const line = typeof el === 'string' ? $(el) : el;
  line.textContent = text ?? '';
  line.className = KINDS.has(kind) ? `status ${kind}` : 'status';
}

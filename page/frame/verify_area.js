// The verification card's output area: each view is drawn into it in place
// of what it showed, and read from its top.
import { $ } from './dom.js';
import { setListMarkup } from './list_dom.js';

// `content`: markup, or an element.
export function showInArea(content) {
  const out = $('verifyOut');
  out.scrollTop = 0;
  out.scrollLeft = 0;
  if (content instanceof Node) out.replaceChildren(content);
  else setListMarkup(out, content);
}

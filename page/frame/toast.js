// The toast: one short notice at a time, bottom centre. One element and one
// pending hide timer serve the whole page; a new notice replaces the text of
// the one on screen and gets the full time again.
import { after, cancelTimer } from '../services/timers.js';

const SHOWN_MS = 1600;

let box = null;
let hideTimer = null;

function toastBox() {
  if (!box) {
    box = document.createElement('div');
    box.id = 'toast';
    box.setAttribute('role', 'status');
    document.body.appendChild(box);
  }
  return box;
}

// Shows `message` as plain text; the element fades out (see #toast in the
// style rules) 1600 ms after the last call and stays, transparent, in place.
export function toast(message) {
  const el = toastBox();
  el.textContent = String(message);
  el.style.opacity = '1';
  if (hideTimer !== null) cancelTimer(hideTimer);
  hideTimer = after(SHOWN_MS, () => {
    hideTimer = null;
    el.style.opacity = '0';
  });
}

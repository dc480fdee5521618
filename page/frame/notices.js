// Results that stay: the outcome of an import, a read, a write or a
// comparison, and every failure, kept in the header's notices panel (the
// last 50, newest first, with their time) as well as shown as a toast or a
// message box. The bell counts those not yet seen.
import { core } from '../core.js';
import { $ } from './dom.js';
import { html, setListMarkup } from './list_dom.js';
import { toast } from './toast.js';
import { localNow } from '../services/clock.js';
import { messageBox } from '../services/dialogs.js';

const KEPT = 50;

const kept = []; // newest first: { time, text }
let unread = 0;

const clock = (d) => core.clockTime(localNow(d));

function drawCount() {
  const count = $('noticeCount');
  if (!count) return;
  count.textContent = String(unread);
  count.hidden = unread === 0;
}

function drawPanel() {
  const list = $('noticeList');
  if (!list) return;
  setListMarkup(list, kept.map((n) => html`<li><span class="notice-time">${n.time}</span><span class="notice-text">${n.text}</span></li>`));
  $('noticeEmpty').hidden = kept.length > 0;
}

function keepNotice(text) {
  const message = String(text ?? '');
  if (!message) return;
  kept.unshift({ time: clock(new Date()), text: message });
  if (kept.length > KEPT) kept.length = KEPT;
  if ($('noticePanel')?.hidden === false) drawPanel();
  else unread = Math.min(unread + 1, KEPT);
  drawCount();
}

// A toast that is kept.
export function notice(text) {
  toast(text);
  keepNotice(text);
}

// A message box that is kept.
export function tell(text) {
  keepNotice(text);
  messageBox(text);
}

function setOpen(open) {
  const panel = $('noticePanel');
  panel.hidden = !open;
  $('btnNotices').setAttribute('aria-expanded', String(open));
  if (open) {
    unread = 0;
    drawCount();
    drawPanel();
  }
}

export function initNotices() {
  const button = $('btnNotices');
  button.addEventListener('click', () => setOpen($('noticePanel').hidden));
  document.addEventListener('click', (e) => {
    const panel = $('noticePanel');
    if (panel.hidden || !(e.target instanceof Node)) return;
    if (!panel.contains(e.target) && !button.contains(e.target)) setOpen(false);
  });
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && !$('noticePanel').hidden) setOpen(false);
  });
  drawCount();
}

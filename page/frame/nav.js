// The header's links to the cards, and the skip link before the header:
// each brings its card's heading to just below the header, which stays in
// view, and gives the heading the focus, so that the next press of Tab goes
// on inside that card. The header's height is kept in --top-h on the root,
// for the style that keeps whatever takes the focus clear of the header.
import { $ } from './dom.js';

const GAP = 8;

function goToCard(card) {
  const header = document.querySelector('header.top');
  const below = header ? header.getBoundingClientRect().bottom : 0;
  const heading = card.querySelector('h2') ?? card;
  window.scrollBy(0, heading.getBoundingClientRect().top - below - GAP);
  if (!heading.hasAttribute('tabindex')) heading.tabIndex = -1;
  heading.focus({ preventScroll: true });
}

function keepHeaderHeight(header) {
  const set = () => document.documentElement.style.setProperty('--top-h', `${Math.ceil(header.getBoundingClientRect().height)}px`);
  set();
  new ResizeObserver(set).observe(header);
}

export function initNav() {
  const header = document.querySelector('header.top');
  if (header) keepHeaderHeight(header);
  for (const link of document.querySelectorAll('.top-nav a, a.skip')) {
    link.addEventListener('click', (e) => {
      const card = $(link.getAttribute('href').slice(1));
      if (!card) return;
      e.preventDefault();
      goToCard(card);
    });
  }
}

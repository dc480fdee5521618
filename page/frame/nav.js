// The header's links to the cards: each brings its card's heading to just
// below the header, which stays in view.
import { $ } from './dom.js';

const GAP = 8;

export function goToCard(card) {
  const header = document.querySelector('header.top');
  const below = header ? header.getBoundingClientRect().bottom : 0;
  const heading = card.querySelector('h2') ?? card;
  window.scrollBy(0, heading.getBoundingClientRect().top - below - GAP);
}

export function initNav() {
  for (const link of document.querySelectorAll('.top-nav a')) {
    link.addEventListener('click', (e) => {
      const card = $(link.getAttribute('href').slice(1));
      if (!card) return;
      e.preventDefault();
      goToCard(card);
    });
  }
}

// The views that show the working state subscribe to the topics core names
// in an outcome: the library (`devices`), the formula list (`formulas`), the
// site (`site`: another site's lists taken in place of these) and the
// editor's rows (`rows`: an operation gave it new ones). A change runs every
// view subscribed to a topic it touched, once, in the order they subscribed,
// and hands each the outcome. A topic the page does not know, from core or a
// view, is a fault of the page and fails loudly.
export const TOPICS = Object.freeze(['devices', 'formulas', 'site', 'rows']);

const known = (topic) => {
  if (!TOPICS.includes(topic)) throw new Error(`no topic is called ${topic}`);
  return topic;
};

const subscribers = [];

// `topics`: one topic or a list of them.
export function subscribe(topics, view) {
  subscribers.push({ topics: new Set([topics].flat().map(known)), view });
}

export function publish(topics, outcome = {}) {
  const touched = topics.map(known);
  if (touched.length === 0) return;
  for (const { topics: wanted, view } of subscribers) {
    if (touched.some((t) => wanted.has(t))) view(outcome);
  }
}

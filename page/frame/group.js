// Grouping of list items by a text key. The order of the groups is the
// core's (groupKeyOrder): plain decimal numbers ascending, then every other
// key in order of first occurrence.
import { core } from '../core.js';

// Returns an array of [key, items] pairs, like Map's entries, so callers can
// name both parts: `for (const [zone, devs] of groupBy(devices, (d) => d.zone))`.
// Keys are String(keyFn(item)); each group keeps its items in list order.
export function groupBy(list, keyFn) {
  const groups = new Map();
  for (const item of list) {
    const key = String(keyFn(item));
    const items = groups.get(key);
    if (items) items.push(item);
    else groups.set(key, [item]);
  }
  return core.groupKeyOrder([...groups.keys()]).map((key) => [key, groups.get(key)]);
}

// The views that show the working state. Each view registers its redraw
// under its name once it exists; a change redraws the views it names.
const views = new Map();

export function registerView(name, redraw) {
  views.set(name, redraw);
}

export function redraw(...names) {
  for (const name of names) views.get(name)?.();
}

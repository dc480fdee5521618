// One-shot timers: `after` runs a step once after a delay and gives a handle
// that `cancelTimer` takes back.
export function after(ms, step) {
  return window.setTimeout(step, ms);
}

export function cancelTimer(handle) {
  window.clearTimeout(handle);
}

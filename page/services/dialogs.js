// Modal dialogs of the web view. Each waits until the user answers.
export function messageBox(text) {
  window.alert(text);
}

export function askYesNo(text) {
  return window.confirm(text);
}

// The typed text (possibly empty), or null when cancelled.
export function promptText(text, answer = '') {
  return window.prompt(text, answer);
}

export function printPage() {
  window.print();
}

// Clipboard: the program's own write, or the web view's asynchronous one,
// and the older copy command of a text field for where that is refused.
export function writeClipboard(text) {
  // In the program, its own window puts the text on the system clipboard.
  const native = window.__VOSTREL__;
  if (native) return native.invoke('window.copy_text', { text });
  if (!navigator.clipboard || !navigator.clipboard.writeText) {
    return Promise.reject(new Error('clipboard unavailable'));
  }
  return navigator.clipboard.writeText(text);
}

export function legacyCopy(text) {
  const field = document.createElement('textarea');
  field.value = text;
  field.setAttribute('readonly', '');
  field.style.position = 'fixed';
  field.style.opacity = '0';
  document.body.appendChild(field);
  field.select();
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch {
    copied = false;
  }
  field.remove();
  return copied;
}

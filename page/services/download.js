// Offers bytes to the user as a saved file, from a temporary address of the
// page's own; gives that address and the way to release it once the web
// view has taken the data.
export function download(bytes, type, name) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  return { url, release: () => URL.revokeObjectURL(url) };
}

// How the download from `url` ended, where the program around the page
// tells it ({ state: 'saved', path } | { state: 'cancelled' } |
// { state: 'failed', reason }); null in a browser, which tells nothing.
export function downloadEnd(url) {
  const native = window.__VOSTREL__;
  return typeof native?.whenSaved === 'function' ? native.whenSaved(url) : null;
}

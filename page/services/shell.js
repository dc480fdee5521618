// The program's window, as the page's views reach it: whether the page runs
// in it, the files given to the program before the page was there, the
// site's title and whether closing asks, the Windows web view that carries
// a dropped file with its path, and the word that the page has started.
const native = () => window.__VOSTREL__;

export const inProgram = () => Boolean(native());

// The files given to the program from outside (its command line, or a
// second start while it runs) that wait for the page; none in a browser.
export const givenFiles = () => (native() ? native().invoke('window.given_files', {}) : Promise.resolve([]));

// In the program, the window learns that the page is there again; true when
// the start follows a crash of the page's process.
export const pageStarted = () => (native() ? native().invoke('window.page_started', {}) : Promise.resolve(false));

// In the program, the window takes the site's title and whether closing it
// asks first; a browser's window has neither.
export function tellWindowSite(title, unsaved) {
  if (native()) native().invoke('window.site', { title, unsaved }).catch(() => {});
}

// In the Windows program the web view gives a dropped File without its
// path; the program learns the path from the File posted to it beside this
// message and hands the page the file (an 'open' event), path included.
// The program compares the message's text as it is.
const DROP_MESSAGE = '{"event":"drop"}';

export function programWebView() {
  const webview = window.chrome?.webview;
  return typeof webview?.postMessageWithAdditionalObjects === 'function' ? webview : null;
}

// Posts the dropped file to the Windows program; false when the web view
// would not carry it.
export function postDrop(webview, file) {
  try {
    webview.postMessageWithAdditionalObjects(DROP_MESSAGE, [file]);
    return true;
  } catch {
    return false;
  }
}

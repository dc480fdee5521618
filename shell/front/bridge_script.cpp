#include "shell/front/bridge_script.h"

#include <nlohmann/json.hpp>

namespace vostrel {

// Two transports carry the same JSON messages: WebView2's chrome.webview,
// whose replies come back as message events carrying the request's id, and,
// in WebKit, events on the document that the relay in the shell's own script
// world answers (see relayScript).
const std::string_view kBridgeScript = R"JS((() => {
  if (window.__VOSTREL__) return;
  const webview = window.chrome && window.chrome.webview;
  const pending = new Map();
  let nextId = 1;
  // Downloads the shell reports as ended, by their address, until the page
  // asks; and the page's questions waiting for a report.
  const ended = new Map();
  const awaited = new Map();
  const downloadEnded = (e) => {
    if (typeof e.url !== 'string' || !['saved', 'cancelled', 'failed'].includes(e.state)) return;
    const report = Object.freeze({ state: e.state, path: String(e.path ?? ''), reason: String(e.reason ?? '') });
    const waiting = awaited.get(e.url);
    if (waiting) {
      awaited.delete(e.url);
      waiting(report);
    } else {
      ended.set(e.url, report);
    }
  };
  const whenSaved = (url) => new Promise((resolve) => {
    const report = ended.get(url);
    if (report) {
      ended.delete(url);
      resolve(report);
    } else {
      awaited.set(url, resolve);
    }
  });
  const settle = (text) => {
    let reply;
    try { reply = JSON.parse(text); } catch { return; }
    if (reply && reply.event === 'download') {
      downloadEnded(reply);
      return;
    }
    // The shell's other events (the window's close waiting for the page, a
    // file given to the program) go to the page as they are.
    if (reply && typeof reply.event === 'string') {
      document.dispatchEvent(new CustomEvent('vostrel:shell', { detail: Object.freeze(reply) }));
      return;
    }
    const waiting = reply && pending.get(reply.id);
    if (!waiting) return;
    pending.delete(reply.id);
    if (reply.ok) waiting.resolve(reply.value);
    else waiting.reject(new Error(reply.error));
  };
  if (webview) {
    webview.addEventListener('message', (e) => settle(typeof e.data === 'string' ? e.data : JSON.stringify(e.data)));
  } else {
    document.addEventListener('vostrel:reply', (e) => { if (typeof e.detail === 'string') settle(e.detail); });
    document.addEventListener('vostrel:event', (e) => { if (typeof e.detail === 'string') settle(e.detail); });
  }
  function invoke(cmd, args = {}) {
    const id = nextId++;
    const text = JSON.stringify({ id, cmd, args });
    return new Promise((resolve, reject) => {
      pending.set(id, { resolve, reject });
      if (webview) webview.postMessage(text);
      else document.dispatchEvent(new CustomEvent('vostrel:request', { detail: text }));
    });
  }
  const opener = Object.freeze({
    openUrl: (url) => invoke('opener.open_url', { url }),
    revealItemInDir: (path) => invoke('opener.reveal_item_in_dir', { path }),
    openFile: (path) => invoke('opener.open_file', { path }),
  });
  Object.defineProperty(window, '__VOSTREL__', { value: Object.freeze({ invoke, opener, whenSaved }) });

  // Links meant for a new window (target _blank, or Ctrl/Shift held) to web,
  // mail or telephone addresses go to the system's handler instead of the
  // web view. Registered on window in the bubbling phase so that the page's
  // own handlers run first and can keep a click for themselves.
  window.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.altKey || e.metaKey) return;
    const a = e.composedPath().find((n) => n instanceof Element && n.nodeName.toUpperCase() === 'A');
    if (!a || !a.href || !(a.target === '_blank' || e.ctrlKey || e.shiftKey)) return;
    let url;
    try { url = new URL(a.href, location.href); } catch { return; }
    if (!['http:', 'https:', 'mailto:', 'tel:'].includes(url.protocol)) return;
    e.preventDefault();
    opener.openUrl(url.href).catch(() => {});
  });

  // The window paints the page's background before the page draws, so it is
  // told the theme whenever the root's theme attribute changes (the page's
  // head sets it from the stored theme before the first paint).
  let toldTheme = null;
  const tellTheme = () => {
    const root = document.documentElement;
    const theme = root && root.getAttribute('data-theme') === 'dark' ? 'dark' : 'light';
    if (theme === toldTheme) return;
    toldTheme = theme;
    invoke('window.theme', { theme }).catch(() => {});
  };
  new MutationObserver(tellTheme).observe(document, { attributes: true, attributeFilter: ['data-theme'], subtree: true });
  document.addEventListener('DOMContentLoaded', tellTheme);

  // WebView2 shows no menu of its own (the shell turns it off); a right click
  // in a text field asks the shell for the text menu.
  if (webview) {
    const TEXT_TYPES = ['text', 'search', 'url', 'tel', 'email', 'password', 'number'];
    window.addEventListener('contextmenu', (e) => {
      if (e.defaultPrevented) return;
      const t = e.composedPath()[0];
      const isField = t instanceof HTMLTextAreaElement || (t instanceof HTMLInputElement && TEXT_TYPES.includes(t.type));
      if (!isField && !(t instanceof HTMLElement && t.isContentEditable)) return;
      e.preventDefault();
      const editable = isField ? !t.readOnly && !t.disabled : true;
      const ranged = isField && t.selectionStart !== null;
      const selection = ranged ? t.selectionEnd > t.selectionStart : String(window.getSelection()).length > 0;
      invoke('window.text_menu', { editable, selection }).catch(() => {});
    });
  }
})();)JS";

// Builds the script that joins the page's events to WebKit's message handler. It does nothing
// unless the handler exists in its world and the document's origin equals `origin` exactly. The
// comparison is with protocol, two slashes and host, so `origin` must be given in that form, with
// a port where location.host shows one and with no slash at the end; otherwise no request would be
// relayed.
std::string relayScript(std::string_view origin) {
  // The origin goes in as a JSON text, so it is a string literal whatever it holds.
  const std::string originLiteral = nlohmann::json(std::string(origin)).dump();
  // Script worlds keep their variables apart but share the document, which is why events on it can
  // pass between them. The request's text goes through unparsed. The reply is made a text with
  // String because the bridge's listener ignores a detail of any other type, and the promise would
  // then stay pending.
  return R"JS((() => {
  const origin = )JS" + originLiteral + R"JS(;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vostrel;
  if (!handler || location.protocol + '//' + location.host !== origin) return;
  document.addEventListener('vostrel:request', (e) => {
    if (typeof e.detail !== 'string') return;
    handler.postMessage(e.detail).then(
      (reply) => document.dispatchEvent(new CustomEvent('vostrel:reply', { detail: String(reply) })),
      () => {});
  });
})();)JS";
}

// The page looks the report up by `url` in its maps, so this must be the very text it gave to
// whenSaved; under any other spelling the report would wait in `ended` and the question in
// `awaited`. `pathOrReason` is read according to `end`.
std::string downloadEndMessage(std::string_view url, DownloadEnd end, std::string_view pathOrReason) {
  nlohmann::json message{{"event", "download"}, {"url", std::string(url)}};
  // The state words must be those that downloadEnded in the bridge script lists, since it drops a
  // report with any other.
  switch (end) {
    case DownloadEnd::saved:
      message["state"] = "saved";
      message["path"] = std::string(pathOrReason);
      break;
    // `pathOrReason` is not used here: the page fills a missing path and reason with empty texts,
    // so its report has the same three members for each end.
    case DownloadEnd::cancelled:
      message["state"] = "cancelled";
      break;
    case DownloadEnd::failed:
      message["state"] = "failed";
      message["reason"] = std::string(pathOrReason);
      break;
  }
  // Paths and reasons come from the system: bytes that are no UTF-8 are
  // replaced rather than refused.
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Makes a statement that hands `message` to the bridge's vostrel:event listener, and so to settle,
// by the same way a reply takes.
std::string pageEventScript(std::string_view message) {
  // The message goes in as a JSON text, so it is a string literal whatever it holds.
  const std::string literal = nlohmann::json(std::string(message)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The detail has to arrive as a text, not as an object, because settle parses it itself. Hence
  // the second encoding: {"event":"download"} becomes "{\"event\":\"download\"}" in the script,
  // which the engine reads back as the first text.
  return "document.dispatchEvent(new CustomEvent('vostrel:event', { detail: " + literal + " }));";
}

}  // namespace vostrel

#include "shell/front/bridge_script.h"

namespace vostrel {

// Two transports carry the same JSON messages: WebKit's script message
// handler, whose postMessage gives a promise of the reply, and WebView2's
// chrome.webview, whose replies come back as message events carrying the
// request's id.
const std::string_view kBridgeScript = R"JS((() => {
  if (window.__VOSTREL__) return;
  const webkitHandler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vostrel;
  const webview = window.chrome && window.chrome.webview;
  const pending = new Map();
  let nextId = 1;
  const settle = (reply, resolve, reject) => (reply.ok ? resolve(reply.value) : reject(new Error(reply.error)));
  if (!webkitHandler && webview) {
    webview.addEventListener('message', (e) => {
      const reply = typeof e.data === 'string' ? JSON.parse(e.data) : e.data;
      const waiting = pending.get(reply.id);
      if (!waiting) return;
      pending.delete(reply.id);
      settle(reply, waiting.resolve, waiting.reject);
    });
  }
  function invoke(cmd, args = {}) {
    const id = nextId++;
    const text = JSON.stringify({ id, cmd, args });
    return new Promise((resolve, reject) => {
      if (webkitHandler) {
        webkitHandler.postMessage(text).then((t) => settle(JSON.parse(t), resolve, reject), reject);
      } else if (webview) {
        pending.set(id, { resolve, reject });
        webview.postMessage(text);
      } else {
        reject(new Error('native bridge unavailable'));
      }
    });
  }
  const opener = Object.freeze({
    openUrl: (url) => invoke('opener.open_url', { url }),
    revealItemInDir: (path) => invoke('opener.reveal_item_in_dir', { path }),
  });
  Object.defineProperty(window, '__VOSTREL__', { value: Object.freeze({ invoke, opener }) });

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
})();)JS";

}  // namespace vostrel

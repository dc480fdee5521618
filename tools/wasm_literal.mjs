// Binary bytes as a JavaScript string literal for an inline script of a
// UTF-8 page, one character per byte, and the function that turns the
// string back into the bytes.
//
// The page carries each WebAssembly module this way rather than in base64:
// base64 makes the bytes a third larger and hides their repetitions from the
// Brotli the shell packs the page with, which then costs about a third more;
// bytes written as themselves compress almost as well as the binary does.
//
// The character for byte b is U+00b, except for the few bytes that cannot
// stand for themselves inside a double-quoted string in an inline script:
// NUL (the HTML parser replaces it), LF and CR (line ends, and the parser
// rewrites CR), '"' and '\' (they end or escape the string) and '<' (so that
// no "</script" or "<!--" can form). Those become U+0100 + b. Every
// character's low eight bits are its byte.

const RAISED = new Set([0x00, 0x0a, 0x0d, 0x22, 0x3c, 0x5c]);

export function bytesLiteral(bytes) {
  const chars = new Array(bytes.length);
  for (let i = 0; i < bytes.length; i++) {
    const b = bytes[i];
    chars[i] = String.fromCharCode(RAISED.has(b) ? 0x100 + b : b);
  }
  return `"${chars.join('')}"`;
}

// The inverse, as source text for the page's script.
export const BYTES_FROM_LITERAL = `(text) => {
  const out = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) out[i] = text.charCodeAt(i) & 255;
  return out;
}`;

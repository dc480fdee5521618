// Binary bytes as a JavaScript string literal for an inline script of a
// UTF-8 page, one character per byte, and the function that turns the
// string back into the bytes.
//
// The page carries each WebAssembly module this way rather than in base64:
// base64 makes the bytes a third larger and hides their repetitions from the
// Brotli the shell packs the page with, which then costs about a third more;
// bytes written as themselves compress almost as well as the binary does.
//
// A few bytes cannot stand for themselves inside a double-quoted string in
// an inline script: NUL (the HTML parser replaces it), LF and CR (line ends,
// and the parser rewrites CR), '"' and '\' (they end or escape the string)
// and '<' (so that no "</script" or "<!--" can form). Those become
// U+0100 + b, two bytes in UTF-8, as does every byte from 0x80 on. NUL is
// the commonest byte of WebAssembly, so the bytes are first XORed with a key
// of seven bits, the one that sends the fewest bytes to those six: the high
// bit stays, and Brotli, which sees each byte and its context only up to a
// fixed relabelling, packs them as well as before while the literal is a
// tenth shorter. The key is the literal's first character; after it, every
// character's low eight bits are its byte XOR the key.

const RAISED = [0x00, 0x0a, 0x0d, 0x22, 0x3c, 0x5c];
const RAISED_SET = new Set(RAISED);

// The key for `bytes`: of 1..127, itself a plain character, the one that
// raises the fewest bytes (the smallest on a tie).
export function literalKey(bytes) {
  const count = new Array(256).fill(0);
  for (const b of bytes) count[b]++;
  let best = 0;
  let bestRaised = Infinity;
  for (let key = 1; key < 128; key++) {
    if (RAISED_SET.has(key)) continue;
    const raised = RAISED.reduce((sum, r) => sum + count[r ^ key], 0);
    if (raised < bestRaised) [best, bestRaised] = [key, raised];
  }
  return best;
}

export function bytesLiteral(bytes, key = literalKey(bytes)) {
  if (!(key > 0 && key < 128) || RAISED_SET.has(key)) throw new Error(`no literal key: ${key}`);
  const chars = new Array(bytes.length + 1);
  chars[0] = String.fromCharCode(key);
  for (let i = 0; i < bytes.length; i++) {
    const b = bytes[i] ^ key;
    chars[i + 1] = String.fromCharCode(RAISED_SET.has(b) ? 0x100 + b : b);
  }
  return `"${chars.join('')}"`;
}

// The inverse, as source text for the page's script.
export const BYTES_FROM_LITERAL = `(text) => {
  const key = text.charCodeAt(0);
  const out = new Uint8Array(text.length - 1);
  for (let i = 0; i < out.length; i++) out[i] = (text.charCodeAt(i + 1) & 255) ^ key;
  return out;
}`;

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
// of seven bits: the high bit stays, few bytes are sent to those six, and
// the literal is a tenth shorter. Brotli packs it about as well as the
// binary, though not equally under every such key (the contexts it models
// UTF-8 text by change with it), so of the few keys that raise the fewest
// bytes the one Brotli packs smallest is taken. The key is the literal's
// first character; after it, every character's low eight bits are its byte
// XOR the key.
import { brotliCompressSync, constants as zlib } from 'node:zlib';

const RAISED = [0x00, 0x0a, 0x0d, 0x22, 0x3c, 0x5c];
const RAISED_SET = new Set(RAISED);

const TRIED_KEYS = 4;

// Packed as the shell packs the page (Brotli at its highest quality).
const packedSize = (text) => brotliCompressSync(Buffer.from(text), {
  params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_LGWIN]: 24, [zlib.BROTLI_PARAM_SIZE_HINT]: text.length },
}).length;

// The key for `bytes`: of 1..127, each itself a plain character, the
// TRIED_KEYS that raise the fewest bytes (the smaller key first on a tie),
// and of those the one whose literal packs smallest (the earlier on a tie).
export function literalKey(bytes) {
  const count = new Array(256).fill(0);
  for (const b of bytes) count[b]++;
  const keys = [];
  for (let key = 1; key < 128; key++) {
    if (!RAISED_SET.has(key)) keys.push([RAISED.reduce((sum, r) => sum + count[r ^ key], 0), key]);
  }
  keys.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  const sized = keys.slice(0, TRIED_KEYS).map(([, key]) => [packedSize(bytesLiteral(bytes, key)), key]);
  return sized.reduce((best, k) => (k[0] < best[0] ? k : best))[1];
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

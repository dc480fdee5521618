// Text decoding; where the web view offers no decoder for the encoding,
// UTF-8 is used instead.
export function decodeText(bytes, encoding) {
  let decoder;
  try {
    decoder = new TextDecoder(encoding);
  } catch {
    decoder = new TextDecoder('utf-8');
  }
  return decoder.decode(bytes);
}

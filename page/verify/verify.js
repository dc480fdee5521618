// The verification card: link schema, zone link matrix, comparison with a
// FLASH.cfg, and the object report.
export function initVerify() {}

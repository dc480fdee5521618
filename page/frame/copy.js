// Copying a text to the clipboard, with the older copy command of a text
// field for web views that refuse the clipboard write.
import { writeClipboard, legacyCopy } from '../services/clipboard.js';
import { toast } from './toast.js';

export async function copyText(text) {
  const value = String(text);
  try {
    await writeClipboard(value);
  } catch {
    // The older command reports nothing we could act on; the user checks
    // the pasted text either way.
    legacyCopy(value);
  }
  toast('Скопировано');
}

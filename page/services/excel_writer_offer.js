// The one road a workbook takes to the user: the workbook `kind` made from
// core's `texts` (excel_writer.js) at a press of `button`,
// offered as a download, which the program's window turns into its save
// dialog, and how that ended told in the words of `noticeOf(kind, detail)`
// (kinds "failed", "saved", "refused", "offered"). A workbook of a site
// takes a second to make: the button waits, and says so, until the file has
// been offered; a second press meanwhile does nothing.
import { core } from '../core.js';
import { notice, tell } from '../frame/notices.js';
import { toast } from '../frame/toast.js';
import { dlBytes } from '../frame/transfer.js';
import { errorText } from '../frame/error_text.js';
import { workbookBlob } from './excel_writer.js';

export async function offerWorkbook(button, name, kind, texts, noticeOf) {
  if (button.disabled) return;
  button.disabled = true;
  try {
    toast(core.workbookMaking());
    let blob;
    try {
      blob = await workbookBlob(kind, texts);
    } catch (error) {
      tell(noticeOf('failed', errorText(error)));
      return;
    }
    const saved = await dlBytes(blob, name);
    if (saved.state === 'saved') notice(noticeOf('saved', saved.path));
    else if (saved.state === 'failed') tell(noticeOf('refused', saved.reason));
    else if (saved.state === 'started') notice(noticeOf('offered', name));
  } finally {
    button.disabled = false;
  }
}

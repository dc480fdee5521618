// A store write that was refused is told to the user in a message box: the
// change is in effect, but will not outlive the window.
import { messageBox } from '../services/dialogs.js';

export function reportRefusals(refusals) {
  if (refusals && refusals.length) messageBox(refusals.join('\n\n'));
}

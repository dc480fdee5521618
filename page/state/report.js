// A store write that was refused is told to the user in a message box: the
// change is in effect, but will not outlive the window.
import { tell } from '../frame/notices.js';

export function reportRefusals(refusals) {
  if (refusals && refusals.length) tell(refusals.join('\n\n'));
}

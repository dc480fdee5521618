// The question before unsaved changes are left: "Да" saves them first,
// "Нет" leaves them, "Отмена" (or Escape) stays. A page dialog, since the
// web view's own questions have only two answers.
import { $ } from './dom.js';

export function askSaveChanges(text) {
  const dialog = $('saveAsk');
  if (dialog.open) return Promise.resolve('cancel'); // one question at a time
  $('saveAskText').textContent = text;
  return new Promise((resolve) => {
    const answer = (value) => () => {
      dialog.removeEventListener('cancel', onCancel);
      for (const [id, fn] of handlers) $(id).removeEventListener('click', fn);
      dialog.close();
      resolve(value);
    };
    const onCancel = (e) => {
      e.preventDefault();
      answer('cancel')();
    };
    const handlers = [['saveAskYes', answer('yes')], ['saveAskNo', answer('no')], ['saveAskCancel', answer('cancel')]];
    for (const [id, fn] of handlers) $(id).addEventListener('click', fn, { once: true });
    dialog.addEventListener('cancel', onCancel);
    dialog.showModal();
    $('saveAskYes').focus();
  });
}

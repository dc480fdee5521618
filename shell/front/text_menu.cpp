/*
 * Answers from the field's state alone: Cut and Paste change the text and need an editable field,
 * Copy just a selection.
 */
#include "shell/front/text_menu.h"

namespace vostrel {

bool isEnabled(EditCommand command, const TextFieldState& field) {
  switch (command) {
    case EditCommand::Cut: return field.editable && field.hasSelection;
    case EditCommand::Copy: return field.hasSelection;
    case EditCommand::Paste: return field.editable && field.clipboardHasText;
    case EditCommand::SelectAll: return true;
  }
  return false;
}

}  // namespace vostrel

// The menu a right click opens in a text field: the four editing commands
// under Russian names, whatever the system's language. Elsewhere on the page
// a right click opens nothing.
#pragma once

#include <array>
#include <string_view>

namespace vostrel {

enum class EditCommand { Cut, Copy, Paste, SelectAll };

struct TextMenuItem {
  EditCommand command;
  std::string_view label;
  // The browser engine's name of the editing command ("cut", "selectAll").
  std::string_view engineName;
};

inline constexpr std::array<TextMenuItem, 4> kTextMenu{{
    {EditCommand::Cut, "Вырезать", "cut"},
    {EditCommand::Copy, "Копировать", "copy"},
    {EditCommand::Paste, "Вставить", "paste"},
    {EditCommand::SelectAll, "Выделить всё", "selectAll"},
}};

struct TextFieldState {
  bool editable = false;          // not read-only, not disabled
  bool hasSelection = false;      // some text is selected
  bool clipboardHasText = false;  // there is text to paste
};

// Whether the command can do anything in a field in this state.
bool isEnabled(EditCommand command, const TextFieldState& field);

}  // namespace vostrel

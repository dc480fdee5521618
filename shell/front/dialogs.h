// The page's three modal dialogs (message box, yes/no question, text
// prompt) are drawn by the shell as the program's own: titled with the
// program's name and with Russian buttons, whatever the system's language.
// Enter gives the first answer, Escape (or closing the dialog) the second.
#pragma once

#include <string_view>

#include "shell/front/app_config.h"

namespace vostrel {

enum class DialogKind { Message, Question, Prompt };

struct DialogButtons {
  std::string_view accept;
  std::string_view cancel;  // empty: the dialog has one button
};

inline constexpr std::string_view kDialogTitle = app::kProductName;

// The page's questions are yes/no questions ("Очистить список формул?"), so
// they are answered with "Да" and "Нет".
constexpr DialogButtons dialogButtons(DialogKind kind) {
  switch (kind) {
    case DialogKind::Message: return {"ОК", ""};
    case DialogKind::Question: return {"Да", "Нет"};
    case DialogKind::Prompt: return {"ОК", "Отмена"};
  }
  return {"ОК", ""};
}

}  // namespace vostrel

// What a back end does for the front: the few things only the system's
// window and web view can do. Every decision about them (when to paint,
// what the title says, which dialog opens where, when a close asks the
// page) is the front's (front.h).
#pragma once

#include <optional>
#include <string>

#include "shell/front/file_dialog.h"
#include "shell/front/text_menu.h"
#include "shell/front/theme.h"

namespace vostrel {

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // Paints the window and the web view in the theme's page background.
  virtual void paint(Theme theme) = 0;
  virtual void setTitle(const std::string& title) = 0;
  // Whether the back end has the system's dialog of this kind; without it
  // the page uses the web view's own choosers, downloads and folder access.
  virtual bool hasDialog(FileDialogKind kind) const = 0;
  // Runs the dialog to its answer: the chosen path (UTF-8), or nothing
  // when the user cancelled.
  virtual std::optional<std::string> runDialog(const FileDialogRequest& request) = 0;
  // Puts the text on the system clipboard; false when the system refused.
  // The page's own clipboard write needs a user's gesture the web view may
  // not see, and its fallback lays out the whole text in a hidden field.
  virtual bool copyText(const std::string& text) = 0;
  // A right click in a text field, where the back end learns of it only
  // from the page. `field.clipboardHasText` is the back end's to find out.
  // False when no menu was shown.
  virtual bool showTextMenu(const TextFieldState& field) = 0;
  // Hands the page one of the shell's events (a JSON object with "event").
  virtual void tellPage(const std::string& message) = 0;
  // Closes the window without asking the page again.
  virtual void close() = 0;
};

}  // namespace vostrel

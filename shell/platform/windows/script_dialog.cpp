#include "shell/platform/windows/script_dialog.h"

#include <algorithm>
#include <vector>

#include "shell/platform/windows/utf.h"

namespace vostrel {

namespace {

constexpr WORD kTextId = 100;
constexpr WORD kEntryId = 101;
constexpr WORD kStatic = 0x0082, kButton = 0x0080, kEdit = 0x0081;

// Sizes in dialog units, which follow the dialog's font and the screen's DPI.
constexpr int kMargin = 7, kGap = 4, kButtonWidth = 50, kButtonHeight = 14, kEntryHeight = 12;
constexpr int kTextMaxWidth = 260, kMinWidth = 180;

struct DialogState {
  DialogKind kind;
  std::wstring message;
  std::wstring defaultText;
  std::wstring answer;
};

// The template is built in memory: the dialog manager then gives Tab, Enter
// (the default button) and Escape (IDCANCEL) their usual meaning.
class Template {
 public:
  explicit Template(std::wstring_view title, WORD items) {
    DLGTEMPLATE head{};
    head.style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    head.cdit = items;
    raw(&head, sizeof head);
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    text(title);
    words_.push_back(9);  // point size of the font
    text(L"Segoe UI");
  }

  void item(WORD windowClass, WORD id, DWORD style) {
    if (words_.size() % 2) words_.push_back(0);  // each item on a DWORD boundary
    DLGITEMTEMPLATE entry{};
    entry.style = style | WS_CHILD | WS_VISIBLE;
    entry.id = id;
    raw(&entry, sizeof entry);
    words_.push_back(0xFFFF);
    words_.push_back(windowClass);
    text(L"");             // texts are set once the dialog exists
    words_.push_back(0);   // no creation data
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void raw(const void* data, std::size_t bytes) {
    const auto* w = static_cast<const WORD*>(data);
    words_.insert(words_.end(), w, w + bytes / sizeof(WORD));
  }
  void text(std::wstring_view s) {
    words_.insert(words_.end(), s.begin(), s.end());
    words_.push_back(0);
  }
  std::vector<WORD> words_;
};

int toPixelsX(HWND dialog, int units) {
  RECT r{0, 0, units, 0};
  MapDialogRect(dialog, &r);
  return r.right;
}

int toPixelsY(HWND dialog, int units) {
  RECT r{0, 0, 0, units};
  MapDialogRect(dialog, &r);
  return r.bottom;
}

// Static controls break lines at "\r\n"; the page writes "\n".
std::wstring withWindowsBreaks(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out += L'\r';
    out += text[i];
  }
  return out;
}

void layOut(HWND dialog, DialogState& state) {
  const int margin = toPixelsX(dialog, kMargin), gap = toPixelsY(dialog, kGap);
  const int buttonWidth = toPixelsX(dialog, kButtonWidth), buttonHeight = toPixelsY(dialog, kButtonHeight);
  const bool prompt = state.kind == DialogKind::Prompt;
  const bool twoButtons = !dialogButtons(state.kind).cancel.empty();

  // The message's size at the dialog's font, wrapped at the widest line allowed.
  const std::wstring message = withWindowsBreaks(state.message);
  HWND text = GetDlgItem(dialog, kTextId);
  SetWindowTextW(text, message.c_str());
  RECT measured{0, 0, toPixelsX(dialog, kTextMaxWidth), 0};
  HDC dc = GetDC(text);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
  DrawTextW(dc, message.empty() ? L" " : message.c_str(), -1, &measured,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(text, dc);

  const int buttonsWidth = twoButtons ? 2 * buttonWidth + gap : buttonWidth;
  const int inner = std::max({static_cast<int>(measured.right), toPixelsX(dialog, kMinWidth), buttonsWidth});
  int y = margin;
  MoveWindow(text, margin, y, inner, measured.bottom, FALSE);
  y += measured.bottom + gap;
  if (prompt) {
    HWND entry = GetDlgItem(dialog, kEntryId);
    MoveWindow(entry, margin, y, inner, toPixelsY(dialog, kEntryHeight), FALSE);
    SetWindowTextW(entry, state.defaultText.c_str());
    y += toPixelsY(dialog, kEntryHeight) + gap;
  }
  y += gap;
  // Buttons at the right, the accepting one first, as Windows lays them out.
  const DialogButtons labels = dialogButtons(state.kind);
  int x = margin + inner - buttonsWidth;
  HWND accept = GetDlgItem(dialog, IDOK);
  SetWindowTextW(accept, toWide(labels.accept).c_str());
  MoveWindow(accept, x, y, buttonWidth, buttonHeight, FALSE);
  if (twoButtons) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    SetWindowTextW(cancel, toWide(labels.cancel).c_str());
    MoveWindow(cancel, x + buttonWidth + gap, y, buttonWidth, buttonHeight, FALSE);
  }
  y += buttonHeight + margin;

  // The window around that client area, centred over its owner.
  RECT frame{0, 0, margin + inner + margin, y};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE));
  AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, GetDpiForWindow(dialog));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT owner{};
  HWND parent = GetWindow(dialog, GW_OWNER);
  if (!parent || !GetWindowRect(parent, &owner)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &owner, 0);
  SetWindowPos(dialog, nullptr, owner.left + (owner.right - owner.left - width) / 2,
               owner.top + (owner.bottom - owner.top - height) / 2, width, height, SWP_NOZORDER);
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<DialogState*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      layOut(dialog, *state);
      // The prompt's field takes the focus with its text selected, so that
      // typing replaces it; otherwise the accepting button has it.
      HWND focus = GetDlgItem(dialog, state->kind == DialogKind::Prompt ? kEntryId : IDOK);
      if (state->kind == DialogKind::Prompt) SendMessageW(focus, EM_SETSEL, 0, -1);
      SetFocus(focus);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          if (state && state->kind == DialogKind::Prompt) {
            HWND entry = GetDlgItem(dialog, kEntryId);
            std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(entry)) + 1, L'\0');
            text.resize(static_cast<std::size_t>(GetWindowTextW(entry, text.data(), static_cast<int>(text.size()))));
            state->answer = std::move(text);
          }
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:  // the Cancel button, Escape, or the window's close box
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

std::optional<std::wstring> runScriptDialog(HWND owner, DialogKind kind, const std::wstring& message,
                                            const std::wstring& defaultText) {
  const bool prompt = kind == DialogKind::Prompt;
  const bool twoButtons = !dialogButtons(kind).cancel.empty();
  Template tmpl(toWide(kDialogTitle), static_cast<WORD>(2 + (prompt ? 1 : 0) + (twoButtons ? 1 : 0)));
  tmpl.item(kStatic, kTextId, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL);
  if (prompt) tmpl.item(kEdit, kEntryId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL);
  tmpl.item(kButton, IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON);
  if (twoButtons) tmpl.item(kButton, IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON);

  DialogState state{kind, message, defaultText, {}};
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), tmpl.get(), owner, dialogProc,
                                                 reinterpret_cast<LPARAM>(&state));
  if (result != IDOK) return std::nullopt;
  return std::move(state.answer);
}

}  // namespace vostrel

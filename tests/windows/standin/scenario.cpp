// The stand-in WebView2 runtime: a library the program loads as it loads
// the real runtime's, playing one scenario against the real program and
// writing what it saw, a line per check ("PASS name" or "FAIL name: why"),
// then "END" once the window closed at the scenario's end. The test that
// installs it (tests/windows/run.sh) reads the lines.
//
// It stands for the runtime's side of the interface alone: no page is
// rendered and no script runs; the events a page would cause are fired
// directly, in an order and with a timing of the scenario's own.
//
// Set by the test: VOSTREL_STANDIN_LOG (the record), VOSTREL_STANDIN_PAGE
// (the page the program must serve, as built), VOSTREL_STANDIN_FILES (a
// folder for files the scenario saves and opens).
#include <dwmapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/windows/standin/runtime.h"

namespace standin {
namespace {

using nlohmann::json;

// The first call measures and the second fills. The byte count passed leaves out the terminator,
// so n does too and the result holds exactly the text. Empty input returns early because the
// conversion treats a length of zero as an error.
std::wstring wide(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

// The way back from wide(), measured and filled in the same two calls. Checks use it both to print
// wide text into the record and to parse what the program posted.
std::string utf8(const std::wstring& s) {
  if (s.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring env(const wchar_t* name) {
  wchar_t value[4096];
  const DWORD n = GetEnvironmentVariableW(name, value, 4096);
  // On success n is the length without the terminator; for a value that does not fit it is the
  // size needed, 4096 or more. So an unset variable and one too long both come back as an empty
  // string.
  return n > 0 && n < 4096 ? std::wstring(value, n) : std::wstring();
}

// Reads bytes unchanged, since binary mode keeps line ends as they are. A file that cannot be
// opened gives an empty string, the same as an empty file, so checks that compare contents also
// test for emptiness where that matters.
std::string readFile(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// ---- the record ----

FILE* record() {
  // Opened on the first call and kept for the life of the process. Appending lets several runs of
  // the program write to one record; if the file cannot be opened, f stays null and note() drops
  // its lines.
  static FILE* f = _wfopen(env(L"VOSTREL_STANDIN_LOG").c_str(), L"ab");
  return f;
}

void note(const std::string& line) {
  if (FILE* f = record()) {
    std::fputs((line + "\n").c_str(), f);
    // Flushed line by line, so the record holds everything noted so far even if the program ends
    // abruptly.
    std::fflush(f);
  }
}

// The reason is written on failure alone: a false check "x" with why "timed out" gives "FAIL x:
// timed out", a true one just "PASS x". The why argument is still evaluated when the check passes
// or the reply is absent, which is why callers guard it with "no reply" or "nothing".
void expect(const std::string& name, bool ok, const std::string& why = "") {
  note((ok ? "PASS " : "FAIL ") + name + (ok || why.empty() ? "" : ": " + why));
}

// ---- the runtime's queue ----

constexpr UINT kLater = WM_APP + 7;
constexpr UINT_PTR kStepTimer = 1;

// Declared ahead because queue() registers it, while its body needs runSteps(), defined further
// down.
LRESULT CALLBACK queueProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A message-only window made on first use, belonging to the thread that makes that first call. Its
// messages are dispatched by whatever loop that thread is running, including the loop of a modal
// dialog or an open menu; this is how steps can go on and answer a dialog while the program waits
// in it.
HWND queue() {
  static HWND window = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = queueProc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"vostrel.standin.queue";
    RegisterClassW(&c);
    return CreateWindowExW(0, c.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
  }();
  return window;
}

// ---- what the program did ----

Recorded rec;
std::wstring dataFolder;
// Keeps the environment for the whole scenario. The controller is reached through it and appears
// only after the program asks for one, so mainWindow() gives null until then.
Ref<Environment> environment;
HWND mainWindow() { return environment && environment->controller ? environment->controller->parent : nullptr; }
// Has no null check of its own, so it may be called only once the controller exists. The start-up
// step waits for the first navigation, which makes it usable in the steps behind it.
ICoreWebView2* view() { return environment->controller->webview.p; }

// DwmSetWindowAttribute as the program calls it: the stand-in takes the
// program's import of it, records each call and passes it on.
std::vector<std::pair<DWORD, BOOL>> windowAttributes;
using DwmSet = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
// Null until the entry point has replaced the import and stored the address found there.
DwmSet realDwmSet = nullptr;

// Records four-byte values alone, read as BOOL; attributes of another size are passed on without a
// trace. The program gets the real function's result, so recording does not change what it sees.
HRESULT WINAPI recordDwmSet(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  if (size == sizeof(BOOL) && value) windowAttributes.emplace_back(attribute, *static_cast<const BOOL*>(value));
  return realDwmSet ? realDwmSet(window, attribute, value, size) : E_NOTIMPL;
}

// Walks the import directory of the process's main executable and swaps the address in one slot.
// It affects calls made through that table, not those of other modules or through an address
// looked up at run time. Returns false and leaves *original untouched when the executable does not
// import the function by name.
bool takeImport(const char* library, const char* function, void* replacement, void** original) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
    // Library names in the table may differ in case, hence the comparison without case.
    if (lstrcmpiA(reinterpret_cast<char*>(base + imp->Name), library) != 0) continue;
    // Two parallel arrays: names keeps the imported names, slots holds the addresses the loader
    // filled in. Entry k of one belongs to entry k of the other, so both pointers have to advance
    // together.
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // An entry imported by ordinal has a number where the others have an offset to a name;
      // following it would read from a wrong address.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::string(reinterpret_cast<char*>(byName->Name)) != function) continue;
      DWORD old = 0;
      // The loader may leave this table read-only, and writing to it then faults. The protection
      // is lifted for one slot and put back afterwards.
      VirtualProtect(&slots->u1.Function, sizeof(void*), PAGE_READWRITE, &old);
      *original = reinterpret_cast<void*>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof(void*), old, &old);
      return true;
    }
  }
  return false;
}

// ---- firing events at the program ----

Ref<ResourceRequested> requestResource(const std::wstring& uri) {
  // The response is read as soon as Invoke returns, so the program must set it inside the call; an
  // answer given later would count as none.
  Ref<ResourceRequested> args(new ResourceRequested(uri));
  rec.onResource->Invoke(view(), args.p);
  return args;
}

// source is the address the message claims to come from, and the program is expected to judge by
// it. objects are what the page passes beside the text, such as dropped files; an ordinary command
// has none.
void postFromPage(const std::wstring& source, const json& message, std::vector<Ref<IUnknown>> objects = {}) {
  Ref<MessageReceived> args(new MessageReceived(source, wide(message.dump()), std::move(objects)));
  rec.onMessage->Invoke(view(), args.p);
}

const std::wstring kPage = L"https://app.localhost/index.html";
// Incremented before use, so command ids start at 101. The messages sent from foreign origins
// carry id 1, which can therefore never be mistaken for a command's.
int nextId = 100;

// Sends a command as the page does; its id.
int command(const std::string& cmd, json args = json::object()) {
  const int id = ++nextId;
  postFromPage(kPage, json{{"id", id}, {"cmd", cmd}, {"args", std::move(args)}});
  return id;
}

// The program's reply to the message `id`, once posted.
std::optional<json> replyTo(int id) {
  // Searches from the oldest message on each call. Parsing with exceptions off turns bad text into
  // a value that is not an object, which is skipped, and events without an id fall to the default
  // of -1. The copy returned stays valid while rec.posted grows.
  for (const std::wstring& text : rec.posted) {
    const json reply = json::parse(utf8(text), nullptr, false);
    if (reply.is_object() && reply.value("id", -1) == id) return reply;
  }
  return std::nullopt;
}

// The first event of `kind` the program posted since `from`, its index.
std::optional<json> eventPosted(const std::string& kind, std::size_t from = 0) {
  // Returns the event itself, parsed. `from` is a size of rec.posted taken earlier: entries below
  // it are older, and an event of the same kind left from a previous check is not found again.
  for (std::size_t i = from; i < rec.posted.size(); ++i) {
    const json e = json::parse(utf8(rec.posted[i]), nullptr, false);
    if (e.is_object() && e.value("event", "") == kind) return e;
  }
  return std::nullopt;
}

// Every event of `kind` the program posted since `from`, in order.
std::vector<json> eventsPosted(const std::string& kind, std::size_t from) {
  // Unlike eventPosted() it does not stop at the first match, so a check can count the events and
  // rely on their order.
  std::vector<json> found;
  for (std::size_t i = from; i < rec.posted.size(); ++i) {
    json e = json::parse(utf8(rec.posted[i]), nullptr, false);
    if (e.is_object() && e.value("event", "") == kind) found.push_back(std::move(e));
  }
  return found;
}

// Packs three bytes into 24 bits and cuts them into four digits of six bits, with '=' for digits
// that no byte reaches. For "A" n is 1 and v is 0x410000: digits 0 and 1 are both 16, 'Q', and the
// other two are padding, giving "QQ==".
std::string base64(const std::string& bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    unsigned v = 0;
    // The cast to unsigned char matters for bytes of 0x80 and above: a negative char would spread
    // ones over the bytes already shifted in.
    for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Fires one kind of event at either of two handlers, the page's or a frame's. The verdict is read
// right after Invoke, so the program must decide within the call.
bool navigationCancelled(const std::wstring& uri, bool inFrame) {
  Ref<NavigationStarting> args(new NavigationStarting(uri));
  (inFrame ? rec.onFrameNavigation : rec.onNavigation)->Invoke(view(), args.p);
  return args->cancel;
}

// ---- the program's windows ----

struct Found {
  std::wstring className, title;
  HWND window = nullptr;
};

BOOL CALLBACK findWindow(HWND window, LPARAM data) {
  auto* wanted = reinterpret_cast<Found*>(data);
  wchar_t name[256], title[256];
  GetClassNameW(window, name, 256);
  GetWindowTextW(window, title, 256);
  if (IsWindowVisible(window) && wanted->className == name && (wanted->title.empty() || wanted->title == title)) {
    wanted->window = window;
    // FALSE ends the enumeration, so the first match is kept. Hidden windows are passed over,
    // which means a dialog created but not yet shown is not found.
    return FALSE;
  }
  return TRUE;
}

// A visible window of the program's thread of that class (and title).
HWND shown(const std::wstring& className, const std::wstring& title = L"") {
  // Looks at the current thread's windows alone, which works because the steps run on the thread
  // that owns the program's window. Null means nothing matches yet, and steps take it as a reason
  // to wait.
  Found wanted{className, title};
  EnumThreadWindows(GetCurrentThreadId(), findWindow, reinterpret_cast<LPARAM>(&wanted));
  return wanted.window;
}

// Here the title must match exactly, an empty one included, and the enumeration runs to the end so
// that a second dialog of the same name is counted.
int countShown(const std::wstring& className, const std::wstring& title) {
  struct Count {
    std::wstring className, title;
    int n = 0;
  } count{className, title};
  EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM data) -> BOOL {
    auto* c = reinterpret_cast<Count*>(data);
    wchar_t name[256], title[256];
    GetClassNameW(w, name, 256);
    GetWindowTextW(w, title, 256);
    if (IsWindowVisible(w) && c->className == name && c->title == title) ++c->n;
    return TRUE;
  }, reinterpret_cast<LPARAM>(&count));
  return count.n;
}

std::wstring textOf(HWND window) {
  wchar_t text[2048] = L"";
  GetWindowTextW(window, text, 2048);
  return text;
}

// The texts of a dialog's children, in order.
std::vector<std::wstring> childTexts(HWND dialog) {
  std::vector<std::wstring> texts;
  // The enumeration goes down into nested controls as well, so the file name field of a system
  // dialog is found even when it sits inside another control. Hidden controls are left out.
  EnumChildWindows(dialog, [](HWND child, LPARAM data) -> BOOL {
    if (IsWindowVisible(child)) reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(textOf(child));
    return TRUE;
  }, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// Compares whole texts: a label that merely contains the wanted words does not count.
bool has(const std::vector<std::wstring>& texts, const std::wstring& text) {
  for (const auto& t : texts)
    if (t == text) return true;
  return false;
}

// Posted, not sent, so the step returns first and the dialog handles the click in its own message
// loop. What the click causes must be awaited in a later step.
void click(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// The file name field of the system's save and open dialogs.
void typeFileName(HWND dialog, const std::wstring& path) {
  // Takes the first of the two controls that the dialog has. If it has neither, nothing is typed,
  // and the checks on the resulting path show it.
  for (int id : {0x47c /* cmb13 */, 0x480 /* edt1 */}) {
    if (HWND field = GetDlgItem(dialog, id)) {
      SetWindowTextW(field, path.c_str());
      return;
    }
  }
}

// ---- the scenario ----

struct Step {
  std::string name;
  std::function<bool()> run;  // true when done; else run again shortly
};

// The front is the step in progress. It is removed after its run has returned, so an empty deque
// means that the scenario is through.
std::deque<Step> steps;
// The tick count at which the front step was first tried; 0 means it has not been tried yet.
DWORD stepStarted = 0;
// Set by the step that lets the program close. Controller::Close() reads it to tell the planned
// end from a window that closed too early.
bool finished = false;
// In milliseconds, and counted for each step separately.
constexpr DWORD kStepTimeout = 20000;

void add(std::string name, std::function<bool()> run) { steps.push_back({std::move(name), std::move(run)}); }

// Runs steps in order until one is not done, then leaves it to the next timer tick. A waiting step
// starts again from its top each time, so it must test what it waits for before doing anything
// that may happen once only. The step stays in front until it returns: if a handler it invokes
// pumped messages inside the call, the timer would enter the same step again.
void runSteps() {
  while (!steps.empty()) {
    if (stepStarted == 0) stepStarted = GetTickCount();
    bool done = false;
    try {
      // JSON access of the wrong type throws, for instance. Caught here it becomes a failed check
      // and the scenario goes on, instead of an exception leaving a window procedure.
      done = steps.front().run();
    } catch (const std::exception& e) {
      expect(steps.front().name, false, std::string("threw ") + e.what());
      done = true;
    }
    // The unsigned subtraction stays right when the tick count wraps round. A step that times out
    // is recorded as failed and dropped, and the next one runs although this one's result never
    // came.
    if (!done && GetTickCount() - stepStarted > kStepTimeout) {
      expect(steps.front().name, false, "timed out");
      done = true;
    }
    if (!done) return;
    steps.pop_front();
    stepStarted = 0;
  }
}

LRESULT CALLBACK queueProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kLater) {
    // Takes over the function that later() allocated, so it is freed after its single run, even if
    // it throws.
    std::unique_ptr<std::function<void()>> step(reinterpret_cast<std::function<void()>*>(lParam));
    (*step)();
    return 0;
  }
  if (message == WM_TIMER && wParam == kStepTimer) {
    runSteps();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Leaves out alpha, which has to be checked separately. The form is that of brushColour(), so the
// two results can be compared as text.
std::string hex(COREWEBVIEW2_COLOR c) {
  char s[16];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", c.R, c.G, c.B);
  return s;
}

// Reads the background brush of the window's class, not pixels on the screen. brush starts zeroed,
// so if no brush can be read the colour comes out as "#000000".
std::string brushColour(HWND window) {
  LOGBRUSH brush{};
  GetObjectW(reinterpret_cast<HBRUSH>(GetClassLongPtrW(window, GCLP_HBRBACKGROUND)), sizeof brush, &brush);
  char s[16];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", GetRValue(brush.lbColor), GetGValue(brush.lbColor),
                GetBValue(brush.lbColor));
  return s;
}

void startUpSteps() {
  add("start-up", [] {
    // The navigation is the sign that the program has set up its web view; before it, the
    // controller and the window may not exist yet.
    if (rec.navigated.empty()) return false;
    // The suffix with its backslash is 19 characters long. The size test comes first because, on a
    // shorter path, size() - 19 would wrap round and substr would throw.
    expect("the data folder is the program's", dataFolder.size() > 20 &&
           dataFolder.substr(dataFolder.size() - 19) == L"\\com.kelvar.vostrel", utf8(dataFolder));
    expect("the page is asked for at the app's address", rec.navigated == kPage, utf8(rec.navigated));
    expect("every page file is served by the program", rec.filter == L"https://app.localhost/*", utf8(rec.filter));
    expect("the bridge script is in place before the page",
           rec.bridgeScript.find(L"__VOSTREL__") != std::wstring::npos);
    const auto& put = view() ? static_cast<WebView*>(view())->settings->put : std::map<std::string, BOOL>{};
    const std::map<std::string, BOOL> off{
        {"acceleratorKeys", FALSE}, {"contextMenus", FALSE}, {"scriptDialogs", FALSE}, {"statusBar", FALSE}};
    // The maps are compared whole: a setting left unset fails the check, and so does one more
    // setting than these four.
    expect("the web view's own dialogs, menus, status bar and keys are off", put == off);
    RECT client{};
    GetClientRect(mainWindow(), &client);
    // The right > 0 part keeps two empty rectangles from passing as equal.
    expect("the web view fills the window", EqualRect(&client, &rec.bounds) && client.right > 0);
    // At the screen's 96 dots per inch, logical pixels are the screen's.
    expect("the window's inside is 1000 × 800", client.right - client.left == 1000 && client.bottom - client.top == 800,
           std::to_string(client.right - client.left) + " × " + std::to_string(client.bottom - client.top));
    wchar_t title[256];
    GetWindowTextW(mainWindow(), title, 256);
    expect("the window is titled", std::wstring(title) == L"Vostrel", utf8(title));
    return true;
  });
}

void servingSteps() {
  add("serving", [] {
    const std::string page = readFile(env(L"VOSTREL_STANDIN_PAGE"));
    const auto served = requestResource(kPage);
    expect("the page is served with the packed bytes",
           served->response && served->response->status == 200 && !page.empty() && served->response->body == page,
           served->response ? std::to_string(served->response->status) + ", " +
                                  std::to_string(served->response->body.size()) + " bytes, built " +
                                  std::to_string(page.size())
                            : "no response");
    expect("the page is served as HTML",
           served->response && served->response->headers.find(L"Content-Type: text/html") != std::wstring::npos);
    const auto root = requestResource(L"https://app.localhost/");
    expect("the origin's root is the page", root->response && root->response->body == page);
    const auto icon = requestResource(L"https://app.localhost/icon.png");
    expect("the icon is served as PNG", icon->response && icon->response->status == 200 &&
           icon->response->body.compare(0, 4, "\x89PNG") == 0);
    // The page's WebAssembly comes as a file of its own, served as such.
    const auto wasm = requestResource(L"https://app.localhost/vostrel-core.wasm");
    expect("the core's WebAssembly is served as application/wasm",
           wasm->response && wasm->response->status == 200 &&
               wasm->response->headers.find(L"Content-Type: application/wasm") != std::wstring::npos &&
               wasm->response->body.compare(0, 4, std::string("\0asm", 4)) == 0);
    for (const wchar_t* missing : {L"https://app.localhost/other.js", L"https://app.localhost.evil/index.html"}) {
      const auto none = requestResource(missing);
      expect("nothing is served for " + utf8(missing), none->response && none->response->status == 404,
             none->response ? std::to_string(none->response->status) : "no response");
    }
    return true;
  });
}

void bridgeSteps() {
  // Static because the steps run long after this function has returned; one step stores the ids
  // and the next reads them.
  static int greet = 0, unknown = 0, badArgs = 0, after = 0;
  add("bridge", [] {
    // Cyrillic letters and quotation marks have to survive JSON escaping and both conversions
    // between UTF-8 and UTF-16.
    greet = command("greet", {{"name", "Мир \"ё\""}});
    unknown = command("nosuch");
    badArgs = command("greet", {{"name", 5}});
    // From other origins, nothing reaches the native side.
    for (const wchar_t* source : {L"https://example.com/", L"https://app.localhost.evil/index.html",
                                  L"file:///C:/page.html"}) {
      postFromPage(source, json{{"id", 1}, {"cmd", "greet"}, {"args", {{"name", "x"}}}});
    }
    // Sent last as a marker. Once it is answered, the messages before it have had their turn, and
    // only then does a missing reply prove anything.
    after = command("greet", {{"name", ""}});
    return true;
  });
  add("bridge replies", [] {
    if (!replyTo(after)) return false;
    // The optional is compared with a whole object: no reply, a different value or an extra field
    // all fail.
    expect("greet is answered",
           replyTo(greet) == json{{"id", greet}, {"ok", true}, {"value", "Hello, Мир \"ё\"! You've been greeted from native!"}},
           replyTo(greet) ? replyTo(greet)->dump() : "no reply");
    expect("an unknown command is refused",
           replyTo(unknown) == json{{"id", unknown}, {"ok", false}, {"error", "command nosuch not found"}},
           replyTo(unknown) ? replyTo(unknown)->dump() : "no reply");
    // The default of true makes a reply without "ok" fail. The wording of the error is left open.
    expect("bad arguments are refused", replyTo(badArgs) && replyTo(badArgs)->value("ok", true) == false);
    expect("messages from other origins are not answered", !replyTo(1));
    expect("greet with an empty name", replyTo(after) && replyTo(after)->value("value", "") ==
           "Hello, ! You've been greeted from native!");
    return true;
  });
}

// The working copy the page hands the program: one file in the data folder,
// replaced whole, and read back as it was written.
void workingCopySteps() {
  static int none = 0, write = 0, read = 0;
  static const std::string text = R"({"format":"vostrel-working-copy","version":1,"texts":{"dahua_site":"{\"name\":\"Школа\"}"}})";
  add("working copy", [] {
    none = command("workcopy.read");
    write = command("workcopy.write", {{"text", text}});
    read = command("workcopy.read");
    return true;
  });
  add("working copy replies", [] {
    if (!replyTo(read)) return false;
    const std::wstring file = dataFolder + L"\\working_copy.json";
    expect("the working copy is none before its first write",
           replyTo(none) && replyTo(none)->value("value", json()) == json{{"text", nullptr}},
           replyTo(none) ? replyTo(none)->dump() : "no reply");
    expect("the working copy is written as one file in the data folder",
           replyTo(write) && replyTo(write)->value("ok", false) && readFile(file) == text,
           replyTo(write) ? replyTo(write)->dump() : "no reply");
    expect("the working copy is read back as written",
           replyTo(read) && replyTo(read)->value("value", json()) == json{{"text", text}},
           replyTo(read) ? replyTo(read)->dump() : "no reply");
    return true;
  });
}

void navigationSteps() {
  add("navigations", [] {
    // inFrame chooses the handler, refused is the expected verdict. The same blob address of the
    // app's origin appears twice, refused for the whole window and allowed in a frame, while a
    // blob of another origin is refused in the frame as well.
    const struct {
      const wchar_t* uri;
      bool inFrame, refused;
    } cases[] = {
        {L"https://app.localhost/index.html", false, false},
        {L"https://app.localhost/?x=1#top", false, false},
        {L"file:///C:/windows/win.ini", false, true},
        {L"data:text/html,<p>x</p>", false, true},
        {L"https://example.com/", false, true},
        {L"https://app.localhost.evil/index.html", false, true},
        {L"https://app.localhost/other.html", false, true},
        {L"blob:https://app.localhost/5a1c", false, true},
        {L"blob:https://app.localhost/5a1c", true, false},
        {L"blob:https://example.com/5a1c", true, true},
        {L"data:text/html,<p>x</p>", true, true},
    };
    for (const auto& c : cases) {
      const bool refused = navigationCancelled(c.uri, c.inFrame);
      expect(std::string(c.refused ? "refused: " : "allowed: ") + (c.inFrame ? "frame " : "") + utf8(c.uri),
             refused == c.refused);
    }
    Ref<NewWindowRequested> window(new NewWindowRequested(L"https://example.com/"));
    rec.onNewWindow->Invoke(view(), window.p);
    expect("a new window is refused", window->handled == TRUE);
    return true;
  });
}

// Makes two steps for each case: one fires the event and answers the dialog, the other waits for
// the answer to reach the page. `open` carries the event from one to the other and must be empty
// again before the next case starts.
void dialogSteps() {
  // What the page asks, the labels the dialog must show, what the user does and what the event
  // must hold afterwards. An empty cancel means no such button is expected; a result without a
  // value means the program must not set one.
  struct Case {
    COREWEBVIEW2_SCRIPT_DIALOG_KIND kind;
    std::wstring message, defaultText, accept, cancel;
    int answer;           // IDOK or IDCANCEL
    std::wstring typed;   // for a prompt
    bool accepted;
    std::optional<std::wstring> result;
  };
  // Static since the steps capture just the index i and read the case later.
  static std::vector<Case> cases{
      {COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM, L"Очистить список формул?", L"", L"Да", L"Нет", IDOK, L"", true, {}},
      {COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM, L"Удалить устройство?", L"", L"Да", L"Нет", IDCANCEL, L"", false, {}},
      // Typed in digits: Wine 8's edit control fails on other letters in a
      // fresh prefix (its font fallback), which Windows does not.
      {COREWEBVIEW2_SCRIPT_DIALOG_KIND_PROMPT, L"Номер контроллера:", L"1", L"ОК", L"Отмена", IDOK, L"42", true, L"42"},
      // A message box has nothing to accept: it only holds the page until closed.
      {COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT, L"Готово.\nДобавлено 3 формулы.", L"", L"ОК", L"", IDOK, L"", false, {}},
  };
  static Ref<ScriptDialogOpening> open;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    add("dialog " + std::to_string(i), [i] {
      const Case& c = cases[i];
      // The first run fires the event and returns false; later runs find `open` set and look for
      // the dialog. Without this test each tick would fire another event.
      if (!open) {
        open = Ref<ScriptDialogOpening>(new ScriptDialogOpening(c.kind, c.message, c.defaultText));
        rec.onDialog->Invoke(view(), open.p);
        return false;
      }
      // #32770 is the window class Windows gives to dialogs, so the title is what picks out the
      // program's own.
      HWND dialog = shown(L"#32770", L"Vostrel");
      if (!dialog) return false;
      const auto texts = childTexts(dialog);
      std::wstring shownMessage = c.message;
      // The dialog is expected to show a line break as CR LF. In "Готово.\n…" the '\n' is at index
      // 7 and gets a '\r' before it; the next search finds it at 8, sees the '\r' and ends the
      // loop. That covers the one break a case here has.
      for (std::size_t at; (at = shownMessage.find(L'\n')) != std::wstring::npos && (at == 0 || shownMessage[at - 1] != L'\r');)
        shownMessage.insert(at, 1, L'\r');
      expect("dialog " + std::to_string(i) + " is the program's, in Russian",
             has(texts, shownMessage) && has(texts, c.accept) && (c.cancel.empty() || has(texts, c.cancel)) &&
                 GetWindow(dialog, GW_OWNER) == mainWindow(),
             "texts: " + [&] {
               std::string all;
               for (const auto& t : texts) all += "[" + utf8(t) + "]";
               return all;
             }());
      // The deferral is what keeps the page's script waiting; completed before the user has
      // answered, it would let the page go on without an answer.
      expect("dialog " + std::to_string(i) + " holds the page", !open->deferral->completed);
      if (c.kind == COREWEBVIEW2_SCRIPT_DIALOG_KIND_PROMPT) {
        expect("the prompt shows its default", has(texts, c.defaultText));
        // 101 is the prompt's input field in the program's dialog and has to agree with the id
        // given there. The text replaces the default, so "42" coming back shows that the typed
        // value was read and not the "1" offered.
        SetDlgItemTextW(dialog, 101, c.typed.c_str());
      }
      click(dialog, c.answer);
      return true;
    });
    add("dialog " + std::to_string(i) + " answered", [i] {
      const Case& c = cases[i];
      if (!open->deferral->completed) return false;
      // For a refused question and for a message box alike, accepted must stay false and the
      // result unset.
      expect("dialog " + std::to_string(i) + " answers the page", open->accepted == c.accepted && open->result == c.result,
             std::string(open->accepted ? "accepted" : "not accepted") + (open->result ? ", " + utf8(*open->result) : ""));
      // Emptied so that the next case fires its own event instead of taking this one for its own.
      open = Ref<ScriptDialogOpening>();
      return true;
    });
  }
}

void textMenuSteps() {
  static int asked = 0;
  add("text menu", [] {
    // An empty clipboard is what makes the paste item grey; text left there by something else
    // would enable it and change the expected labels.
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    // A field that can be edited but has nothing selected: cutting and copying do not apply,
    // selecting everything does.
    asked = command("window.text_menu", {{"editable", true}, {"selection", false}});
    return true;
  });
  add("text menu shown", [] {
    // #32768 is the class of the windows Windows shows menus in. The timer still fires while the
    // menu is open, because the menu's own loop dispatches it.
    HWND menu = shown(L"#32768");
    if (!menu) return false;
    HMENU items = reinterpret_cast<HMENU>(SendMessageW(menu, 0x01E1 /* MN_GETHMENU */, 0, 0));
    std::string seen;
    for (int i = 0; i < GetMenuItemCount(items); ++i) {
      wchar_t label[64] = L"";
      GetMenuStringW(items, i, label, 64, MF_BYPOSITION);
      // The items are joined with '|' and marked "(off)" when greyed or disabled, so that one
      // comparison covers labels, order and state.
      const bool grey = GetMenuState(items, i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED);
      seen += (i ? "|" : "") + utf8(label) + (grey ? " (off)" : "");
    }
    expect("the text menu is Russian and offers what applies",
           seen == "Вырезать (off)|Копировать (off)|Вставить (off)|Выделить всё", seen);
    // With nothing highlighted yet, Up goes to the last item, which selects everything, and Return
    // chooses it. Both are posted so that the menu's loop takes them in this order.
    PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    return true;
  });
  add("text menu chosen", [] {
    if (!replyTo(asked)) return false;
    expect("the text menu is answered", replyTo(asked)->value("value", false) == true, replyTo(asked)->dump());
    // The choice reaches the field as a key event sent through the developer tools interface; one
    // such call naming selectAll is enough.
    bool selectAll = false;
    for (const auto& [method, params] : rec.devTools)
      selectAll = selectAll || (method == L"Input.dispatchKeyEvent" && params.find(L"selectAll") != std::wstring::npos);
    expect("the chosen command runs in the field", selectAll);
    return true;
  });
}

void themeSteps() {
  static std::string light;
  static int told = 0;
  add("theme", [] {
    // Taken before the command, since the check needs the earlier colour to show that it changed.
    light = brushColour(mainWindow());
    told = command("window.theme", {{"theme", "dark"}});
    return true;
  });
  add("theme told", [] {
    if (!replyTo(told)) return false;
    const std::string dark = brushColour(mainWindow());
    // The class brush and the web view's background must be the same colour, and opaque, so that
    // no other shade shows before the page has painted.
    expect("the window paints the dark page's background", dark != light && rec.background &&
           hex(*rec.background) == dark && rec.background->A == 255, light + " -> " + dark);
    bool darkTitle = false;
    // The list is never cleared, so a matching call at any time since the start counts. It stays
    // empty if the import could not be replaced.
    for (const auto& [attribute, value] : windowAttributes) darkTitle = darkTitle || (attribute == 20 && value == TRUE);
    expect("the title bar is dark", darkTitle);
    // Read from the program's data folder. The "start" scenario depends on this file being left
    // there by an earlier run.
    const std::string remembered = readFile(dataFolder + L"\\window-theme");
    expect("the theme is remembered for the next start", remembered.find("dark") != std::string::npos, remembered);
    return true;
  });
}

// Three downloads: two begin together, the first saved and the second cancelled, then a third that
// fails while being written. postedBefore moves on after a check, so that the next one cannot find
// the previous download's event.
void downloadSteps() {
  static Ref<DownloadStarting> first, second, third;
  static std::wstring chosen;
  static std::size_t postedBefore = 0;
  add("downloads", [] {
    postedBefore = rec.posted.size();
    chosen = env(L"VOSTREL_STANDIN_FILES") + L"\\устройства.json";
    // The folder the runtime would have chosen. The dialogs are expected to show the last part of
    // the path alone, as the name suggested.
    const std::wstring downloads = L"C:\\users\\Public\\Downloads\\";
    Ref<Download> a(new Download(L"blob:https://app.localhost/1"));
    Ref<Download> b(new Download(L"blob:https://app.localhost/2"));
    first = Ref<DownloadStarting>(new DownloadStarting(a.p, downloads + L"dahua_устройства.json"));
    second = Ref<DownloadStarting>(new DownloadStarting(b.p, downloads + L"data.db"));
    rec.onDownload->Invoke(view(), first.p);
    rec.onDownload->Invoke(view(), second.p);
    // Both must be deferred and marked handled within Invoke, even though the second has to wait
    // for its dialog until the first is closed.
    expect("downloads wait for their dialogs", first->deferral && second->deferral &&
           !first->deferral->completed && !second->deferral->completed && first->handled && second->handled);
    return true;
  });
  add("first save dialog", [] {
    HWND dialog = shown(L"#32770", L"Сохранить файл");
    if (!dialog) return false;
    expect("one save dialog at a time", countShown(L"#32770", L"Сохранить файл") == 1 && !second->deferral->completed);
    const auto texts = childTexts(dialog);
    expect("the save dialog suggests the page's name", has(texts, L"dahua_устройства.json"));
    // A full path, so the dialog's current folder has no say in where the file goes.
    typeFileName(dialog, chosen);
    click(dialog, IDOK);
    return true;
  });
  add("first saved", [] {
    if (!first->deferral->completed) return false;
    expect("the download goes where the user said", first->resultPath == chosen && !first->cancel, utf8(first->resultPath));
    // The runtime writes a download's contents, not the program, so the scenario creates the file
    // before reporting completion.
    std::ofstream(chosen.c_str()) << "[]";
    first->download->finish(COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED, COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE);
    // Looked for immediately after finish(), so the program has to post the event while it handles
    // the change of state.
    const auto told = eventPosted("download", postedBefore);
    expect("the page is told the download was saved",
           told == json{{"event", "download"}, {"url", "blob:https://app.localhost/1"}, {"state", "saved"}, {"path", utf8(chosen)}},
           told ? told->dump() : "nothing");
    postedBefore = rec.posted.size();
    return true;
  });
  add("second save dialog", [] {
    HWND dialog = shown(L"#32770", L"Сохранить файл");
    if (!dialog) return false;
    // Both dialogs have the same title; the suggested name shows that this one belongs to the
    // second download.
    expect("the second dialog follows the first", has(childTexts(dialog), L"data.db"));
    click(dialog, IDCANCEL);
    return true;
  });
  add("second cancelled", [] {
    if (!second->deferral->completed) return false;
    const auto told = eventPosted("download", postedBefore);
    expect("a cancelled dialog cancels the download and tells the page", second->cancel &&
           told == json{{"event", "download"}, {"url", "blob:https://app.localhost/2"}, {"state", "cancelled"}},
           told ? told->dump() : "nothing");
    // Begun only now, when neither of the earlier dialogs is open.
    postedBefore = rec.posted.size();
    Ref<Download> c(new Download(L"blob:https://app.localhost/3"));
    third = Ref<DownloadStarting>(new DownloadStarting(c.p, L"C:\\users\\Public\\Downloads\\data.db.backup"));
    rec.onDownload->Invoke(view(), third.p);
    return true;
  });
  add("third save dialog", [] {
    HWND dialog = shown(L"#32770", L"Сохранить файл");
    if (!dialog) return false;
    typeFileName(dialog, env(L"VOSTREL_STANDIN_FILES") + L"\\data.db.backup");
    click(dialog, IDOK);
    return true;
  });
  add("third failed", [] {
    if (!third->deferral->completed) return false;
    third->download->finish(COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED, COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_ACCESS_DENIED);
    const auto told = eventPosted("download", postedBefore);
    expect("a failed download is told with its reason in Russian",
           told == json{{"event", "download"}, {"url", "blob:https://app.localhost/3"}, {"state", "failed"},
                        {"reason", "нет доступа к файлу или папке"}},
           told ? told->dump() : "nothing");
    return true;
  });
}

void siteSteps() {
  static int saveAs = 0, saveAgain = 0, open = 0, exists = 0, given = 0;
  static std::wstring path;
  add("given files", [] {
    given = command("window.given_files");
    return true;
  });
  add("given files told", [] {
    if (!replyTo(given)) return false;
    const json files = replyTo(given)->value("value", json());
    const std::string expected = readFile(env(L"VOSTREL_STANDIN_FILES") + L"\\дано.vostrel");
    expect("the file of the command line goes to the page", files.size() == 1 &&
           files[0].value("name", "") == "дано.vostrel" && files[0].value("event", "") == "open" &&
           files[0].contains("data") && !expected.empty(), files.dump());
    return true;
  });
  add("site save as", [] {
    path = env(L"VOSTREL_STANDIN_FILES") + L"\\объект.vostrel";
    saveAs = command("site.save_as", {{"suggested", "Объект"}, {"text", "{\"v\":1}"}});
    return true;
  });
  add("site save dialog", [] {
    HWND dialog = shown(L"#32770", L"Сохранить объект");
    if (!dialog) return false;
    typeFileName(dialog, path.substr(0, path.size() - 8));  // the extension is added
    click(dialog, IDOK);
    return true;
  });
  add("site saved", [] {
    if (!replyTo(saveAs)) return false;
    const json saved = replyTo(saveAs)->value("value", json());
    expect("the site is saved where the user said, with the file's stamp",
           saved.is_object() && saved.value("path", "") == utf8(path) && saved.value("stamp", "").starts_with("7 ") &&
               readFile(path) == "{\"v\":1}",
           replyTo(saveAs)->dump());
    saveAgain = command("site.save", {{"path", utf8(path)}, {"text", "{\"v\":2}"}, {"expect", saved.value("stamp", "")}});
    return true;
  });
  add("site saved again", [] {
    if (!replyTo(saveAgain)) return false;
    expect("saving again replaces the file", replyTo(saveAgain)->value("ok", false) && readFile(path) == "{\"v\":2}",
           replyTo(saveAgain)->dump() + " / " + readFile(path));
    exists = command("site.exists", {{"paths", {utf8(path), utf8(path + L".gone.vostrel"), "relative.vostrel"}}});
    open = command("site.open");
    return true;
  });
  add("site open dialog", [] {
    HWND dialog = shown(L"#32770", L"Открыть объект");
    if (!dialog) return false;
    typeFileName(dialog, path);
    click(dialog, IDOK);
    return true;
  });
  add("site opened", [] {
    if (!replyTo(open)) return false;
    expect("the recent list learns which files are there",
           replyTo(exists)->value("value", json()) == json{true, false, false}, replyTo(exists)->dump());
    const json opened = replyTo(open)->value("value", json());
    expect("the site opened is read", opened.is_object() && opened.value("path", "") == utf8(path) &&
           opened.value("text", "") == "{\"v\":2}" && opened.contains("stamp"), replyTo(open)->dump());
    return true;
  });
}

// A file dropped on the window: the page posts the drop message with the
// dropped File beside it, and the program hands the page the file as it
// hands one of its command line, path and bytes, from the page alone.
void dropSteps() {
  static std::wstring dropped, missing;
  static std::string bytes;
  static std::size_t postedBefore = 0;
  static int after = 0, withFile = 0, readDropped = 0, readStranger = 0;
  static std::wstring stranger;
  add("drop", [] {
    CreateDirectoryW(L"C:\\Объекты", nullptr);
    dropped = L"C:\\Объекты\\брошен.vostrel";
    missing = L"C:\\Объекты\\нет такого.vostrel";
    bytes = std::string("{\"format\":\"vostrel-site\",\"name\":\"Брошен\"}") + std::string("\0\xff", 2);
    std::ofstream(dropped.c_str(), std::ios::binary) << bytes;
    postedBefore = rec.posted.size();
    const json drop{{"event", "drop"}};  // posted as this text
    const auto file = [](const std::wstring& path) { return Ref<IUnknown>(new File(path)); };
    // From elsewhere than the page, a drop's files are not read.
    for (const wchar_t* source : {L"https://example.com/", L"blob:https://app.localhost/5a1c"})
      postFromPage(source, drop, {file(dropped)});
    // A command with a File beside it is a command; the File is not read.
    withFile = ++nextId;
    postFromPage(kPage, json{{"id", withFile}, {"cmd", "greet"}, {"args", {{"name", "с файлом"}}}}, {file(dropped)});
    // The page's drop: a null entry and an object that is no File are passed over.
    postFromPage(kPage, drop, {Ref<IUnknown>(), Ref<IUnknown>(new OtherObject), file(dropped), file(missing)});
    after = command("greet", {{"name", ""}});
    return true;
  });
  add("drop told", [] {
    if (!replyTo(after)) return false;
    const std::vector<json> opened = eventsPosted("open", postedBefore);
    const json expected{{"event", "open"}, {"name", "брошен.vostrel"}, {"path", utf8(dropped)}, {"data", base64(bytes)}};
    json told = opened.empty() ? json() : opened[0];
    const bool stamped = told.is_object() && told.value("stamp", "").starts_with(std::to_string(bytes.size()) + " ");
    if (told.is_object()) told.erase("stamp");
    expect("a dropped file goes to the page with its path, bytes and stamp", stamped && told == expected,
           opened.empty() ? "nothing" : opened[0].dump());
    expect("a dropped file that cannot be read is told with the reason",
           opened.size() > 1 && opened[1].value("path", "") == utf8(missing) && !opened[1].value("error", "").empty() &&
               !opened[1].contains("data"),
           opened.size() > 1 ? opened[1].dump() : "nothing");
    expect("only the page's drop hands over files, and only its Files", opened.size() == 2,
           std::to_string(opened.size()) + " files told");
    expect("a command with a File beside it is answered as a command",
           replyTo(withFile) && replyTo(withFile)->value("value", "") == "Hello, с файлом! You've been greeted from native!",
           replyTo(withFile) ? replyTo(withFile)->dump() : "no reply");
    // The site commands reach the dropped file from now on, and still no
    // file the user never named.
    stranger = L"C:\\Объекты\\чужой.vostrel";
    std::ofstream(stranger.c_str(), std::ios::binary) << "{}";
    readDropped = command("site.read", {{"path", utf8(dropped)}});
    readStranger = command("site.read", {{"path", utf8(stranger)}});
    return true;
  });
  add("drop grants", [] {
    if (!replyTo(readDropped) || !replyTo(readStranger)) return false;
    // (Its bytes end in one that is no UTF-8: read, and refused for that.)
    expect("a dropped file is reached again",
           replyTo(readDropped)->value("error", "").find("UTF-8") != std::string::npos, replyTo(readDropped)->dump());
    expect("a file never named cannot",
           !replyTo(readStranger)->value("ok", true) &&
               replyTo(readStranger)->value("error", "").find("не был выбран") != std::string::npos,
           replyTo(readStranger)->dump());
    return true;
  });
}

// The page's process dies: the program loads the page again, and the page
// loaded again learns at its start, once, that it follows a crash. The
// runtime's other processes failing (its GPU process) load nothing.
void firePageCrash(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  Ref<ProcessFailed> failed(new ProcessFailed(kind));
  rec.onProcessFailed->Invoke(view(), failed.p);
}

constexpr auto kGpuProcessExited = static_cast<COREWEBVIEW2_PROCESS_FAILED_KIND>(6);

// How many environments the program made, and whether the one before the
// last is to be closed by a program that lost its runtime (no end, then).
int environments = 0;
bool runtimeGone = false;

void crashSteps() {
  static int navigations = 0, first = 0, second = 0;
  add("page crash", [] {
    if (!rec.onProcessFailed) {
      expect("the program watches the web view's processes", false);
      return true;
    }
    navigations = rec.navigations;
    firePageCrash(kGpuProcessExited);
    firePageCrash(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
    return true;
  });
  add("page loaded again", [] {
    if (rec.navigations == navigations) return false;
    first = command("window.page_started");
    second = command("window.page_started");
    return true;
  });
  add("page told", [] {
    if (!replyTo(second)) return false;
    expect("a crashed page is loaded again at the app's address, once",
           rec.navigations == navigations + 1 && rec.navigated == kPage, std::to_string(rec.navigations - navigations));
    expect("the page loaded again learns once that it follows a crash",
           replyTo(first)->value("value", json()) == true && replyTo(second)->value("value", json()) == false,
           replyTo(first)->dump() + " " + replyTo(second)->dump());
    return true;
  });
  // The runtime's browser process gone: the web view is made anew.
  add("runtime gone", [] {
    navigations = rec.navigations;
    runtimeGone = true;
    firePageCrash(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
    return true;
  });
  add("web view made anew", [] {
    if (rec.navigations == navigations) return false;
    expect("without its runtime the web view is closed, made anew and the page loaded in it",
           environments == 2 && !runtimeGone && rec.navigated == kPage, std::to_string(environments));
    first = command("window.page_started");
    return true;
  });
  add("page in the new web view told", [] {
    if (!replyTo(first)) return false;
    expect("the page in the new web view learns that it follows a crash", replyTo(first)->value("value", json()) == true,
           replyTo(first)->dump());
    return true;
  });
}

// A close while the page is being loaded again after a crash: nobody is
// there to ask, and the program ends (the check is made at the close).
std::optional<std::size_t> closedUnasked;

void closeWhileDownSteps() {
  static int site = 0, navigations = 0;
  add("unsaved, then a crash", [] {
    site = command("window.site", {{"title", "• Объект — Vostrel"}, {"unsaved", true}});
    return true;
  });
  add("crash", [] {
    if (!replyTo(site)) return false;
    navigations = rec.navigations;
    firePageCrash(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
    return true;
  });
  add("close while the page is down", [] {
    if (rec.navigations == navigations) return false;
    closedUnasked = rec.posted.size();
    finished = true;
    PostMessageW(mainWindow(), WM_CLOSE, 0, 0);
    return true;
  });
}

// Three crashes within a minute: the program tells so in its box and ends.
void givingUpSteps() {
  static int navigations = 0;
  for (int i = 0; i < 2; ++i) {
    add("crash " + std::to_string(i + 1), [] {
      navigations = rec.navigations;
      firePageCrash(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
      return true;
    });
    add("loaded again " + std::to_string(i + 1), [] { return rec.navigations > navigations; });
  }
  add("crash 3", [] {
    navigations = rec.navigations;
    firePageCrash(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
    return true;
  });
  add("given up", [] {
    HWND box = shown(L"#32770", L"Vostrel");
    if (!box) return false;
    const std::wstring text =
        L"Страница программы трижды за минуту завершилась сбоем, и программа закрывается. "
        L"Все данные сохранены: они будут на месте при следующем запуске.";
    expect("the third crash within a minute is told", has(childTexts(box), text));
    expect("the page is not loaded a third time", rec.navigations == navigations);
    finished = true;
    click(box, IDOK);
    return true;
  });
}

// Must be the last group, since it ends the program.
void closeSteps() {
  static int site = 0;
  static std::size_t postedBefore = 0;
  add("unsaved site", [] {
    site = command("window.site", {{"title", "• Объект — Vostrel"}, {"unsaved", true}});
    return true;
  });
  add("close asks the page", [] {
    // The reply shows that the program knows of the unsaved changes. Closing before that could end
    // it without a question.
    if (!replyTo(site)) return false;
    expect("the window's title names the site", textOf(mainWindow()) == L"• Объект — Vostrel", utf8(textOf(mainWindow())));
    postedBefore = rec.posted.size();
    PostMessageW(mainWindow(), WM_CLOSE, 0, 0);
    return true;
  });
  add("page asked", [] {
    if (!eventPosted("close", postedBefore)) return false;
    // The window must still exist and its web view must still be open while the page decides.
    expect("closing with unsaved changes asks the page first", IsWindow(mainWindow()) && !rec.closed);
    // The page's consent. The window has to close on a later message, not inside this call:
    // Controller::Close() expects finished to be set and this step to have left the queue.
    command("window.close");
    finished = true;  // the program now ends; Controller::Close writes the end
    return true;
  });
}

}  // namespace

// Runs the function from the message loop after the current call has returned, in the order
// posted. The allocated copy travels as the message's parameter and belongs to queueProc() from
// then on.
void later(std::function<void()> step) {
  PostMessageW(queue(), kLater, 0, reinterpret_cast<LPARAM>(new std::function<void()>(std::move(step))));
}

HRESULT STDMETHODCALLTYPE Controller::Close() {
  if (runtimeGone) {
    runtimeGone = false;
    return S_OK;
  }
  r.closed = true;
  if (closedUnasked)
    expect("a close while the page is loaded again after a crash ends the program unasked",
           !eventPosted("close", *closedUnasked));
  expect("the window closes at the scenario's end", finished && steps.empty(),
         steps.empty() ? "" : "while at: " + steps.front().name);
  note("END");
  return S_OK;
}

}  // namespace standin

// The entry the program calls, in the form the runtime's library has it.
extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    bool, int runtimeType, PCWSTR userDataFolder, IUnknown* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* created) {
  using namespace standin;
  auto done = Ref<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::held(created);
  if (++environments > 1) {
    // Made anew by a program whose runtime went away: the scenario goes on.
    expect("the web view is made anew on the same data folder", userDataFolder && dataFolder == userDataFolder);
    environment = Ref<Environment>(new Environment(rec));
    later([done] { done->Invoke(S_OK, environment.p); });
    return S_OK;
  }
  note("START");
  expect("the environment is created for the installed runtime", runtimeType == 0 && options == nullptr);
  dataFolder = userDataFolder ? userDataFolder : L"";
  void* original = nullptr;
  if (takeImport("dwmapi.dll", "DwmSetWindowAttribute", reinterpret_cast<void*>(recordDwmSet), &original))
    realDwmSet = reinterpret_cast<DwmSet>(original);
  environment = Ref<Environment>(new Environment(rec));
  later([done] { done->Invoke(S_OK, environment.p); });
  startUpSteps();
  if (env(L"VOSTREL_STANDIN_SCENARIO") == L"handover") {
    // The running program, to which a second start hands its file once
    // the page has taken those of its command line (none), as at its start.
    static int taken = 0;
    add("given files", [] {
      taken = command("window.given_files");
      return true;
    });
    add("ready", [] {
      if (!replyTo(taken)) return false;
      expect("the program was given no file", replyTo(taken)->value("value", json()) == json::array(),
             replyTo(taken)->dump());
      note("READY");
      return true;
    });
    add("hand-over", [] {
      const auto opened = eventPosted("open");
      if (!opened) return false;
      const std::wstring path = env(L"VOSTREL_STANDIN_FILES") + L"\\дано.vostrel";
      expect("a second start hands its file to the running program", opened->value("name", "") == "дано.vostrel" &&
             opened->value("path", "") == utf8(path) && opened->contains("data"), opened->dump());
      finished = true;
      PostMessageW(mainWindow(), WM_CLOSE, 0, 0);
      return true;
    });
    SetTimer(queue(), kStepTimer, 30, nullptr);
    return S_OK;
  }
  if (env(L"VOSTREL_STANDIN_SCENARIO") == L"crashes") {
    givingUpSteps();
    SetTimer(queue(), kStepTimer, 30, nullptr);
    return S_OK;
  }
  if (env(L"VOSTREL_STANDIN_SCENARIO") == L"start") {
    // That the program found and started this runtime, in the theme an
    // earlier run left dark (the same user's data folder); then a close
    // while the page is being loaded again after a crash.
    add("remembered theme", [] {
      const std::string brush = brushColour(mainWindow());
      const bool dark = rec.background && rec.background->R + rec.background->G + rec.background->B < 3 * 96;
      expect("the remembered dark theme is painted from the start", dark && hex(*rec.background) == brush,
             brush + (rec.background ? " / " + hex(*rec.background) : ""));
      return true;
    });
    closeWhileDownSteps();
    SetTimer(queue(), kStepTimer, 30, nullptr);
    return S_OK;
  }
  servingSteps();
  bridgeSteps();
  workingCopySteps();
  navigationSteps();
  dialogSteps();
  textMenuSteps();
  themeSteps();
  downloadSteps();
  siteSteps();
  dropSteps();
  crashSteps();
  closeSteps();
  SetTimer(queue(), kStepTimer, 30, nullptr);
  return S_OK;
}

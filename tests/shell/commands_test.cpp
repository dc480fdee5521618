#include "shell/front/commands.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "shell/front/app_config.h"
#include "shell/front/front.h"
#include "shell/front/bridge_script.h"
#include "shell/front/navigation.h"
#include "shell/front/opener.h"
#include "shell/front/page_files.h"
#include "shell/front/paths.h"
#include "shell/front/text_menu.h"
#include "shell/front/theme.h"
#include "tests/shell/front_fakes.h"

namespace vostrel {
namespace {

using nlohmann::json;

struct RecordingOpener final : Opener {
  std::vector<std::string> opened, revealed, files;
  bool succeed = true;
  bool openUrl(const std::string& url) override {
    opened.push_back(url);
    return succeed;
  }
  bool revealItem(const std::string& path) override {
    revealed.push_back(path);
    return succeed;
  }
  bool openFile(const std::string& path) override {
    files.push_back(path);
    return succeed;
  }
};

struct RecordingWindow final : test::QuietWindow {
  std::vector<Theme> painted;
  std::vector<TextFieldState> menus;
  void paint(Theme theme) override { painted.push_back(theme); }
  bool showTextMenu(const TextFieldState& field) override {
    menus.push_back(field);
    return true;
  }
  std::vector<std::string> copied;
  bool refuseCopy = false;
  bool copyText(const std::string& text) override {
    if (refuseCopy) return false;
    copied.push_back(text);
    return true;
  }
};

json send(const std::string& message, Opener& opener, Front& front) {
  return json::parse(handleMessage(message, opener, front));
}

json send(const std::string& message, Opener& opener) {
  RecordingWindow window;
  Front front(window);
  return send(message, opener, front);
}

TEST(Greet, AnswersAnyTextNameUnchanged) {
  RecordingOpener opener;
  // The loop variable is a std::string, not a pointer, so that the expected greeting can be put
  // together with +.
  for (const std::string name : {"", "Мир", "a \"quoted\" 'name'", "<b>&amp;</b>", "line\nbreak"}) {
    const json reply = send(json{{"id", 3}, {"cmd", "greet"}, {"args", {{"name", name}}}}.dump(), opener);
    EXPECT_EQ(reply["id"], 3);
    ASSERT_TRUE(reply["ok"].get<bool>()) << name;
    EXPECT_EQ(reply["value"], "Hello, " + name + "! You've been greeted from native!");
  }
}

TEST(Greet, RefusesMissingOrNonTextName) {
  RecordingOpener opener;
  // The last two are no objects at all; they have to end in the same refusal as a missing name,
  // not in an exception.
  for (const json& args : {json::object(), json{{"name", 5}}, json{{"name", nullptr}}, json{{"nom", "x"}},
                           json::array(), json("name")}) {
    const json reply = send(json{{"id", 1}, {"cmd", "greet"}, {"args", args}}.dump(), opener);
    EXPECT_FALSE(reply["ok"].get<bool>()) << args;
    EXPECT_EQ(reply["error"], "invalid args `name` for command `greet`: expected a text");
  }
}

TEST(Bridge, UnknownCommandsAndBrokenMessagesAreRefused) {
  RecordingOpener opener;
  json reply = send(R"({"id":9,"cmd":"plugin:fs|read","args":{}})", opener);
  EXPECT_FALSE(reply["ok"].get<bool>());
  EXPECT_EQ(reply["error"], "command plugin:fs|read not found");
  // In turn: no JSON twice, JSON that is no object, a missing cmd, and a cmd that is no text. An
  // unknown but well-formed command, as above, gets its own error instead.
  for (const char* bad : {"", "not json", "[]", R"({"id":1})", R"({"cmd":7})"}) {
    reply = send(bad, opener);
    EXPECT_FALSE(reply["ok"].get<bool>()) << bad;
    EXPECT_EQ(reply["error"], "malformed message");
  }
  EXPECT_TRUE(opener.opened.empty());
}

// The scheme is compared without regard to case, and it is not enough alone: https needs its two
// slashes, mailto needs something after the colon, and a space anywhere spoils the address.
TEST(Opener, OpensOnlyWebMailAndTelephoneAddresses) {
  struct Case {
    const char* url;
    bool allowed;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"https://example.org/a?b=c", true},
           {"HTTP://example.org", true},
           {"mailto:support@example.org", true},
           {"tel:+74950000000", true},
           {"file:///etc/passwd", false},
           {"javascript:alert(1)", false},
           {"app://localhost/index.html", false},
           {"/usr/bin/xterm", false},
           {"https:relative", false},
           {"https://example.org/ --flag", false},
           {"mailto:", false},
           {"", false},
       }) {
    EXPECT_EQ(isAllowedUrl(c.url), c.allowed) << c.url;
    // A fresh opener for each address, so the count is exactly 1 or 0 for this case.
    RecordingOpener opener;
    // The message has no id, which does not make it malformed.
    const json reply = send(json{{"cmd", "opener.open_url"}, {"args", {{"url", c.url}}}}.dump(), opener);
    EXPECT_EQ(reply["ok"].get<bool>(), c.allowed) << c.url;
    EXPECT_EQ(opener.opened.size(), c.allowed ? 1u : 0u) << c.url;
  }
}

// A Windows path needs a letter, a colon and then a slash of either kind, so C:data.db fails; a
// further colon or a | fails too. A POSIX path starts with one slash, not two. Network and device
// forms are refused under both styles, even \\?\C:\data.db, which names a local file.
TEST(Opener, RevealsOnlyLocalAbsolutePaths) {
  struct Case {
    const char* path;
    bool posix, windows;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"/home/user/ControlConfig/data.db", true, false},
           {"/", true, false},
           {"C:\\ControlConfig\\data.db", false, true},
           {"d:/ControlConfig/data.db", false, true},
           {"", false, false},
           {"data.db", false, false},
           {"./data.db", false, false},
           {"~/data.db", false, false},
           {"//server/share/data.db", false, false},
           {"\\\\server\\share\\data.db", false, false},
           {"\\\\?\\UNC\\server\\share", false, false},
           {"\\\\.\\PhysicalDrive0", false, false},
           {"\\\\?\\C:\\data.db", false, false},
           {"C:data.db", false, false},
           {"C:", false, false},
           {"C:\\data.db:stream", false, false},
           {"C:\\a|b", false, false},
           {"smb://server/share", false, false},
           {"file:///etc/passwd", false, false},
           {"https://example.org/x", false, false},
           {"/tmp/line\nbreak", false, false},
           {"C:\\tab\there", false, false},
       }) {
    // The style is an argument, so both sets of rules are tested on whichever system runs the
    // tests.
    EXPECT_EQ(isLocalAbsolutePath(c.path, PathStyle::Posix), c.posix) << c.path;
    EXPECT_EQ(isLocalAbsolutePath(c.path, PathStyle::Windows), c.windows) << c.path;
    // The command follows the rule of the system it runs on, and the system
    // never sees a path the rule refuses.
    const bool allowed = isLocalAbsolutePath(c.path, kHostPathStyle);
    RecordingOpener opener;
    const json reply = send(json{{"cmd", "opener.reveal_item_in_dir"}, {"args", {{"path", c.path}}}}.dump(), opener);
    EXPECT_EQ(reply["ok"].get<bool>(), allowed) << c.path;
    EXPECT_EQ(opener.revealed.size(), allowed ? 1u : 0u) << c.path;
    // The error repeats the path as it was given, line breaks and tabs included.
    if (!allowed) EXPECT_EQ(reply["error"], std::string("not allowed to reveal ") + c.path);
  }
  // A NUL inside the text ends nothing early: the whole text is judged.
  EXPECT_FALSE(isLocalAbsolutePath(std::string_view("/tmp/x\0/etc", 11), PathStyle::Posix));
}

TEST(Opener, ReportsWhatTheSystemCouldNotDo) {
  RecordingOpener opener;
  opener.succeed = false;
  EXPECT_FALSE(send(R"({"cmd":"opener.open_url","args":{"url":"https://example.org"}})", opener)["ok"].get<bool>());
  EXPECT_FALSE(send(R"({"cmd":"opener.reveal_item_in_dir","args":{"path":"/tmp/x"}})", opener)["ok"].get<bool>());
  opener.succeed = true;
  EXPECT_TRUE(send(R"({"cmd":"opener.reveal_item_in_dir","args":{"path":"/tmp/x"}})", opener)["ok"].get<bool>());
  // The list holds the failed attempt and the one that worked: a false from the system turns into
  // ok = false after the call was made.
  EXPECT_EQ(opener.revealed, (std::vector<std::string>{"/tmp/x", "/tmp/x"}));
}

// The page may have opened only the PDF the user has just saved through a
// download's save dialog: never a path the page names on its own, and never
// a file of another kind, which the system could run.
TEST(Opener, OpensOnlyAPdfTheUserSavedThroughTheDialog) {
  struct SavingWindow final : test::QuietWindow {
    std::optional<std::string> answer;
    bool hasDialog(FileDialogKind) const override { return true; }
    std::optional<std::string> runDialog(const FileDialogRequest&) override { return answer; }
  };
#ifdef _WIN32
  const std::string saved = "C:\\Users\\u\\Школа — отчёт.PDF", program = "C:\\Users\\u\\setup.exe";
#else
  const std::string saved = "/home/u/Школа — отчёт.PDF", program = "/home/u/setup.exe";
#endif
  SavingWindow window;
  Front front(window);
  for (const auto& path : {saved, program}) {
    window.answer = path;
    front.downloadStarting("", "x", [](const std::optional<std::string>&) {});
    front.askDownloadPlaces();
  }
  window.answer = std::nullopt;
  front.downloadStarting("", "cancelled.pdf", [](const std::optional<std::string>&) {});
  front.askDownloadPlaces();
  RecordingOpener opener;
  const auto open = [&](const std::string& path) {
    return send(json{{"cmd", "opener.open_file"}, {"args", {{"path", path}}}}.dump(), opener, front);
  };
  EXPECT_TRUE(open(saved)["ok"].get<bool>());
  for (const std::string& refused : {program, saved + "x", std::string("cancelled.pdf"), std::string("/etc/other.pdf")}) {
    const json reply = open(refused);
    EXPECT_FALSE(reply["ok"].get<bool>()) << refused;
    EXPECT_EQ(reply["error"], "not allowed to open " + refused);
  }
  EXPECT_EQ(opener.files, (std::vector<std::string>{saved}));
  opener.succeed = false;
  EXPECT_EQ(open(saved)["error"], "failed to open " + saved);
  EXPECT_EQ(send(R"({"cmd":"opener.open_file","args":{}})", opener, front)["error"],
            "invalid args `path` for command `opener.open_file`: expected a text");
}

// An address has to match as a whole, not just begin rightly: after the origin may come nothing,
// "/" or /index.html, and then a query or fragment. That is why /index.htmlx fails, and why text
// that extends the host, such as ".evil.example", is refused.
TEST(Navigation, OnlyTheAppsOwnPageMayBeShown) {
  struct Case {
    const char* uri;
    bool ownPage, ownBlob;
  };
  // The Linux back end's origin and the Windows one.
  for (const std::string_view origin : {std::string_view("app://localhost"), app::kWindowsOrigin}) {
    const std::string o(origin);
    for (const Case& c : std::initializer_list<Case>{
             {"/index.html", true, false},
             {"/", true, false},
             {"", true, false},
             {"/index.html?x=1#top", true, false},
             {"#top", true, false},
             {"/icon.png", false, false},
             {"/index.html/../icon.png", false, false},
             {"/index.htmlx", false, false},
             {":8080/index.html", false, false},
             {".evil.example/index.html", false, false},
             {"@evil.example/index.html", false, false},
         }) {
      EXPECT_EQ(isOwnPage(o + c.uri, origin), c.ownPage) << o + c.uri;
      // No address that starts with the origin itself is a blob, whether or not it is the page.
      EXPECT_FALSE(isOwnBlob(o + c.uri, origin)) << o + c.uri;
    }
    // Scheme and host compare without regard to case.
    EXPECT_TRUE(isOwnPage("APP://LOCALHOST/index.html", "app://localhost"));
    // A blob address is "blob:", the origin, a slash and an identifier; the next two lines show
    // that the slash must follow the origin directly and cannot be left out.
    EXPECT_TRUE(isOwnBlob("blob:" + o + "/0b5e1c1e-0c4a-4d38-9a9e-3c5d2d1c0f00", origin));
    EXPECT_FALSE(isOwnBlob("blob:" + o + ".evil.example/0b5e", origin));
    EXPECT_FALSE(isOwnBlob("blob:" + o, origin));
    EXPECT_FALSE(isOwnBlob("blob:null/0b5e", origin));
  }
  // The empty text is refused here because it lacks the origin, whereas nothing after the origin
  // is the page.
  for (const char* elsewhere : {"file:///home/user/FLASH.cfg", "data:text/html,<p>x</p>", "about:blank", "about:srcdoc",
                                "https://example.org/", "app://other/index.html", "blob:https://example.org/0b5e",
                                "javascript:alert(1)", ""}) {
    EXPECT_FALSE(isOwnPage(elsewhere, "app://localhost")) << elsewhere;
    EXPECT_FALSE(isOwnBlob(elsewhere, "app://localhost")) << elsewhere;
  }
}

TEST(Window, TheThemeReachesTheWindowAndBadArgumentsDoNot) {
  RecordingOpener opener;
  RecordingWindow window;
  Front front(window);
  std::vector<Theme> told;
  for (const char* theme : {"dark", "light", "", "DARK", "sepia", "dark"}) {
    EXPECT_TRUE(send(json{{"cmd", "window.theme"}, {"args", {{"theme", theme}}}}.dump(), opener, front)["ok"]);
    told.push_back(front.theme());
  }
  EXPECT_EQ(told, (std::vector<Theme>{Theme::Dark, Theme::Light, Theme::Light, Theme::Light, Theme::Light, Theme::Dark}));
  EXPECT_EQ(window.painted, (std::vector<Theme>{Theme::Dark, Theme::Light, Theme::Dark})) << "painted when it changes";
  const json reply = send(R"({"cmd":"window.theme","args":{"theme":true}})", opener, front);
  EXPECT_EQ(reply["error"], "invalid args `theme` for command `window.theme`: expected a text");
  EXPECT_EQ(front.theme(), Theme::Dark);
  EXPECT_EQ(window.painted.size(), 3u);
}

TEST(Window, TheTextMenuTakesTheFieldsStateAsFlags) {
  RecordingOpener opener;
  RecordingWindow window;
  Front front(window);
  json reply = send(R"({"cmd":"window.text_menu","args":{"editable":false,"selection":true}})", opener, front);
  EXPECT_EQ(reply["value"], true);
  ASSERT_EQ(window.menus.size(), 1u);
  EXPECT_FALSE(window.menus[0].editable);
  EXPECT_TRUE(window.menus[0].hasSelection);
  for (const char* args : {R"({"editable":true})", R"({"editable":"yes","selection":false})", R"([])"}) {
    reply = send(std::string(R"({"cmd":"window.text_menu","args":)") + args + "}", opener, front);
    EXPECT_FALSE(reply["ok"].get<bool>()) << args;
  }
  EXPECT_EQ(window.menus.size(), 1u) << "no menu for a malformed request";
}

// Cut needs an editable field and a selection, copy just a selection, paste an editable field and
// a filled clipboard. Select all stays enabled even with all three flags off.
TEST(TextMenu, CommandsApplyOnlyWhereTheyCanDoSomething) {
  // editable, selection, clipboard -> cut, copy, paste, select all
  struct Case {
    TextFieldState field;
    std::array<bool, 4> enabled;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{true, true, true}, {true, true, true, true}},
           {{true, false, true}, {false, false, true, true}},
           {{true, true, false}, {true, true, false, true}},
           {{false, true, true}, {false, true, false, true}},
           {{false, false, false}, {false, false, false, true}},
       }) {
    // The flags are matched by position, so kTextMenu must keep the order cut, copy, paste, select
    // all, and a fifth entry needs a wider array in Case.
    for (std::size_t i = 0; i < kTextMenu.size(); ++i)
      EXPECT_EQ(isEnabled(kTextMenu[i].command, c.field), c.enabled[i]) << kTextMenu[i].label;
  }
}

TEST(CopyText, PutsTheTextAsItIsAndReportsARefusal) {
  RecordingOpener opener;
  RecordingWindow window;
  Front front(window);
  const std::string text = "01203001010100=01203002050100\nДатчик «1» & <2>\n";
  json reply = send(R"({"id":1,"cmd":"window.copy_text","args":{"text":)" + json(text).dump() + "}}", opener, front);
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(window.copied, std::vector<std::string>{text});
  window.refuseCopy = true;
  reply = send(R"({"id":2,"cmd":"window.copy_text","args":{"text":"x"}})", opener, front);
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["error"], "the clipboard refused the text");
  reply = send(R"({"id":3,"cmd":"window.copy_text","args":{"text":5}})", opener, front);
  EXPECT_EQ(reply["error"], "invalid args `text` for command `window.copy_text`: expected a text");
  EXPECT_EQ(window.copied.size(), 1u);
}

// The window paints the page's background before the page does: the colours
// must be the page's own, as its style sheet gives them.
TEST(Theme, BackgroundsAreThoseOfThePagesStyleSheet) {
  // Three steps up from tests/shell/commands_test.cpp is the source root. Moving this file to
  // another depth breaks the path, and a relative __FILE__ works just from the directory it is
  // relative to.
  const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
  std::ifstream in(root / "page" / "frame" / "theme.css");
  ASSERT_TRUE(in) << "page/frame/theme.css next to the tests";
  std::stringstream css;
  css << in.rdbuf();
  const std::string text = css.str();
  // Looks for the selector followed by " {", so ":root" does not stop at ":root[data-theme=...]",
  // and cuts the text at the next "}" so that a missing --bg is not taken from a later block.
  auto bgOf = [&](const std::string& selector) {
    const auto block = text.find(selector + " {");
    EXPECT_NE(block, std::string::npos) << selector;
    std::smatch m;
    // Kept in a named string because the match results point into it.
    const std::string rest = text.substr(block, text.find('}', block) - block);
    EXPECT_TRUE(std::regex_search(rest, m, std::regex(R"(--bg:\s*#([0-9a-fA-F]{6}))"))) << selector;
    const unsigned long v = std::stoul(m[1].str(), nullptr, 16);
    // Each cast keeps the low eight bits: 0x1A2B3C gives 0x1A, then 0x2B out of 0x1A2B, then 0x3C.
    return Rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
  };
  EXPECT_EQ(pageBackground(Theme::Light), bgOf(":root"));
  EXPECT_EQ(pageBackground(Theme::Dark), bgOf(":root[data-theme=\"dark\"]"));
}

TEST(Theme, TheRememberedThemeSurvivesAndJunkIsNoTheme) {
  const auto dir = std::filesystem::temp_directory_path() / ("vostrel-theme-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // A failed ASSERT leaves the test before its last line, so a folder from an earlier run may
  // still be here and would spoil the "nothing remembered yet" check.
  std::filesystem::remove_all(dir);
  const auto file = dir / "nested" / std::string(kThemeFileName);
  EXPECT_EQ(readRememberedTheme(file), std::nullopt) << "nothing remembered yet";
  ASSERT_TRUE(rememberTheme(file, Theme::Dark)) << "creates the folder";
  EXPECT_EQ(readRememberedTheme(file), Theme::Dark);
  ASSERT_TRUE(rememberTheme(file, Theme::Light));
  EXPECT_EQ(readRememberedTheme(file), Theme::Light);
  // "darkness" begins with a valid name, so the whole word has to be compared and not just its
  // start.
  for (const char* junk : {"", "sepia\n", "darkness\n", "\xff\xfe"}) {
    // The temporary stream closes at the end of this statement, so the junk is on disk before it
    // is read back.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << junk;
    EXPECT_EQ(readRememberedTheme(file), std::nullopt) << junk;
  }
  // A folder where the file should be: reported, not thrown.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file);
  EXPECT_FALSE(rememberTheme(file, Theme::Dark));
  std::filesystem::remove_all(dir);
}

TEST(PageFiles, ServesByPathWithItsContentTypeAndRefusesTheRest) {
  std::vector<unsigned char> hello(64);
  std::size_t size = hello.size();
  // size goes in as the room in the buffer and comes out as the compressed length, which the
  // resize below needs. The 5 leaves out the literal's closing NUL.
  ASSERT_TRUE(BrotliEncoderCompress(11, 22, BROTLI_MODE_TEXT, 5, reinterpret_cast<const uint8_t*>("hello"), &size,
                                    hello.data()));
  hello.resize(size);
  // Both entries hold the same bytes, which unpack to 5; the second claims 6 and must therefore
  // not be served.
  const PageFile files[] = {{"/index.html", hello, 5}, {"/broken.png", hello, 6}};
  // The leading slash is optional, an empty path or "/" means the index page, and a query or
  // fragment is ignored.
  for (const char* path : {"/index.html", "index.html", "/", "", "/index.html?x=1#top"}) {
    const auto served = servePageFile(files, path);
    ASSERT_TRUE(served) << path;
    EXPECT_EQ(served->body, "hello");
    EXPECT_EQ(served->contentType, "text/html; charset=utf-8");
  }
  EXPECT_FALSE(servePageFile(files, "/missing.js"));
  // A ".." is not resolved: the path is looked up as written and matches no entry.
  EXPECT_FALSE(servePageFile(files, "/../index.html"));
  EXPECT_FALSE(servePageFile(files, "/broken.png")) << "a size mismatch is no file";
  EXPECT_EQ(contentTypeFor("/icon.png"), "image/png");
  // An ending without a known type falls back to plain bytes.
  EXPECT_EQ(contentTypeFor("/x.bin"), "application/octet-stream");
}

TEST(PageFiles, ServesEachFileOfAStreamByItsRange) {
  const std::string plain("<p>hi</p>main();\0asm", 20);
  std::vector<unsigned char> stream(128);
  std::size_t size = stream.size();
  ASSERT_TRUE(BrotliEncoderCompress(11, 22, BROTLI_MODE_GENERIC, plain.size(),
                                    reinterpret_cast<const uint8_t*>(plain.data()), &size, stream.data()));
  stream.resize(size);
  const std::size_t whole = plain.size();
  const PageFile files[] = {
      {"/index.html", stream, 9, 0, whole},  {"/main.js", stream, 7, 9, whole},
      {"/core.wasm", stream, 4, 16, whole},  {"/past.js", stream, 6, 16, whole},
      {"/short.js", stream, 5, 16, whole + 1},
  };
  const std::pair<const char*, std::string> served[] = {
      {"/", "<p>hi</p>"}, {"/main.js", "main();"}, {"/core.wasm", std::string("\0asm", 4)}};
  for (const auto& [path, body] : served) {
    const auto file = servePageFile(files, path);
    ASSERT_TRUE(file) << path;
    EXPECT_EQ(file->body, body) << path;
  }
  EXPECT_EQ(servePageFile(files, "/core.wasm")->contentType, "application/wasm");
  EXPECT_FALSE(servePageFile(files, "/past.js")) << "a range past the stream's end is no file";
  EXPECT_FALSE(servePageFile(files, "/short.js")) << "a stream shorter than its size is no file";
}

}  // namespace
}  // namespace vostrel

namespace vostrel {
namespace {

// How a download ended, as the page is told it: any path or reason the
// system gives (quotes, line breaks, bytes that are no UTF-8) arrives as
// data, never as script.
TEST(DownloadEnd, ReportsReachThePageAsDataWhateverTheyHold) {
  const std::string url = "blob:app://localhost/5f0c";
  EXPECT_EQ(nlohmann::json::parse(downloadEndMessage(url, DownloadEnd::saved, "/home/u/data.db")),
            (nlohmann::json{{"event", "download"}, {"url", url}, {"state", "saved"}, {"path", "/home/u/data.db"}}));
  // A cancelled download has neither a path nor a reason, so both keys are left out instead of
  // being sent empty.
  EXPECT_EQ(nlohmann::json::parse(downloadEndMessage(url, DownloadEnd::cancelled, "")),
            (nlohmann::json{{"event", "download"}, {"url", url}, {"state", "cancelled"}}));
  // Quotes and brackets that could close the call, a line break, a byte that is never valid in
  // UTF-8, and a closing script tag.
  const std::string odd = "'); alert(1); (\"\n\xff</script>";
  const nlohmann::json failed = nlohmann::json::parse(downloadEndMessage(url, DownloadEnd::failed, odd));
  EXPECT_EQ(failed["state"], "failed");
  // The byte 0xFF arrives as the replacement character U+FFFD, which is EF BF BD in UTF-8; the
  // rest comes back unchanged.
  EXPECT_EQ(failed["reason"], "'); alert(1); (\"\n\xef\xbf\xbd</script>");

  const std::string script = pageEventScript(downloadEndMessage(url, DownloadEnd::failed, odd));
  const std::string head = "document.dispatchEvent(new CustomEvent('vostrel:event', { detail: ";
  // rfind from position 0 can match just at the very start, so this asks whether the script begins
  // with head.
  ASSERT_EQ(script.rfind(head, 0), 0u);
  // Cuts off the head and the five closing characters. If the text could end the literal early,
  // what is left here would not parse as one string.
  const std::string literal = script.substr(head.size(), script.size() - head.size() - std::string(" }));").size());
  // The detail is one JSON string literal: it parses whole, back to the message.
  EXPECT_EQ(nlohmann::json::parse(literal).get<std::string>(), downloadEndMessage(url, DownloadEnd::failed, odd));
}

}  // namespace
}  // namespace vostrel

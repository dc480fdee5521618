#include "shell/front/commands.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <vector>

#include "shell/front/opener.h"
#include "shell/front/page_files.h"

namespace vostrel {
namespace {

using nlohmann::json;

struct RecordingOpener final : Opener {
  std::vector<std::string> opened, revealed;
  bool succeed = true;
  bool openUrl(const std::string& url) override {
    opened.push_back(url);
    return succeed;
  }
  bool revealItem(const std::string& path) override {
    revealed.push_back(path);
    return succeed;
  }
};

json send(const std::string& message, Opener& opener) { return json::parse(handleMessage(message, opener)); }

TEST(Greet, AnswersAnyTextNameUnchanged) {
  RecordingOpener opener;
  for (const std::string name : {"", "Мир", "a \"quoted\" 'name'", "<b>&amp;</b>", "line\nbreak"}) {
    const json reply = send(json{{"id", 3}, {"cmd", "greet"}, {"args", {{"name", name}}}}.dump(), opener);
    EXPECT_EQ(reply["id"], 3);
    ASSERT_TRUE(reply["ok"].get<bool>()) << name;
    EXPECT_EQ(reply["value"], "Hello, " + name + "! You've been greeted from native!");
  }
}

TEST(Greet, RefusesMissingOrNonTextName) {
  RecordingOpener opener;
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
  for (const char* bad : {"", "not json", "[]", R"({"id":1})", R"({"cmd":7})"}) {
    reply = send(bad, opener);
    EXPECT_FALSE(reply["ok"].get<bool>()) << bad;
    EXPECT_EQ(reply["error"], "malformed message");
  }
  EXPECT_TRUE(opener.opened.empty());
}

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
    RecordingOpener opener;
    const json reply = send(json{{"cmd", "opener.open_url"}, {"args", {{"url", c.url}}}}.dump(), opener);
    EXPECT_EQ(reply["ok"].get<bool>(), c.allowed) << c.url;
    EXPECT_EQ(opener.opened.size(), c.allowed ? 1u : 0u) << c.url;
  }
}

TEST(Opener, ReportsWhatTheSystemCouldNotDo) {
  RecordingOpener opener;
  opener.succeed = false;
  EXPECT_FALSE(send(R"({"cmd":"opener.open_url","args":{"url":"https://example.org"}})", opener)["ok"].get<bool>());
  EXPECT_FALSE(send(R"({"cmd":"opener.reveal_item_in_dir","args":{"path":"/tmp/x"}})", opener)["ok"].get<bool>());
  opener.succeed = true;
  EXPECT_TRUE(send(R"({"cmd":"opener.reveal_item_in_dir","args":{"path":"/tmp/x"}})", opener)["ok"].get<bool>());
  EXPECT_EQ(opener.revealed, (std::vector<std::string>{"/tmp/x", "/tmp/x"}));
}

TEST(PageFiles, ServesByPathWithItsContentTypeAndRefusesTheRest) {
  std::vector<unsigned char> hello(64);
  std::size_t size = hello.size();
  ASSERT_TRUE(BrotliEncoderCompress(11, 22, BROTLI_MODE_TEXT, 5, reinterpret_cast<const uint8_t*>("hello"), &size,
                                    hello.data()));
  hello.resize(size);
  const PageFile files[] = {{"/index.html", hello, 5}, {"/broken.png", hello, 6}};
  for (const char* path : {"/index.html", "index.html", "/", "", "/index.html?x=1#top"}) {
    const auto served = servePageFile(files, path);
    ASSERT_TRUE(served) << path;
    EXPECT_EQ(served->body, "hello");
    EXPECT_EQ(served->contentType, "text/html; charset=utf-8");
  }
  EXPECT_FALSE(servePageFile(files, "/missing.js"));
  EXPECT_FALSE(servePageFile(files, "/../index.html"));
  EXPECT_FALSE(servePageFile(files, "/broken.png")) << "a size mismatch is no file";
  EXPECT_EQ(contentTypeFor("/icon.png"), "image/png");
  EXPECT_EQ(contentTypeFor("/x.bin"), "application/octet-stream");
}

}  // namespace
}  // namespace vostrel

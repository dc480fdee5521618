#include "shell/front/hand_over.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vostrel {
namespace {

TEST(HandOver, FilesGoOverWholeAndNothingElseDoes) {
  const std::vector<std::string> files{"/home/инженер/Объект «1».vostrel", "/srv/a\"b\\c.json"};
  EXPECT_EQ(handOverFiles(handOverText(files)), files);
  EXPECT_EQ(handOverFiles(handOverText({})), std::vector<std::string>{});
  const struct {
    const char* text;
    std::vector<std::string> files;
  } cases[] = {
      {"", {}},
      {"not json", {}},
      {R"({"path":"/a"})", {}},
      {R"("/a")", {}},
      {R"(["/a", 7, null, ["/b"], "", "/c"])", {"/a", "/c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(handOverFiles(c.text), c.files) << c.text;
  EXPECT_TRUE(handOverFiles("[\"" + std::string(kHandOverLimit, 'a') + "\"]").empty()) << "too long";
}

}  // namespace
}  // namespace vostrel

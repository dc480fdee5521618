#include "shell/front/app_config.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

namespace vostrel {
namespace {

// A file that cannot be opened fails the test but still gives an empty text, which readJson then
// throws on. Binary mode keeps the line ends as they are on disk.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string joined(const std::array<int, 3>& n, const char* between) {
  return std::to_string(n[0]) + between + std::to_string(n[1]) + between + std::to_string(n[2]);
}

TEST(AppConfig, AVersionIsThreeNumbersJoinedByDots) {
  EXPECT_EQ(app::versionNumbers("0.9.12"), (std::array<int, 3>{0, 9, 12}));
  EXPECT_EQ(app::versionNumbers("12.0.345"), (std::array<int, 3>{12, 0, 345}));
  for (const char* bad : {"", "1", "1.2", "1.2.3.4", "1..2", ".1.2", "1.2.", "v1.2.3", "1.2.3-rc1", "1.2.3 "})
    EXPECT_ANY_THROW(app::versionNumbers(bad)) << bad;
  // Ties the two forms of the version together, since the Windows header is checked against both.
  EXPECT_EQ(joined(app::kVersionNumbers, "."), app::kVersion);
}

// The version is written once, in app_config.h. The Windows resources,
// which cannot include that header, are written from it by the build.
TEST(AppConfig, TheWindowsResourcesCarryTheConfiguredNameAndVersion) {
  const std::string version(app::kVersion);
  const std::string generated = VOSTREL_WINDOWS_GENERATED;
  const std::string manifest = readFile(generated + "/vostrel.manifest");
  EXPECT_NE(manifest.find("<assemblyIdentity type=\"win32\" name=\"" + std::string(app::kIdentifier) +
                          "\" version=\"" + version + ".0\""),
            std::string::npos)
      << manifest;
  EXPECT_NE(manifest.find("<description>" + std::string(app::kProductName) + "</description>"), std::string::npos)
      << manifest;

  const std::string header = readFile(generated + "/app_info.h");
  for (const std::string& line :
       {"#define VOSTREL_PRODUCT_NAME \"" + std::string(app::kProductName) + "\"",
        "#define VOSTREL_COMPANY \"" + std::string(app::kCompany) + "\"",
        "#define VOSTREL_VERSION \"" + version + "\"",
        "#define VOSTREL_VERSION_COMMAS " + joined(app::kVersionNumbers, ",") + ",0\n"})
    EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;
}

}  // namespace
}  // namespace vostrel

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// The shared libraries the loader loads for a program before its first line runs, by file name,
// as ldd lists them (bench/report.py reads them the same way); empty when ldd cannot tell.
std::set<std::string> loadedLibraries(const std::string& program) {
  std::unique_ptr<FILE, int (*)(FILE*)> ldd(::popen(("ldd '" + program + "' 2>/dev/null").c_str(), "r"), ::pclose);
  std::set<std::string> names;
  if (!ldd) return names;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, ldd.get())) {
    std::istringstream line(buffer);
    std::string name;
    line >> name;
    name = name.substr(name.rfind('/') + 1);
    if (!name.empty() && name.rfind("linux-vdso", 0) != 0 && name.find("ld-linux") == std::string::npos)
      names.insert(name);
  }
  return names;
}

// scripts/bench times vorn's start against a program that does nothing but load what vorn loads:
// with a library more or less the yardstick measures another start.
TEST(YardstickTest, TheYardstickOfTheStartLoadsTheLibrariesVornLoads) {
  const auto vorn = loadedLibraries(VORN_BINARY);
  const auto yardstick = loadedLibraries(VORN_YARDSTICK);
  ASSERT_TRUE(vorn.count("libcurl.so.4")) << "ldd tells what " << VORN_BINARY << " loads";
  const auto onlyIn = [](const std::set<std::string>& these, const std::set<std::string>& those) {
    std::string names;
    for (const auto& name : these)
      if (!those.count(name)) names += (names.empty() ? "" : ", ") + name;
    return names;
  };
  EXPECT_EQ(onlyIn(vorn, yardstick), "") << "vorn loads these, the yardstick does not";
  EXPECT_EQ(onlyIn(yardstick, vorn), "") << "the yardstick loads these, vorn does not";
}

}  // namespace
}  // namespace vorn::test

// The fuzz targets cover what they say: the replies target feeds every request class of the app
// (a new request class that is not added to it fails here), and every target is run by
// scripts/fuzz (and so by CI) from seeds of its own.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every class of the app's headers that derives, at any depth, from NetRestDoBaseModel.
std::set<std::string> requestClasses(const fs::path& root) {
  static const std::regex derived(R"re(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+))re");
  std::multimap<std::string, std::string> byBase;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    if (entry.path().extension() != ".h") continue;
    std::string text = read(entry.path());
    // Leave comments out: an example in a comment is no class.
    text = std::regex_replace(text, std::regex(R"(//[^\n]*)"), "");
    for (std::sregex_iterator it(text.begin(), text.end(), derived), end; it != end; ++it)
      byBase.emplace((*it)[2].str(), (*it)[1].str());
  }
  std::set<std::string> found;
  std::vector<std::string> bases = {"NetRestDoBaseModel"};
  while (!bases.empty()) {
    const std::string base = bases.back();
    bases.pop_back();
    auto [from, to] = byBase.equal_range(base);
    for (auto it = from; it != to; ++it)
      if (found.insert(it->second).second) bases.push_back(it->second);
  }
  return found;
}

TEST(FuzzCoverageTest, TheRepliesTargetFeedsEveryRequestClass) {
  const fs::path root = VORN_SOURCE_ROOT;
  const auto classes = requestClasses(root);
  ASSERT_GT(classes.size(), 100u);
  const std::string target = read(root / "fuzz" / "RepliesFuzz.cpp");
  std::set<std::string> fed;
  static const std::regex listed(R"re(\n  X\((\w+)\))re");
  for (std::sregex_iterator it(target.begin(), target.end(), listed), end; it != end; ++it) fed.insert((*it)[1].str());
  std::vector<std::string> missing, stray;
  std::set_difference(classes.begin(), classes.end(), fed.begin(), fed.end(), std::back_inserter(missing));
  std::set_difference(fed.begin(), fed.end(), classes.begin(), classes.end(), std::back_inserter(stray));
  EXPECT_EQ(missing, std::vector<std::string>{}) << "request classes the replies target does not feed";
  EXPECT_EQ(stray, std::vector<std::string>{}) << "listed but no request class";
}

TEST(FuzzCoverageTest, ScriptsFuzzRunsEveryTargetFromSeedsOfItsOwn) {
  const fs::path root = VORN_SOURCE_ROOT;
  const std::string lists = read(root / "fuzz" / "CMakeLists.txt");
  std::set<std::string> targets;
  static const std::regex made(R"re(\nvorn_fuzz\((\w+) )re");
  for (std::sregex_iterator it(lists.begin(), lists.end(), made), end; it != end; ++it) targets.insert((*it)[1].str());
  ASSERT_GE(targets.size(), 10u);

  const std::string script = read(root / "scripts" / "fuzz");
  std::smatch line;
  ASSERT_TRUE(std::regex_search(script, line, std::regex(R"re(\ntargets=\(([^)]*)\))re")));
  std::istringstream words(line[1].str());
  std::set<std::string> run{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
  EXPECT_EQ(run, targets);
  for (const auto& target : targets) {
    SCOPED_TRACE(target);
    const fs::path seeds = root / "fuzz" / "corpus" / target;
    ASSERT_TRUE(fs::is_directory(seeds));
    EXPECT_FALSE(fs::is_empty(seeds));
  }
}

}  // namespace

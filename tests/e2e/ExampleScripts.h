#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vorn::test {

// The example scripts of tests/e2e/scripts/ and what each is checked in to show.
inline std::filesystem::path scriptsFolder() { return std::filesystem::path(VORN_SCRIPTS) / "scripts"; }
inline std::filesystem::path expectationOf(const std::string& script) {
  return scriptsFolder() / "expected" / (std::filesystem::path(script).stem().string() + ".out");
}

// The scripts the folder offers (those it includes from include/ are parts of them).
inline std::vector<std::string> exampleScripts() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scriptsFolder()))
    if (entry.is_regular_file() && entry.path().extension() == ".vorn") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vorn::test

#pragma once

#include <string>
#include <vector>

namespace vorn::test {

inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The screens a vorn run printed, one `show` each (from "screen: " to the next).
inline std::vector<std::string> screens(const std::string& out) {
  std::vector<std::string> shown;
  std::size_t at = 0;
  while ((at = out.find("screen: ", at)) != std::string::npos) {
    const std::size_t next = out.find("\nscreen: ", at);
    shown.push_back(out.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
    at = next == std::string::npos ? out.size() : next + 1;
  }
  return shown;
}

}  // namespace vorn::test

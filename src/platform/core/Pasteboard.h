#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

// The general pasteboard, holding one text. Kept in the process (there is no desktop
// clipboard here); resetAll() empties it. Main thread only.
class Pasteboard {
 public:
  static std::shared_ptr<Pasteboard> general();

  // The text on the pasteboard; none when it holds nothing.
  std::optional<std::string> string() const { return string_; }
  void setString(const std::string& s) { string_ = s; }
  void clear() { string_.reset(); }

 private:
  std::optional<std::string> string_;
};

}  // namespace platform

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The general pasteboard: what was copied last, as a list of items, each holding its data under
// the types it offers it in ("public.utf8-plain-text" for a text, "public.png", "public.jpeg" or
// "com.compuserve.gif" for a picture's encoded bytes). Copying replaces everything it held. Kept
// in the process (there is no desktop clipboard here); resetAll() empties it. Main thread only.
class Pasteboard {
 public:
  using Item = std::map<std::string, std::string>;  // type -> data

  static constexpr const char* kTextType = "public.utf8-plain-text";
  static constexpr const char* kPngType = "public.png";
  static constexpr const char* kJpegType = "public.jpeg";
  static constexpr const char* kGifType = "com.compuserve.gif";

  static std::shared_ptr<Pasteboard> general();

  // The text on the pasteboard (its first item's); none when it holds no text.
  std::optional<std::string> string() const { return dataForPasteboardType(kTextType); }
  void setString(const std::string& s) { items_ = {Item{{kTextType, s}}}; }

  // The data of that type of the first item that has it; none when no item has it.
  std::optional<std::string> dataForPasteboardType(const std::string& type) const;
  void setData(std::string data, const std::string& type) { items_ = {Item{{type, std::move(data)}}}; }
  const std::vector<Item>& items() const { return items_; }
  void setItems(std::vector<Item> items) { items_ = std::move(items); }
  // The type of encoded picture bytes (PNG, JPEG or GIF, by their signature); none for other bytes.
  static std::optional<std::string> pictureTypeOfData(const std::string& bytes);

  void clear() { items_.clear(); }

 private:
  std::vector<Item> items_;
};

}  // namespace platform

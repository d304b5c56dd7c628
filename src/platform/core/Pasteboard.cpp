/*
 * Looks data up by type through the items in order, and tells a picture's type from its leading
 * bytes alone.
 */
#include "platform/core/Pasteboard.h"

#include "platform/core/Reset.h"

namespace platform {

std::shared_ptr<Pasteboard> Pasteboard::general() { return sharedInstance<Pasteboard>(); }

std::optional<std::string> Pasteboard::dataForPasteboardType(const std::string& type) const {
  for (const auto& item : items_) {
    if (auto found = item.find(type); found != item.end()) return found->second;
  }
  return std::nullopt;
}

std::optional<std::string> Pasteboard::pictureTypeOfData(const std::string& bytes) {
  // rfind from position 0 can match only at the start, so this is a prefix test; shorter bytes
  // simply fail it.
  if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0) return std::string(kPngType);
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0) return std::string(kJpegType);
  if (bytes.rfind("GIF87a", 0) == 0 || bytes.rfind("GIF89a", 0) == 0) return std::string(kGifType);
  return std::nullopt;
}

}  // namespace platform

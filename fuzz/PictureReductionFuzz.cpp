// A photo the user picks, read and made smaller as every reader of a picked photo does: read as it
// shows (upright, within the bounds of what a phone's camera writes), and made one a service takes
// (within a side and a count of bytes, without its metadata), the orientation mark and the
// segments and chunks it is read by included.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/PictureDecoder.h"
#include "platform/render/PictureReduction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  using ui::PictureDecoder;
  using ui::PictureReduction;

  const int orientation = PictureReduction::orientationOf(bytes);
  if (orientation < 1 || orientation > 8) __builtin_trap();

  const auto read = PictureReduction::readPhoto(bytes, 64, 48);
  if (read.workingBytes > PictureDecoder::kSending.workingMemory) __builtin_trap();
  if (read.picture) {
    // No larger than asked, nor than it shows, and never empty; nothing refused.
    const ui::Picture& picture = *read.picture;
    if (picture.width() < 1 || picture.height() < 1 || picture.width() > 64 || picture.height() > 48) __builtin_trap();
    if (static_cast<std::uint32_t>(picture.width()) > read.width || static_cast<std::uint32_t>(picture.height()) > read.height)
      __builtin_trap();
    if (!read.error.empty() || read.tooLarge) __builtin_trap();
  } else if (read.error.empty()) {
    __builtin_trap();  // none says why
  }

  const struct {
    std::uint32_t side;
    std::size_t bytes;
  } asked[] = {{1280, 200u << 10}, {160, 3u << 10}};
  for (const auto& a : asked) {
    const auto reduced = PictureReduction::reduce(bytes, a.side, a.bytes);
    if (reduced.bytes.empty()) {
      if (reduced.error.empty()) __builtin_trap();
      continue;
    }
    if (!reduced.error.empty() || reduced.bytes.size() > a.bytes) __builtin_trap();
    if (reduced.width < 1 || reduced.height < 1 || std::max(reduced.width, reduced.height) > a.side) __builtin_trap();
    if (!PictureDecoder::isPng(reduced.bytes) && !PictureDecoder::isJpeg(reduced.bytes)) __builtin_trap();
    // Nothing but the picture is left to take out, and it reads at the size it says, upright.
    if (PictureReduction::withoutMetadata(reduced.bytes) != reduced.bytes) __builtin_trap();
    if (PictureReduction::orientationOf(reduced.bytes) != 1) __builtin_trap();
    const auto made = PictureDecoder::decode(reduced.bytes, 1, 1, PictureDecoder::kSending);
    if (!made.picture || made.width != reduced.width || made.height != reduced.height) __builtin_trap();
  }
  return 0;
}

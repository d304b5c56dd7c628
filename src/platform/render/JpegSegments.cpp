#include "platform/render/JpegSegments.h"

#include "platform/render/PictureNumbers.h"

namespace ui {

JpegSegments::JpegSegments(const std::string& bytes) : bytes_(bytes) {
  if (bytes.size() < 2 || byteAt(0) != 0xFF || byteAt(1) != 0xD8) stop(true);
}

std::optional<JpegSegments::Segment> JpegSegments::stop(bool broken) {
  finished_ = true;
  irregular_ = irregular_ || broken;
  return std::nullopt;
}

std::optional<JpegSegments::Segment> JpegSegments::next() {
  if (finished_) return std::nullopt;
  const std::size_t size = bytes_.size();
  // A marker is 0xFF, any more 0xFF that fill, and its code; what stands before it is stray.
  std::size_t m = next_;
  for (;;) {
    while (m < size && byteAt(m) != 0xFF) {
      ++m;
      irregular_ = true;
    }
    while (m < size && byteAt(m) == 0xFF) ++m;
    if (m >= size) return stop(true);
    if (byteAt(m) != 0x00) break;
    // 0xFF 0x00 stands only within a scan's data.
    irregular_ = true;
    ++m;
  }
  Segment s;
  s.marker = byteAt(m);
  s.at = s.payload = s.end = s.dataEnd = m + 1;
  if (s.marker == 0xD8) return stop(true);
  // The markers that stand alone: the end, restarts, and the one for arithmetic coding's use.
  if (s.marker == 0xD9 || s.marker == 0x01 || (s.marker >= 0xD0 && s.marker <= 0xD7)) {
    next_ = s.end;
    finished_ = s.marker == 0xD9;
    return s;
  }
  if (size - s.at < 2) return stop(true);
  const std::size_t length = pictureNumber(bytes_, s.at, 2);
  if (length < 2 || length > size - s.at) return stop(true);
  s.payload = s.at + 2;
  s.end = s.dataEnd = s.at + length;
  if (s.marker == 0xDA) s.dataEnd = scanDataEnd(s.end);
  next_ = s.dataEnd;
  return s;
}

std::size_t JpegSegments::scanDataEnd(std::size_t from) const {
  // A 0xFF in a scan's data is followed by a 0 or a restart; any other code is the next marker.
  std::size_t p = from;
  while (p + 1 < bytes_.size()) {
    if (byteAt(p) == 0xFF) {
      const unsigned code = byteAt(p + 1);
      if (code == 0x00 || (code >= 0xD0 && code <= 0xD7)) {
        p += 2;
        continue;
      }
      if (code != 0xFF) return p;
    }
    ++p;
  }
  return bytes_.size();
}

}  // namespace ui

#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace ui {

// The segments of a JPEG's bytes, read one after another from its start as a decoder reads them:
// each marker with its payload, a scan's header with the coded data that follows it (its restart
// markers within), up to the end marker; what follows that (the further pictures a camera
// appends) is no part of the picture and is not read. Whatever breaks the form makes the bytes
// irregular: bytes where a marker must stand (passed over to the next marker, as a decoder does,
// which only warns of them), a segment cut short, a second start, the bytes ending before the end
// marker. Any thread: it holds its place in bytes it does not own, which must outlive it.
class JpegSegments {
 public:
  struct Segment {
    unsigned marker = 0;      // 0xD9 the end, 0xDA a scan, 0xE0 to 0xEF an application's, 0xFE a comment, …
    std::size_t at = 0;       // past the marker's two bytes: where its length stands, when it has one
    std::size_t payload = 0;  // past its length
    std::size_t end = 0;      // past its payload
    std::size_t dataEnd = 0;  // past the coded data that follows a scan's header; `end` for the others
  };

  explicit JpegSegments(const std::string& bytes);

  // The next segment; none past the end marker, or where the bytes end or cannot be read on.
  std::optional<Segment> next();
  // Whether anything read so far broke the form; once next() gives none, whether the bytes are
  // a JPEG read whole to its end marker.
  bool irregular() const { return irregular_; }

 private:
  std::optional<Segment> stop(bool broken);
  std::size_t scanDataEnd(std::size_t from) const;
  unsigned byteAt(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }

  const std::string& bytes_;
  std::size_t next_ = 2;
  bool finished_ = false;
  bool irregular_ = false;
};

}  // namespace ui

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/render/Picture.h"
#include "platform/render/PictureDecoder.h"

namespace ui {

// A photo of the album (PNG, JPEG or GIF bytes, as a phone's camera and apps write them), read as
// every reader of a photo the user picks reads it (readPhoto: to look for a code in it, say), and
// made (reduce) into one that goes where pictures are taken within bounds, as a phone's messaging
// app sends a photo: upright as it is meant to show (a JPEG's orientation mark applied), its
// proportions kept, its longer side no longer and its bytes no more than asked, and nothing but
// the picture: where it was taken, the camera and the time (Exif, XMP, comments, a PNG's texts and
// private chunks) stay on the phone.
// A PNG or JPEG within both bounds that needs no turning and holds no ink's colours goes as it is
// but for its metadata, taken out segment by segment (the pixels are not encoded again), once it
// is known to decode and to read whole in its form; the rest (a GIF as its first frame, and bytes
// with a stray byte, a segment cut short or no end, whose metadata may lie where the taking out
// does not look) are decoded once, within the decoder's bounds for a photo sent
// (PictureDecoder::kSending: a JPEG at the smallest eighth of its size still as large as asked),
// and made a JPEG, smaller in steps until its bytes fit. It takes up to a second for a
// 50-megapixel photo: run it off the run loop. Any thread: it keeps nothing.
class PictureReduction {
 public:
  // The smallest longer side a reduction goes down to before it gives up.
  static constexpr std::uint32_t kSmallestSide = 160;

  struct Reduced {
    std::string bytes;  // empty when the picture cannot be made into one within the bounds
    std::string error;  // why not
    // The pixel size of the picture in `bytes`, upright.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
  };

  static Reduced reduce(const std::string& bytes, std::uint32_t maxSide, std::size_t maxBytes);

  // The photo as it shows, read within the bounds of what a phone's camera writes
  // (PictureDecoder::kSending): upright, as its orientation mark says, and no larger than maxWidth
  // x maxHeight as it shows (nor than PictureDecoder::kMaxDecodedPixels), reduced while it is read
  // (a JPEG at the smallest eighth of its size still as large). Its width and height are those it
  // shows at whole; a refusal says why, and whether for its size alone (tooLarge). Up to a second
  // for a 50-megapixel photo: off the run loop.
  static PictureDecoder::Decoded readPhoto(const std::string& bytes, std::uint32_t maxWidth, std::uint32_t maxHeight);

  // The orientation a JPEG's Exif mark gives (1 to 8, as Exif numbers them: 1 upright, 6 turned a
  // quarter clockwise to show, …), found as the decoder finds it (past a stray byte); 1 for other
  // bytes and for a mark that cannot be read.
  static int orientationOf(const std::string& bytes);
  // The picture turned and mirrored as that orientation says it shows.
  static Picture upright(const Picture& stored, int orientation);
  // JPEG bytes of the picture at that quality (1 to 100), drawn over white where it is not opaque;
  // empty, with the reason, for an empty picture or one the library cannot write.
  static std::string jpegData(const Picture& picture, int quality, std::string* error = nullptr);
  // The PNG or JPEG bytes with what is not the picture taken out: of a JPEG every application
  // segment but JFIF's (APP0), a colour profile (APP2 "ICC_PROFILE") and Adobe's colour transform
  // (APP14), its comments, markers no decoder knows and what follows its end (the further pictures
  // a camera appends); of a PNG every chunk but the critical ones and those that say how it shows
  // (tRNS, gAMA, cHRM, sRGB, iCCP, sBIT, bKGD, pHYs, cICP), and what follows its end. None for other
  // bytes and for bytes that do not read whole in their form (a stray byte where a marker must
  // stand, a segment or chunk cut short, no end): what they hide cannot be taken out for certain.
  static std::optional<std::string> withoutMetadata(const std::string& bytes);
};

}  // namespace ui

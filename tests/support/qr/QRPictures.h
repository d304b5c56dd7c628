#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vorn::test {

// The PNG bytes of a picture that shows one QR code of the text (black on white, with a quiet
// margin), made by the encoder of the decoder the app uses.
std::string qrPicturePng(const std::string& text, int side = 240);
// A PNG picture of the same size that shows no code (grey noise with a pattern).
std::string plainPicturePng(int side = 240);
// The same two as a phone's camera keeps its photos: colour JPEG.
std::string qrPictureJpeg(const std::string& text, int side = 240);
std::string plainPictureJpeg(int side = 240);

// A phone's photo of a code, as its camera writes it: a JPEG of that size (YCbCr, the colour at half
// resolution), a photo's grain all over (about 4 bits a pixel at quality 95: a 48-megapixel photo
// of 20 to 31 MB), the code black on white in its middle, codeSide pixels across.
struct CodePhoto {
  std::uint32_t width = 8000;
  std::uint32_t height = 6000;
  std::uint32_t codeSide = 2400;
  bool progressive = false;
  int quality = 95;
  int grain = 16;
};
std::string qrPhotoJpeg(const std::string& text, const CodePhoto& photo);
// A phone's long screenshot of a chat or a page holding a code: an 8-bit RGB PNG of that size,
// bands of text-grey on white, the code codeSide pixels across with its top at `top`.
std::string qrScreenshotPng(const std::string& text, std::uint32_t width, std::uint32_t height, std::uint32_t codeSide,
                            std::uint32_t top);

// The photos of a code a phone's album holds as its camera and screen write them, each made once
// in a test program (they take seconds) and shared: the text's code in every one.
enum class PhoneShot {
  Photo48,             // 8000 x 6000, baseline
  Photo48Turned,       // the same with the Exif mark of a photo taken upright (shown 6000 x 8000)
  Photo50Progressive,  // 8160 x 6120, progressive
  LongScreenshot,      // 1170 x 20000 PNG, the code near its foot
};
const std::string& phoneShotOfCode(PhoneShot shot, const std::string& text);

// Writes bytes to a file; false when it cannot.
bool writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vorn::test

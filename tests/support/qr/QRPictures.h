#pragma once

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
// Writes bytes to a file; false when it cannot.
bool writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vorn::test

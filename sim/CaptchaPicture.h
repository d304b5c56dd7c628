#pragma once

#include <string>

namespace vorn::sim {

// The picture of a login captcha, as the service draws one: its digits drawn in strokes, each
// turned, raised and coloured a little differently, over lines and dots a reader looks past; the
// same digits of the same number always make the same picture. The bytes of a PNG file of
// kCaptchaPictureWidth by kCaptchaPictureHeight pixels (the login's picture at twice its points);
// empty, with the reason, where pictures cannot be drawn (the drawing libraries are missing). Any
// thread.
inline constexpr int kCaptchaPictureWidth = 160;
inline constexpr int kCaptchaPictureHeight = 80;
std::string captchaPicture(const std::string& digits, const std::string& number, std::string& error);

}  // namespace vorn::sim

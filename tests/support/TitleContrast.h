#pragma once

// How well a drawn title stands out from what lies beneath it, measured on a picture of the
// painter: the contrast ratio (by relative luminance: 1 for none, 21 for black on white) of the
// title's pixels with the colour most of its button shows. A title a user can read has 3 at the
// least; a white one on white has 1. Header only; needs the drawing libraries.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/render/Picture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace vorn::test {

inline double contrastRatio(std::uint32_t a, std::uint32_t b) {
  auto luminance = [](std::uint32_t pixel) {
    auto channel = [](std::uint32_t v) {
      const double s = static_cast<double>(v & 0xFF) / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(pixel >> 16) + 0.7152 * channel(pixel >> 8) + 0.0722 * channel(pixel);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The title's best contrast in `picture`, drawn at `scale` device pixels a point, of a picture of
// `root` (none: of the screen). The title is taken as its line's box in the middle of the button.
inline double titleContrast(const ui::Picture& picture, double scale, ui::Button& button, const ui::View* root = nullptr) {
  const ui::Rect r = button.convertRect(button.bounds(), root);
  auto inPicture = [&](double points, int size) { return std::clamp(static_cast<int>(points * scale), 0, size); };
  std::map<std::uint32_t, int> colours;
  for (int y = inPicture(r.minY(), picture.height()); y < inPicture(r.maxY(), picture.height()); ++y)
    for (int x = inPicture(r.minX(), picture.width()); x < inPicture(r.maxX(), picture.width()); ++x)
      ++colours[picture.pixel(x, y)];
  if (colours.empty()) return 1;
  const std::uint32_t under =
      std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
          ->first;
  const auto font = button.titleLabel()->font();
  const double width = std::min(r.width(), ui::TextMetrics::layout(button.currentTitle(), font, 0).size.width);
  const double height = ui::TextMetrics::lineHeight(font);
  double best = 1;
  for (int y = inPicture(r.midY() - height / 2, picture.height()); y < inPicture(r.midY() + height / 2, picture.height()); ++y)
    for (int x = inPicture(r.midX() - width / 2, picture.width()); x < inPicture(r.midX() + width / 2, picture.width()); ++x)
      best = std::max(best, contrastRatio(picture.pixel(x, y), under));
  return best;
}

}  // namespace vorn::test

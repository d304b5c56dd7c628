/*
 * Measures from painted pixels how well text stands out from what lies beneath it. For a view, the
 * path runs from a check that it has text and is on screen, through paintings of one region at one
 * scale, to two lists filled in step: a contrast and a ground colour for each pixel the characters
 * mostly cover. The first list yields the median contrast, the second the share of busy ground. A
 * bar's title takes a shorter way: one painting gives the ground, and the title's colour comes
 * from the bar's own settings. The helpers in text_ink hold no state but a luminance table built
 * on first use.
 */
#include "platform/render/TextInk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/Picture.h"
#include "platform/render/TextInkInternal.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace ui {

namespace {

// Whether the wheel draws a row's title, or a row's view, around its chosen row.
bool wheelDrawsRows(PickerView& picker) {
  for (const auto& wheel : picker.shownWheels()) {
    for (const auto& [index, title] : wheel.titles) {
      // The distance counts rows on both sides of the chosen one. A row with an empty title still
      // counts when a view stands at its index, though an index missing from the titles is not
      // looked at.
      if (std::labs(index - wheel.selected) <= painting::look::kWheelRowsAround && (!title.empty() || wheel.views.count(index))) return true;
    }
  }
  return false;
}

}  // namespace

namespace text_ink {

// Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7, and the top byte is dropped:
// 0xFF336699 gives 51, 102, 153.
Rgb rgbOf(std::uint32_t pixel) {
  return {{static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)}};
}

// The relative luminance (as the accessibility guidelines define it) of a colour, by a table of
// the 256 channel values: the measure runs over every pixel of a text.
double relativeLuminance(const Rgb& rgb) {
  static const std::array<double, 256> linear = [] {
    std::array<double, 256> table{};
    for (int i = 0; i < 256; ++i) {
      const double v = i / 255.0;
      // Channels 0 to 10 take the straight part of the curve (10 / 255 is about 0.0392), and 11
      // and up take the power.
      table[static_cast<std::size_t>(i)] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return table;
  }();
  // The clamp keeps the index inside the table, whatever channel value a caller works out.
  auto at = [&](int channel) { return linear[static_cast<std::size_t>(std::clamp(channel, 0, 255))]; };
  return 0.2126 * at(rgb.c[0]) + 0.7152 * at(rgb.c[1]) + 0.0722 * at(rgb.c[2]);
}

double contrastRatio(const Rgb& a, const Rgb& b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  // The order of the two colours makes no difference. Black and white give 1.05 / 0.05 = 21, equal
  // colours give 1, and the 0.05 keeps the divisor above zero.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int farthestChannel(const Rgb& a, const Rgb& b) {
  return std::max({std::abs(a.c[0] - b.c[0]), std::abs(a.c[1] - b.c[1]), std::abs(a.c[2] - b.c[2])});
}

std::string fieldShows(const TextField& field) {
  if (field.text().empty()) return field.placeholder();
  // A secure field yields one bullet whatever its length, so the result tells whether something
  // shows without giving the text away. A placeholder is returned as it is, even for a secure
  // field.
  return field.isSecureTextEntry() ? std::string("\u2022") : field.text();
}

bool partOfItsDrawing(const View& drawn, View& view) {
  if (drawn.isDescendantOfView(&view)) return true;
  // A wheel's row views are asked through the wheels themselves, besides the descendant test
  // above. An entry may hold a null row, hence the check.
  if (auto* picker = dynamic_cast<PickerView*>(&view)) {
    for (const auto& wheel : picker->shownWheels()) {
      for (const auto& [index, row] : wheel.views) {
        if (row && drawn.isDescendantOfView(row.get())) return true;
      }
    }
  }
  return false;
}

bool drawsTextOfItsOwn(View& view) {
  if (auto* label = dynamic_cast<Label*>(&view)) return !label->text().empty();
  if (auto* button = dynamic_cast<Button*>(&view)) return !button->currentTitle().empty();
  if (auto* attributed = dynamic_cast<AttributedLabel*>(&view)) return !attributed->text().empty();
  if (auto* textView = dynamic_cast<TextView*>(&view)) return !textView->text().empty();
  if (auto* field = dynamic_cast<TextField*>(&view)) return !fieldShows(*field).empty();
  if (auto* picker = dynamic_cast<PickerView*>(&view)) return wheelDrawsRows(*picker);
  return false;
}

Rect onWholePixels(const Rect& r, double scale) {
  const double x0 = std::floor(r.minX() * scale) / scale;
  const double y0 = std::floor(r.minY() * scale) / scale;
  const double x1 = std::ceil(r.maxX() * scale) / scale;
  const double y1 = std::ceil(r.maxY() * scale) / scale;
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace text_ink

using namespace text_ink;

namespace {

// A text's characters need this much difference from what lies beneath them to tell how much of a
// pixel they cover.
constexpr int kLeastProbeDifference = 96;
// Ground that differs from the most common colour beneath by more than this is another drawing.
constexpr int kOtherInk = 48;

std::string shareText(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f%%", share * 100);
  return text;
}

}  // namespace

std::string TextInk::describe() const {
  char text[128];
  std::snprintf(text, sizeof text, "contrast %.2f over %zu pixels, %s of them over other ink", contrast, glyphPixels,
                shareText(busyBeneath).c_str());
  return text;
}

std::optional<TextInk> measureTextInk(View& view, double scale) {
  if (!drawsTextOfItsOwn(view) || !view.isVisibleOnScreen()) return std::nullopt;
  const auto shown = onScreenRect(view);
  if (!shown || shown->width() <= 0 || shown->height() <= 0) return std::nullopt;
  const Rect region = onWholePixels(*shown, scale);
  const Picture beneath = painting::paintRegion(region, scale, &view, std::nullopt);
  const Picture whole = painting::paintRegion(region, scale, nullptr, std::nullopt);
  // The characters in black on light ground, in white on dark: where they fall shows in any case.
  const std::size_t count = static_cast<std::size_t>(beneath.width()) * static_cast<std::size_t>(beneath.height());
  long long sums[3] = {0, 0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    const Rgb c = rgbOf(beneath.data()[i]);
    for (int k = 0; k < 3; ++k) sums[k] += c.c[k];
  }
  Rgb mean;
  // The divisor is at least 1, so a painting without pixels gives no division by zero; it ends
  // later in no result.
  for (int k = 0; k < 3; ++k) mean.c[k] = static_cast<int>(sums[k] / static_cast<long long>(std::max<std::size_t>(count, 1)));
  // Near 0.18, black and white stand out about equally: 0.23 / 0.05 is 4.6 and 1.05 / 0.23 is
  // about 4.57.
  const bool light = relativeLuminance(mean) > 0.18;
  const int probeChannel = light ? 0 : 255;
  const Picture probe = painting::paintRegion(region, scale, &view, light ? Color::blackColor() : Color::whiteColor());

  TextInk ink;
  std::vector<double> contrasts;
  std::vector<Rgb> grounds;
  for (std::size_t i = 0; i < count; ++i) {
    const Rgb under = rgbOf(beneath.data()[i]);
    // The channel farthest from the probe's tells best how much of the pixel the characters cover.
    int channel = 0;
    for (int k = 1; k < 3; ++k) {
      if (std::abs(probeChannel - under.c[k]) > std::abs(probeChannel - under.c[channel])) channel = k;
    }
    const int room = std::abs(probeChannel - under.c[channel]);
    // The probe colour is chosen from the mean, so single pixels may still lie close to it. With a
    // black probe, ground whose highest channel is 90 is skipped, as coverage worked out from so
    // small a span would be unreliable.
    if (room < kLeastProbeDifference) continue;
    const int probed = rgbOf(probe.data()[i]).c[channel];
    // With a black probe over a channel of 200, a probed value of 50 gives 150 / 200 = 0.75. Where
    // the probe changes nothing, as under an opaque view, coverage is 0 and the pixel drops out.
    const double coverage = std::abs(probed - under.c[channel]) / static_cast<double>(room);
    if (coverage < 0.5) continue;
    // The text's own colour at this pixel: what it adds to the ground, undone of its coverage.
    const Rgb drawn = rgbOf(whole.data()[i]);
    Rgb text;
    // At coverage 0.75, a ground of 200 drawn as 80 gives 200 - 120 / 0.75 = 40. Coverage is at
    // least 0.5 here, so the division at most doubles a rounding error; the clamp catches what
    // still overshoots.
    for (int k = 0; k < 3; ++k)
      text.c[k] = static_cast<int>(std::lround(std::clamp(under.c[k] + (drawn.c[k] - under.c[k]) / coverage, 0.0, 255.0)));
    contrasts.push_back(contrastRatio(text, under));
    grounds.push_back(under);
  }
  ink.glyphPixels = contrasts.size();
  // This must come before the median and the share, which need at least one pixel.
  if (contrasts.empty()) return std::nullopt;
  auto middle = contrasts.begin() + static_cast<std::ptrdiff_t>(contrasts.size() / 2);
  // Only the middle element is put in its place, and for an even count it is the upper of the two
  // middle ones. The reordering breaks the pairing with grounds, which is not needed from here on.
  std::nth_element(contrasts.begin(), middle, contrasts.end());
  ink.contrast = *middle;
  // The plain ground: the most common colour beneath the characters, by 16 steps a channel.
  std::vector<std::size_t> bins(4096, 0);
  auto binOf = [](const Rgb& c) {
    // The top four bits of each channel form a 12-bit index: 200, 100, 50 gives 12, 6, 3 and so
    // bin 3171 of 4096.
    return static_cast<std::size_t>((c.c[0] >> 4) << 8 | (c.c[1] >> 4) << 4 | (c.c[2] >> 4));
  };
  for (const auto& g : grounds) ++bins[binOf(g)];
  const std::size_t common = static_cast<std::size_t>(std::max_element(bins.begin(), bins.end()) - bins.begin());
  long long groundSums[3] = {0, 0, 0};
  long long inBin = 0;
  for (const auto& g : grounds) {
    if (binOf(g) != common) continue;
    for (int k = 0; k < 3; ++k) groundSums[k] += g.c[k];
    ++inBin;
  }
  Rgb ground;
  // The bin's average serves as the plain ground, so the distances below are taken from a colour
  // near those present, not from a bin's edge. The fullest bin holds at least one pixel, so inBin
  // is not zero.
  for (int k = 0; k < 3; ++k) ground.c[k] = static_cast<int>(std::lround(static_cast<double>(groundSums[k]) / static_cast<double>(inBin)));
  std::size_t busy = 0;
  // The limit spans several bins, so a soft gradient across neighbouring bins still counts as
  // plain ground.
  for (const auto& g : grounds) busy += farthestChannel(g, ground) > kOtherInk ? 1 : 0;
  ink.busyBeneath = static_cast<double>(busy) / static_cast<double>(grounds.size());
  return ink;
}

std::optional<double> barTitleContrast(NavigationBar& bar, double scale) {
  const auto item = bar.topItem();
  if (!item || item->titleView() || item->title().empty() || !bar.isVisibleOnScreen()) return std::nullopt;
  const Font font = bar.titleFont().value_or(Font::boldSystemFontOfSize(17));
  const Rect onWindow = bar.convertRect(bar.bounds(), nullptr);
  // The title is taken as centred on the bar and no wider than it; the region spans the bar's full
  // height.
  const double width = std::min(onWindow.width(), painting::Painter::textWidth(item->title(), font));
  const Rect region = onWholePixels({onWindow.midX() - width / 2, onWindow.minY(), width, onWindow.height()}, scale);
  if (region.width() <= 0 || region.height() <= 0) return std::nullopt;
  // The title's characters cover a small part of the band across the bar they lie in: the most
  // common colour there is the bar's.
  const Picture band = painting::paintRegion(region, scale, nullptr, std::nullopt);
  const std::size_t count = static_cast<std::size_t>(band.width()) * static_cast<std::size_t>(band.height());
  // With at least one pixel the fullest bin is not empty, which the division by its count below
  // relies on.
  if (count == 0) return std::nullopt;
  auto binOf = [](const Rgb& c) {
    return static_cast<std::size_t>((c.c[0] >> 4) << 8 | (c.c[1] >> 4) << 4 | (c.c[2] >> 4));
  };
  std::vector<std::size_t> bins(4096, 0);
  for (std::size_t i = 0; i < count; ++i) ++bins[binOf(rgbOf(band.data()[i]))];
  const std::size_t common = static_cast<std::size_t>(std::max_element(bins.begin(), bins.end()) - bins.begin());
  long long sums[3] = {0, 0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    const Rgb c = rgbOf(band.data()[i]);
    if (binOf(c) != common) continue;
    for (int k = 0; k < 3; ++k) sums[k] += c.c[k];
  }
  Rgb ground;
  for (int k = 0; k < 3; ++k) ground.c[k] = static_cast<int>(sums[k] / static_cast<long long>(bins[common]));
  const Color colour = bar.titleTextColor().value_or(Color::blackColor());
  const Rgb title{{static_cast<int>(std::lround(colour.red * 255)), static_cast<int>(std::lround(colour.green * 255)),
                   static_cast<int>(std::lround(colour.blue * 255))}};
  return contrastRatio(title, ground);
}

}  // namespace ui

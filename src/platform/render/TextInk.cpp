#include "platform/render/TextInk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Text.h"
#include "platform/render/DrawingLibraries.h"
#include "platform/render/Painter.h"
#include "platform/render/Picture.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace ui {

namespace {

// A pixel's channels, 0 to 255: red, green, blue.
struct Rgb {
  int c[3];
};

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
      table[static_cast<std::size_t>(i)] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return table;
  }();
  auto at = [&](int channel) { return linear[static_cast<std::size_t>(std::clamp(channel, 0, 255))]; };
  return 0.2126 * at(rgb.c[0]) + 0.7152 * at(rgb.c[1]) + 0.0722 * at(rgb.c[2]);
}

double contrastRatio(const Rgb& a, const Rgb& b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int farthestChannel(const Rgb& a, const Rgb& b) {
  return std::max({std::abs(a.c[0] - b.c[0]), std::abs(a.c[1] - b.c[1]), std::abs(a.c[2] - b.c[2])});
}

// What a text field shows: its text (a dot a character when it is secret), or its placeholder.
std::string fieldShows(const TextField& field) {
  if (field.text().empty()) return field.placeholder();
  return field.isSecureTextEntry() ? std::string("\u2022") : field.text();
}

// Whether the wheel draws a row's title, or a row's view, around its chosen row.
bool wheelDrawsRows(PickerView& picker) {
  for (const auto& wheel : picker.shownWheels()) {
    for (const auto& [index, title] : wheel.titles) {
      if (std::labs(index - wheel.selected) <= painting::look::kWheelRowsAround && (!title.empty() || wheel.views.count(index))) return true;
    }
  }
  return false;
}

// Whether `drawn` is drawn as part of the view: one of its subviews, or a view a wheel shows as a
// row (its text, drawn in the row's place).
bool partOfItsDrawing(const View& drawn, View& view) {
  if (drawn.isDescendantOfView(&view)) return true;
  if (auto* picker = dynamic_cast<PickerView*>(&view)) {
    for (const auto& wheel : picker->shownWheels()) {
      for (const auto& [index, row] : wheel.views) {
        if (row && drawn.isDescendantOfView(row.get())) return true;
      }
    }
  }
  return false;
}

// Whether the view draws a text of its own, as the painter's hook (Paint::textOf) draws it
// otherwise for the measures.
bool drawsTextOfItsOwn(View& view) {
  if (auto* label = dynamic_cast<Label*>(&view)) return !label->text().empty();
  if (auto* button = dynamic_cast<Button*>(&view)) return !button->currentTitle().empty();
  if (auto* attributed = dynamic_cast<AttributedLabel*>(&view)) return !attributed->text().empty();
  if (auto* textView = dynamic_cast<TextView*>(&view)) return !textView->text().empty();
  if (auto* field = dynamic_cast<TextField*>(&view)) return !fieldShows(*field).empty();
  if (auto* picker = dynamic_cast<PickerView*>(&view)) return wheelDrawsRows(*picker);
  return false;
}

// The rectangle on whole device pixels around `r`.
Rect onWholePixels(const Rect& r, double scale) {
  const double x0 = std::floor(r.minX() * scale) / scale;
  const double y0 = std::floor(r.minY() * scale) / scale;
  const double x1 = std::ceil(r.maxX() * scale) / scale;
  const double y1 = std::ceil(r.maxY() * scale) / scale;
  return {x0, y0, x1 - x0, y1 - y0};
}

// A text's characters need this much difference from what lies beneath them to tell how much of a
// pixel they cover.
constexpr int kLeastProbeDifference = 96;
// Ground that differs from the most common colour beneath by more than this is another drawing.
constexpr int kOtherInk = 48;
// A text's characters that differ from the ground around them by more than this show (white on
// the light grey of a disabled button does; black on black does not).
constexpr int kOwnInk = 24;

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
  for (int k = 0; k < 3; ++k) mean.c[k] = static_cast<int>(sums[k] / static_cast<long long>(std::max<std::size_t>(count, 1)));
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
    if (room < kLeastProbeDifference) continue;
    const int probed = rgbOf(probe.data()[i]).c[channel];
    const double coverage = std::abs(probed - under.c[channel]) / static_cast<double>(room);
    if (coverage < 0.5) continue;
    // The text's own colour at this pixel: what it adds to the ground, undone of its coverage.
    const Rgb drawn = rgbOf(whole.data()[i]);
    Rgb text;
    for (int k = 0; k < 3; ++k)
      text.c[k] = static_cast<int>(std::lround(std::clamp(under.c[k] + (drawn.c[k] - under.c[k]) / coverage, 0.0, 255.0)));
    contrasts.push_back(contrastRatio(text, under));
    grounds.push_back(under);
  }
  ink.glyphPixels = contrasts.size();
  if (contrasts.empty()) return std::nullopt;
  auto middle = contrasts.begin() + static_cast<std::ptrdiff_t>(contrasts.size() / 2);
  std::nth_element(contrasts.begin(), middle, contrasts.end());
  ink.contrast = *middle;
  // The plain ground: the most common colour beneath the characters, by 16 steps a channel.
  std::vector<std::size_t> bins(4096, 0);
  auto binOf = [](const Rgb& c) {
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
  for (int k = 0; k < 3; ++k) ground.c[k] = static_cast<int>(std::lround(static_cast<double>(groundSums[k]) / static_cast<double>(inBin)));
  std::size_t busy = 0;
  for (const auto& g : grounds) busy += farthestChannel(g, ground) > kOtherInk ? 1 : 0;
  ink.busyBeneath = static_cast<double>(busy) / static_cast<double>(grounds.size());
  return ink;
}

namespace {

// A text's characters, with the font they are drawn in (an attributed label's runs each in theirs).
std::vector<std::pair<std::string, Font>> textsOf(View& view) {
  std::vector<std::pair<std::string, Font>> texts;
  if (auto* label = dynamic_cast<Label*>(&view)) {
    for (const auto& piece : label->attributedText().pieces()) texts.emplace_back(piece.text, piece.font.value_or(label->font()));
  } else if (auto* attributed = dynamic_cast<AttributedLabel*>(&view)) {
    for (const auto& run : attributed->runs())
      if (run.kind == AttributedLabel::Run::Kind::Text) texts.emplace_back(run.text.text, run.text.font.value_or(attributed->font()));
  } else if (auto* button = dynamic_cast<Button*>(&view)) {
    texts.emplace_back(button->currentTitle(), button->titleLabel()->font());
  } else if (auto* textView = dynamic_cast<TextView*>(&view)) {
    texts.emplace_back(textView->text(), textView->font());
  } else if (auto* field = dynamic_cast<TextField*>(&view)) {
    texts.emplace_back(fieldShows(*field), field->font());
  } else if (auto* picker = dynamic_cast<PickerView*>(&view)) {
    // A row given a view shows that view's text, in the view's font when it is a label.
    for (const auto& wheel : picker->shownWheels()) {
      for (const auto& [index, title] : wheel.titles) {
        if (std::labs(index - wheel.selected) > painting::look::kWheelRowsAround) continue;
        Font font = painting::look::wheelTitleFont(index == wheel.selected);
        if (auto row = wheel.views.find(index); row != wheel.views.end()) {
          if (auto* label = dynamic_cast<Label*>(row->second.get())) font = label->font();
        }
        texts.emplace_back(title, font);
      }
    }
  }
  return texts;
}

// The view's own drawing (what its kind draws over its background, under its subviews) on a
// picture of `region` (window points), its text left out when asked: where its characters fall.
Picture ownDrawing(View& view, const Rect& region, double scale, bool withoutText) {
  Picture picture(std::max(1, static_cast<int>(std::lround(region.width() * scale))),
                  std::max(1, static_cast<int>(std::lround(region.height() * scale))));
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.data()), CAIRO_FORMAT_ARGB32,
                                          picture.width(), picture.height(), picture.width() * 4);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  const Rect at = view.convertRect(view.bounds(), nullptr);
  cairo_translate(cr, at.minX() - region.minX(), at.minY() - region.minY());
  {
    painting::Painter painter(cr, scale);
    painting::Paint paint{.painter = painter, .textOf = withoutText ? &view : nullptr};
    painting::paintContent(paint, view);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return picture;
}

int alphaOf(std::uint32_t pixel) { return static_cast<int>(pixel >> 24); }

// The box pango draws for a character no font has, by the kind of cell the font model gives the
// character (narrow or wide) and the digits its code takes (four, or six beyond the first plane):
// its ink, and the pixels of its frame (the outer two rows and columns of its ink).
struct GlyphInk {
  std::vector<bool> ink;
  int width = 0;
  int height = 0;
  int left = 0, top = 0, right = -1, bottom = -1;  // the ink's box
  bool empty() const { return right < left; }
};

constexpr double kGlyphScale = 4;

GlyphInk glyphInk(char32_t character, const Font& font) {
  auto label = std::make_shared<Label>(Rect{0, 0, font.pointSize * 2, TextMetrics::lineHeight(font)});
  std::string text;
  platform::text::appendUtf8(text, character);
  label->setText(text);
  label->setFont(font);
  const Rect bounds = label->bounds();
  const Picture picture = painting::paintViewOnto(
      Picture(painting::pixels(bounds.width(), kGlyphScale), painting::pixels(bounds.height(), kGlyphScale)), kGlyphScale,
      *label, {0, 0});
  GlyphInk glyph;
  glyph.width = picture.width();
  glyph.height = picture.height();
  glyph.left = glyph.width;
  glyph.top = glyph.height;
  glyph.ink.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      if (alphaOf(picture.pixel(x, y)) < 128) continue;
      glyph.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.width) + static_cast<std::size_t>(x)] = true;
      glyph.left = std::min(glyph.left, x);
      glyph.right = std::max(glyph.right, x);
      glyph.top = std::min(glyph.top, y);
      glyph.bottom = std::max(glyph.bottom, y);
    }
  }
  return glyph;
}

// Whether the painter draws the character as the box that names a character no font has: its ink
// takes the box's place, and its frame, where such a box stands.
bool drawnAsBox(char32_t character, const Font& font) {
  if (character < 0x80 || TextMetrics::advance(character, font.pointSize) <= 0) return false;
  using Key = std::tuple<char32_t, long, bool>;
  static std::map<Key, bool> known;
  static std::map<Key, GlyphInk> boxes;
  const Key key{character, std::lround(font.pointSize * 64), font.isBold()};
  if (auto it = known.find(key); it != known.end()) return it->second;
  // Characters no font has, of the same kind of cell and of as many digits.
  const bool wide = TextMetrics::isWide(character);
  const bool beyond = character > 0xFFFF;
  const char32_t missing = beyond ? (wide ? 0x3FFFD : 0x10FFFD) : (wide ? 0x2FE0 : 0x0378);
  const Key boxKey{missing, std::get<1>(key), std::get<2>(key)};
  auto box = boxes.find(boxKey);
  if (box == boxes.end()) box = boxes.emplace(boxKey, glyphInk(missing, font)).first;
  const GlyphInk& reference = box->second;
  bool boxed = false;
  const GlyphInk drawn = glyphInk(character, font);
  if (!reference.empty() && !drawn.empty() && std::abs(drawn.left - reference.left) <= 1 &&
      std::abs(drawn.right - reference.right) <= 1 && std::abs(drawn.top - reference.top) <= 1 &&
      std::abs(drawn.bottom - reference.bottom) <= 1) {
    std::size_t frame = 0;
    std::size_t covered = 0;
    for (int y = reference.top; y <= reference.bottom; ++y) {
      for (int x = reference.left; x <= reference.right; ++x) {
        const bool edge = x <= reference.left + 1 || x >= reference.right - 1 || y <= reference.top + 1 || y >= reference.bottom - 1;
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(reference.width) + static_cast<std::size_t>(x);
        if (!edge || !reference.ink[at]) continue;
        ++frame;
        covered += drawn.ink[at] ? 1 : 0;
      }
    }
    boxed = frame > 0 && static_cast<double>(covered) >= 0.9 * static_cast<double>(frame);
  }
  known.emplace(key, boxed);
  return boxed;
}

std::string codePointText(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

bool ShownInk::inkless() const {
  if (picture) return drawnPixels == 0 && hiddenPixels == 0;
  return drawnPixels > 0 && static_cast<double>(ownPixels) < std::max(3.0, 0.1 * static_cast<double>(drawnPixels));
}

std::string ShownInk::describe() const {
  std::string text;
  if (picture) {
    const Rect b = view ? view->bounds() : Rect{};
    text = "draws nothing over its " + std::to_string(std::lround(b.width())) + " × " +
           std::to_string(std::lround(b.height())) + " points";
  } else {
    text = "shows " + std::to_string(ownPixels) + " of the " + std::to_string(drawnPixels) +
           " pixels its characters cover apart from the ground around them";
  }
  if (!boxed.empty()) {
    text += std::string(text.empty() ? "" : ", and ") + "draws";
    for (const char32_t c : boxed) text += " " + codePointText(c);
    text += " as the box that names a character no font has";
  }
  return text;
}

namespace {

// What one painting of the screen shows of a drawing in a region of it: `cover` holds how much of
// each pixel of the region (device pixels, from (x0, y0), `width` a row) the drawing covers
// (0 to 255); what is drawn after it (numbered above `order`, and not part of it) covers it in
// turn. Fills the ink's counts and what covers it.
struct Region {
  int x0 = 0;
  int y0 = 0;
  int width = 0;
  int height = 0;
};

void measureIn(ShownInk& ink, const Picture& screen, const std::vector<painting::Paint::Shown>& drawn,
               std::optional<std::size_t> order, const std::function<bool(const View&)>& partOfIt, const Region& r,
               const std::vector<int>& cover) {
  const auto index = [&](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(x);
  };
  // At each pixel of the region, the topmost of what is drawn after it there (its index in
  // `drawn`, plus one; 0 for none).
  // Only what fills its area hides it; a translucent colour dims it, marks of another's lie beside
  // or across its characters (which (c) of a check judges).
  std::vector<std::size_t> over(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height), 0);
  std::vector<std::size_t> topOrder(over.size(), 0);
  std::vector<unsigned char> tinted(over.size(), 0);
  for (std::size_t k = 0; order && k < drawn.size(); ++k) {
    const auto& d = drawn[k];
    if (d.order <= *order || d.lays == painting::Paint::Shown::Lays::Marks || (d.view && partOfIt(*d.view))) continue;
    const int left = std::max(0, static_cast<int>(std::ceil(d.device.minX() - 0.5)) - r.x0);
    const int right = std::min(r.width, static_cast<int>(std::ceil(d.device.maxX() - 0.5)) - r.x0);
    const int top = std::max(0, static_cast<int>(std::ceil(d.device.minY() - 0.5)) - r.y0);
    const int bottom = std::min(r.height, static_cast<int>(std::ceil(d.device.maxY() - 0.5)) - r.y0);
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const std::size_t at = index(x, y);
        if (d.lays == painting::Paint::Shown::Lays::Tint) {
          tinted[at] = 1;
          continue;
        }
        if (over[at] && topOrder[at] > d.order) continue;
        over[at] = k + 1;
        topOrder[at] = d.order;
      }
    }
  }
  for (std::size_t at = 0; at < cover.size(); ++at)
    if (cover[at] >= (ink.picture ? 1 : 128) && tinted[at]) ++ink.dimmedPixels;
  auto screenAt = [&](int x, int y) -> std::optional<Rgb> {
    const int sx = r.x0 + x;
    const int sy = r.y0 + y;
    if (sx < 0 || sy < 0 || sx >= screen.width() || sy >= screen.height()) return std::nullopt;
    return rgbOf(screen.pixel(sx, sy));
  };
  std::map<std::size_t, std::size_t> hiddenBy;  // pixels under each drawing, by its index in `drawn` plus one
  const int least = ink.picture ? 1 : 128;
  // For a text, the ground: the most common colour around the characters within the region; its
  // own ink is what stands out from it. A picture's every drawn pixel is its own.
  std::optional<Rgb> ground;
  if (!ink.picture) {
    std::vector<std::size_t> bins(4096, 0);
    auto binOf = [](const Rgb& c) {
      return static_cast<std::size_t>((c.c[0] >> 4) << 8 | (c.c[1] >> 4) << 4 | (c.c[2] >> 4));
    };
    for (int y = 0; y < r.height; ++y) {
      for (int x = 0; x < r.width; ++x) {
        if (cover[index(x, y)] > 0 || over[index(x, y)]) continue;
        if (auto at = screenAt(x, y)) ++bins[binOf(*at)];
      }
    }
    const std::size_t common = static_cast<std::size_t>(std::max_element(bins.begin(), bins.end()) - bins.begin());
    ground = Rgb{{static_cast<int>((common >> 8) << 4) + 8, static_cast<int>(((common >> 4) & 0xF) << 4) + 8,
                  static_cast<int>((common & 0xF) << 4) + 8}};
  }
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      if (cover[index(x, y)] < least) continue;
      if (over[index(x, y)]) {
        ++ink.hiddenPixels;
        ++hiddenBy[over[index(x, y)]];
        continue;
      }
      ++ink.drawnPixels;
      if (!ground) {
        ++ink.ownPixels;
      } else if (auto at = screenAt(x, y); at && farthestChannel(*at, *ground) > kOwnInk) {
        ++ink.ownPixels;
      }
    }
  }
  for (const auto& [k, pixels] : hiddenBy) {
    const View* v = drawn[k - 1].view;
    ink.covers.push_back({v ? std::const_pointer_cast<View>(v->weak_from_this().lock()) : nullptr, pixels});
  }
  std::stable_sort(ink.covers.begin(), ink.covers.end(), [](const auto& a, const auto& b) { return a.pixels > b.pixels; });
}

void findBoxes(ShownInk& ink, const std::vector<std::pair<std::string, Font>>& texts) {
  for (const auto& [text, font] : texts) {
    for (std::size_t i = 0; i < text.size();) {
      const char32_t c = platform::text::nextCodePoint(text, i);
      if (ink.boxed.find(c) == std::u32string::npos && drawnAsBox(c, font)) ink.boxed.push_back(c);
    }
  }
}

// A text the platform draws of its own, drawn again alone onto a picture of the region.
Picture drawnAlone(const painting::Paint::OwnText& own, const Region& r, double scale) {
  Picture picture(std::max(1, r.width), std::max(1, r.height));
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.data()), CAIRO_FORMAT_ARGB32,
                                          picture.width(), picture.height(), picture.width() * 4);
  cairo_t* cr = cairo_create(surface);
  {
    painting::Painter painter(cr, scale);
    painter.setPlacement(own.placement, r.x0, r.y0);
    own.draw(painter);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return picture;
}

}  // namespace

std::vector<ShownInk> measureShownInk(const std::vector<std::shared_ptr<View>>& views, double scale) {
  std::vector<ShownInk> shown;
  if (scale <= 0) scale = 1;
  std::vector<painting::Paint::Shown> drawn;
  std::vector<painting::Paint::OwnText> ownTexts;
  const Picture screen = painting::paintScreenShowing(scale, drawn, &ownTexts);
  for (const auto& view : views) {
    if (!view || !view->isVisibleOnScreen()) continue;
    auto* image = dynamic_cast<ImageView*>(view.get());
    const bool picture = image && image->image() && image->bounds().width() > 0 && image->bounds().height() > 0;
    if (!picture && !drawsTextOfItsOwn(*view)) continue;
    const auto onScreen = onScreenRect(*view);
    if (!onScreen || onScreen->width() <= 0 || onScreen->height() <= 0) continue;
    const Rect region = onWholePixels(*onScreen, scale);
    const Picture with = ownDrawing(*view, region, scale, false);
    const Picture without = picture ? Picture() : ownDrawing(*view, region, scale, true);
    const Region r{static_cast<int>(std::lround(region.minX() * scale)), static_cast<int>(std::lround(region.minY() * scale)),
                   with.width(), with.height()};
    // Where its own drawing falls: for a text, where it differs from the drawing without it.
    std::vector<int> cover(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height), 0);
    for (int y = 0; y < r.height; ++y) {
      for (int x = 0; x < r.width; ++x) {
        const std::uint32_t p = with.pixel(x, y);
        int amount = alphaOf(p);
        if (!picture) {
          const std::uint32_t q = without.pixel(x, y);
          amount = std::max(std::abs(alphaOf(p) - alphaOf(q)), farthestChannel(rgbOf(p), rgbOf(q)));
        }
        cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(x)] = amount;
      }
    }
    ShownInk ink;
    ink.view = view;
    ink.picture = picture;
    // What is drawn over it (a bar, a panel, a later view): the screen shows that there, not it.
    const auto own = std::find_if(drawn.begin(), drawn.end(), [&](const auto& d) { return d.view == view.get(); });
    std::optional<std::size_t> order;
    if (own != drawn.end()) order = own->order;
    measureIn(ink, screen, drawn, order, [&](const View& v) { return partOfItsDrawing(v, *view); }, r, cover);
    if (!picture && ink.drawnPixels > 0) findBoxes(ink, textsOf(*view));
    shown.push_back(std::move(ink));
  }
  for (const auto& own : ownTexts) {
    const int x0 = std::max(0, static_cast<int>(std::floor(own.device.minX())));
    const int y0 = std::max(0, static_cast<int>(std::floor(own.device.minY())));
    const int x1 = std::min(screen.width(), static_cast<int>(std::ceil(own.device.maxX())));
    const int y1 = std::min(screen.height(), static_cast<int>(std::ceil(own.device.maxY())));
    if (x1 <= x0 || y1 <= y0) continue;
    const Region r{x0, y0, x1 - x0, y1 - y0};
    const Picture alone = drawnAlone(own, r, scale);
    std::vector<int> cover(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height), 0);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x)
        cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(x)] = alphaOf(alone.pixel(x, y));
    ShownInk ink;
    if (own.owner) ink.view = std::const_pointer_cast<View>(own.owner->weak_from_this().lock());
    ink.what = own.what;
    ink.text = own.text;
    measureIn(ink, screen, drawn, own.order, [](const View&) { return false; }, r, cover);
    if (ink.drawnPixels > 0) findBoxes(ink, {{own.text, own.font}});
    if (ink.drawnPixels > 0 || ink.hiddenPixels > 0) shown.push_back(std::move(ink));
  }
  return shown;
}

std::optional<double> barTitleContrast(NavigationBar& bar, double scale) {
  const auto item = bar.topItem();
  if (!item || item->titleView() || item->title().empty() || !bar.isVisibleOnScreen()) return std::nullopt;
  const Font font = bar.titleFont().value_or(Font::boldSystemFontOfSize(17));
  const Rect onWindow = bar.convertRect(bar.bounds(), nullptr);
  const double width = std::min(onWindow.width(), painting::Painter::textWidth(item->title(), font));
  const Rect region = onWholePixels({onWindow.midX() - width / 2, onWindow.minY(), width, onWindow.height()}, scale);
  if (region.width() <= 0 || region.height() <= 0) return std::nullopt;
  // The title's characters cover a small part of the band across the bar they lie in: the most
  // common colour there is the bar's.
  const Picture band = painting::paintRegion(region, scale, nullptr, std::nullopt);
  const std::size_t count = static_cast<std::size_t>(band.width()) * static_cast<std::size_t>(band.height());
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

std::string TextFit::describe() const {
  char text[160];
  std::snprintf(text, sizeof text, "needs %zu line%s of %g points, shows %zu in %g points", linesNeeded,
                linesNeeded == 1 ? "" : "s", std::round(neededWidth * 10) / 10, linesShown, std::round(boxWidth * 10) / 10);
  return text;
}

namespace {

// A label's text as the painter lays it out and draws it: its characters (and an attributed
// label's pictures and views), the box and how its lines break, stand and end.
struct LaidText {
  painting::StyledText text;
  Rect bounds;
  int numberOfLines = 1;
  LineBreakMode mode = LineBreakMode::TruncatingTail;
  double lineSpacing = 0;
  TextAlignment alignment = TextAlignment::Left;
  bool shrinks = false;  // a one-line label that shrinks its font to fit its width
  bool fromTop = false;  // its lines stand from its top, not in its middle
};

LaidText laidOut(const Label& label) {
  LaidText laid;
  laid.text = painting::StyledText::attributed(label.attributedText(), label.font(), label.textColor());
  laid.bounds = label.bounds();
  laid.numberOfLines = label.numberOfLines();
  laid.mode = label.lineBreakMode();
  laid.alignment = label.textAlignment();
  laid.shrinks = label.adjustsFontSizeToFitWidth() && label.numberOfLines() == 1;
  return laid;
}

LaidText laidOut(const AttributedLabel& label) {
  LaidText laid;
  laid.text.items = label.layoutItems(label.runs().size());
  laid.text.baseFont = label.font();
  laid.bounds = label.bounds();
  laid.numberOfLines = label.numberOfLines();
  laid.mode = label.lineBreakMode();
  laid.lineSpacing = label.lineSpacing();
  laid.alignment = label.textAlignment();
  laid.fromTop = true;
  return laid;
}

// Whether the painter ends a cut line in an ellipsis.
bool endsInEllipsis(LineBreakMode mode) {
  return mode == LineBreakMode::TruncatingHead || mode == LineBreakMode::TruncatingTail ||
         mode == LineBreakMode::TruncatingMiddle;
}

painting::TextBox boxOf(const LaidText& laid) {
  painting::TextBox box;
  box.rect = {0, 0, laid.bounds.width(), laid.bounds.height()};
  box.mode = laid.mode;
  box.numberOfLines = laid.numberOfLines;
  box.lineSpacing = laid.lineSpacing;
  return box;
}

TextFit textFit(const LaidText& laid, double screenWidth) {
  TextFit fit;
  if (laid.text.empty()) return fit;
  const painting::TextBox box = boxOf(laid);
  fit.boxWidth = box.rect.width();
  const TextLayout layout = painting::Painter::boxLayout(laid.text, box);
  fit.linesNeeded = layout.lineCount;
  for (const auto& line : layout.lines) fit.neededWidth = std::max(fit.neededWidth, line.width);
  if (box.rect.width() <= 0) {
    fit.cutShort = true;  // the painter draws none of it
  } else {
    fit.linesShown = painting::Painter::shownLines(layout, box);
    fit.cutShort = fit.linesShown < layout.lineCount;
    for (std::size_t i = 0; i < fit.linesShown; ++i) {
      // A shrinking label gives way down to a fifth of its font's size.
      const double room = laid.shrinks ? box.rect.width() * 5 : box.rect.width();
      if (layout.lines[i].width > room + 1e-6) fit.cutShort = true;
    }
    fit.marked = fit.cutShort && endsInEllipsis(laid.mode);
  }
  painting::TextBox screen = box;
  screen.rect = {0, 0, screenWidth, 1e9};
  const TextLayout wide = painting::Painter::boxLayout(laid.text, screen);
  fit.fitsScreenWidth = !wide.truncated() && (wide.lines.empty() || wide.lines.front().width <= screenWidth + 1e-6 ||
                                              box.numberOfLines != 1);
  return fit;
}

}  // namespace

TextFit textFitOf(const Label& label, double screenWidth) { return textFit(laidOut(label), screenWidth); }

TextFit textFitOf(const AttributedLabel& label, double screenWidth) { return textFit(laidOut(label), screenWidth); }

namespace {

// Whether the view draws over what lies beneath it where it lies: a background of some weight,
// or what its kind shows (a text, a picture, a control). A frame's border alone leaves what lies
// inside it readable.
bool drawsOverLines(View& view) {
  if (view.isHidden() || view.alpha() < 0.01) return false;
  if (view.backgroundColor() && view.backgroundColor()->alpha * view.alpha() >= 0.5) return true;
  if (!painting::showsSomething(view)) return false;
  const bool onlyFramed = view.borderWidth() > 0 && !(view.backgroundColor() && view.backgroundColor()->alpha > 0) &&
                          view.drawing().ops().empty() && typeid(view) == typeid(View);
  return !onlyFramed;
}

// The first view (of `view` and what it holds, drawn in that order) that draws over the part of
// the window `line` stands for: across half the line's height and more than a sliver of its width.
std::shared_ptr<View> viewDrawnOverLine(View& view, const Rect& line, double sliver) {
  if (view.isHidden() || view.alpha() < 0.01) return nullptr;
  if (drawsOverLines(view)) {
    const auto over = view.convertRect(view.bounds(), nullptr).intersection(line);
    if (over && over->height() >= line.height() / 2 && over->width() > sliver) return view.shared_from_this();
  }
  for (const auto& child : view.subviews()) {
    if (auto found = viewDrawnOverLine(*child, line, sliver)) return found;
  }
  return nullptr;
}

std::string coveringViewName(const View& view) { return view.name().empty() ? view.className() : view.name(); }

}  // namespace

std::string TextLines::describe() const {
  char text[200];
  std::snprintf(text, sizeof text, "needs %zu line%s at %g points, shows %zu (its frame holds %zu, its limit ", needed,
                needed == 1 ? "" : "s", std::round(boxWidth * 10) / 10, shown, room);
  std::string out = text;
  out += allowed == 0 ? std::string("any number") : std::to_string(allowed);
  out += ")";
  if (coveredBy) out += ", " + std::to_string(drawn - shown) + " of the lines drawn under " + coveringViewName(*coveredBy);
  return out;
}

namespace {

TextLines textLines(const View& label, const LaidText& laid) {
  TextLines lines;
  const auto& text = laid.text;
  if (text.empty()) return lines;
  const Rect r = laid.bounds;
  lines.boxWidth = r.width();
  lines.allowed = static_cast<std::size_t>(std::max(0, laid.numberOfLines));
  const auto wrap = laid.mode == LineBreakMode::CharWrapping ? LineBreakMode::CharWrapping : LineBreakMode::WordWrapping;
  // A shrinking one-line label gives way down to a fifth of its font's size.
  const double width = laid.shrinks ? r.width() * 5 : r.width();
  const TextLayout whole = TextMetrics::layoutItems(text.items, std::max(width, 1e-3), 0, wrap, laid.lineSpacing,
                                                    TextMetrics::lineHeight(text.baseFont));
  lines.needed = whole.lineCount;
  // The lines of the whole text that the frame's height holds.
  painting::TextBox tall;
  tall.rect = {0, 0, width, r.height()};
  tall.numberOfLines = 0;
  tall.lineSpacing = laid.lineSpacing;
  lines.room = painting::Painter::shownLines(whole, tall);
  if (r.width() <= 0) return lines;  // the painter draws none of it
  const painting::TextBox box = boxOf(laid);
  const TextLayout drawn = painting::Painter::boxLayout(text, box);
  lines.drawn = painting::Painter::shownLines(drawn, box);
  // A one-line label draws its one line of the text whole only when it fits.
  if (laid.numberOfLines == 1 && lines.needed > 1) lines.drawn = 1;
  if (laid.numberOfLines != 1) lines.drawn = std::min(lines.drawn, lines.needed);
  lines.shown = lines.drawn;
  lines.marked = lines.drawn > 0 && lines.drawn < lines.needed && endsInEllipsis(laid.mode);

  // The lines as drawn, in the middle of the box (or from its top), and what the later siblings
  // draw over them.
  auto super = label.superview();
  if (!super) return lines;
  double height = 0;
  for (std::size_t i = 0; i < lines.drawn && i < drawn.lines.size(); ++i)
    height += (i ? laid.lineSpacing : 0) + drawn.lines[i].height;
  double top = laid.fromTop ? 0 : (r.height() - height) / 2;
  const auto align = laid.alignment;
  std::size_t hidden = 0;
  for (std::size_t i = 0; i < lines.drawn && i < drawn.lines.size(); ++i) {
    const TextLine& line = drawn.lines[i];
    const double w = std::min(line.width, r.width());
    const double x = align == TextAlignment::Right ? r.width() - w : align == TextAlignment::Center ? (r.width() - w) / 2 : 0;
    // The line's characters: the spaces it begins with (room a view over them may take) left out.
    double lead = 0;
    for (std::size_t k = line.firstItem; k < line.endItem && text.items[k].space; ++k) lead += text.items[k].width;
    if (i > 0) top += laid.lineSpacing;
    top += line.height;
    if (lead >= w) continue;
    const Rect onWindow = label.convertRect(Rect{x + lead, top - line.height, w - lead, line.height}, nullptr);
    bool after = false;
    for (const auto& sibling : super->subviews()) {
      if (sibling.get() == &label) {
        after = true;
        continue;
      }
      if (!after) continue;
      if (auto over = viewDrawnOverLine(*sibling, onWindow, text.baseFont.pointSize / 2)) {
        if (!lines.coveredBy) lines.coveredBy = over;
        ++hidden;
        break;
      }
    }
  }
  lines.shown = lines.drawn - hidden;
  return lines;
}

}  // namespace

TextLines textLinesOf(const Label& label) { return textLines(label, laidOut(label)); }

TextLines textLinesOf(const AttributedLabel& label) { return textLines(label, laidOut(label)); }

TextLines textLinesOf(const TextView& view) {
  TextLines lines;
  if (view.text().empty()) return lines;
  const Rect b = view.bounds();
  const double width = b.width() - 2 * TextView::kLinePadding;
  lines.boxWidth = width;
  const TextLayout whole = TextMetrics::layout(view.text(), view.font(), std::max(width, 1e-3), 0);
  lines.needed = whole.lineCount;
  // The content's foot as far down as scrolling brings it: the content size with its insets, or
  // the view's own height.
  const double foot = view.isScrollEnabled() ? view.maximumContentOffset().y + b.height() : b.maxY();
  const double lineHeight = TextMetrics::lineHeight(view.font());
  lines.room = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(b.height() / lineHeight + 1e-6)));
  double bottom = TextView::kTextInset;
  for (const auto& line : whole.lines) {
    bottom += line.height;
    if (lines.drawn > 0 && bottom > foot + 1e-6) break;
    ++lines.drawn;
  }
  lines.shown = lines.drawn;
  return lines;
}

}  // namespace ui

#include "platform/render/TextInk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Text.h"
#include "platform/render/DrawingLibraries.h"
#include "platform/render/Painter.h"
#include "platform/render/Picture.h"
#include "platform/render/TextInkInternal.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"

namespace ui {

using namespace text_ink;

namespace {

// A text's characters that differ from the ground around them by more than this show (white on
// the light grey of a disabled button does; black on black does not).
constexpr int kOwnInk = 24;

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
// Drawn where the painting of the screen placed it, when given (a view on a bar), else where its
// frames put it on the window.
Picture ownDrawing(View& view, const Rect& region, double scale, bool withoutText,
                   const std::optional<painting::Painter::Placement>& placed = std::nullopt) {
  Picture picture(std::max(1, static_cast<int>(std::lround(region.width() * scale))),
                  std::max(1, static_cast<int>(std::lround(region.height() * scale))));
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.data()), CAIRO_FORMAT_ARGB32,
                                          picture.width(), picture.height(), picture.width() * 4);
  cairo_t* cr = cairo_create(surface);
  if (!placed) {
    cairo_scale(cr, scale, scale);
    const Rect at = view.convertRect(view.bounds(), nullptr);
    cairo_translate(cr, at.minX() - region.minX(), at.minY() - region.minY());
  }
  {
    painting::Painter painter(cr, scale);
    if (placed) {
      painter.setPlacement(*placed, std::lround(region.minX() * scale), std::lround(region.minY() * scale));
    }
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
  // Three pixels at least, against stray specks, but never more than show: a text cut at a list's
  // edge may show only the tops of its characters.
  const double drawn = static_cast<double>(drawnPixels);
  return drawnPixels > 0 && static_cast<double>(ownPixels) < std::max(std::min(3.0, drawn), 0.1 * drawn);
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
      if (!screenAt(x, y)) {
        ++ink.offScreenPixels;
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
    ink.covers.push_back({v ? std::const_pointer_cast<View>(v->weak_from_this().lock()) : nullptr, pixels, drawn[k - 1].keyboard});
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
  painting::Paint::Places places;
  const Picture screen = painting::paintScreenShowing(scale, drawn, &ownTexts, &places);
  for (const auto& view : views) {
    if (!view || !view->isVisibleOnScreen()) continue;
    auto* image = dynamic_cast<ImageView*>(view.get());
    const bool picture = image && image->image() && image->bounds().width() > 0 && image->bounds().height() > 0;
    if (!picture && !drawsTextOfItsOwn(*view)) continue;
    // A view on a bar is measured where the bar placed it, whole: what runs past the screen's edge
    // counts apart.
    const painting::Paint::Placed* onBar = nullptr;
    for (const auto& p : places.views)
      if (p.view == view && p.bar) onBar = &p;
    Rect region;
    if (onBar) {
      const Rect& d = onBar->device;
      region = onWholePixels({d.minX() / scale, d.minY() / scale, d.width() / scale, d.height() / scale}, scale);
    } else {
      const auto onScreen = onScreenRect(*view);
      if (!onScreen || onScreen->width() <= 0 || onScreen->height() <= 0) continue;
      region = onWholePixels(*onScreen, scale);
    }
    if (region.width() <= 0 || region.height() <= 0) continue;
    std::optional<painting::Painter::Placement> placement;
    if (onBar) placement = onBar->placement;
    const Picture with = ownDrawing(*view, region, scale, false, placement);
    const Picture without = picture ? Picture() : ownDrawing(*view, region, scale, true, placement);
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

}  // namespace ui

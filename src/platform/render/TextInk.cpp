#include "platform/render/TextInk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <typeinfo>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/Picture.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OnScreen.h"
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

// Whether the view draws a text of its own, as measureTextInk measures it.
bool drawsTextOfItsOwn(View& view) {
  if (auto* label = dynamic_cast<Label*>(&view)) return !label->text().empty();
  if (auto* button = dynamic_cast<Button*>(&view)) return !button->currentTitle().empty();
  if (auto* attributed = dynamic_cast<AttributedLabel*>(&view)) return !attributed->text().empty();
  if (auto* textView = dynamic_cast<TextView*>(&view)) return !textView->text().empty();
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

TextFit textFitOf(const Label& label, double screenWidth) {
  TextFit fit;
  const auto text = painting::StyledText::attributed(label.attributedText(), label.font(), label.textColor());
  if (text.empty()) return fit;
  painting::TextBox box;
  box.rect = {0, 0, label.bounds().width(), label.bounds().height()};
  box.mode = label.lineBreakMode();
  box.numberOfLines = label.numberOfLines();
  fit.boxWidth = box.rect.width();
  const TextLayout layout = painting::Painter::boxLayout(text, box);
  fit.linesNeeded = layout.lineCount;
  for (const auto& line : layout.lines) fit.neededWidth = std::max(fit.neededWidth, line.width);
  const bool shrinks = label.adjustsFontSizeToFitWidth() && label.numberOfLines() == 1;
  if (box.rect.width() <= 0) {
    fit.cutShort = true;  // the painter draws none of it
  } else {
    fit.linesShown = painting::Painter::shownLines(layout, box);
    fit.cutShort = fit.linesShown < layout.lineCount;
    for (std::size_t i = 0; i < fit.linesShown; ++i) {
      // A shrinking label gives way down to a fifth of its font's size.
      const double room = shrinks ? box.rect.width() * 5 : box.rect.width();
      if (layout.lines[i].width > room + 1e-6) fit.cutShort = true;
    }
  }
  painting::TextBox screen = box;
  screen.rect = {0, 0, screenWidth, 1e9};
  const TextLayout wide = painting::Painter::boxLayout(text, screen);
  fit.fitsScreenWidth = !wide.truncated() && (wide.lines.empty() || wide.lines.front().width <= screenWidth + 1e-6 ||
                                              box.numberOfLines != 1);
  return fit;
}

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

TextLines textLinesOf(const Label& label) {
  TextLines lines;
  const auto text = painting::StyledText::attributed(label.attributedText(), label.font(), label.textColor());
  if (text.empty()) return lines;
  const Rect r = label.bounds();
  lines.boxWidth = r.width();
  lines.allowed = static_cast<std::size_t>(std::max(0, label.numberOfLines()));
  const auto wrap = label.lineBreakMode() == LineBreakMode::CharWrapping ? LineBreakMode::CharWrapping
                                                                           : LineBreakMode::WordWrapping;
  // A shrinking one-line label gives way down to a fifth of its font's size.
  const bool shrinks = label.adjustsFontSizeToFitWidth() && label.numberOfLines() == 1;
  const double width = shrinks ? r.width() * 5 : r.width();
  const TextLayout whole =
      TextMetrics::layoutItems(text.items, std::max(width, 1e-3), 0, wrap, 0, TextMetrics::lineHeight(label.font()));
  lines.needed = whole.lineCount;
  // The lines of the whole text that the frame's height holds.
  painting::TextBox tall;
  tall.rect = {0, 0, width, r.height()};
  tall.numberOfLines = 0;
  lines.room = painting::Painter::shownLines(whole, tall);
  if (r.width() <= 0) return lines;  // the painter draws none of it
  painting::TextBox box;
  box.rect = {0, 0, r.width(), r.height()};
  box.mode = label.lineBreakMode();
  box.numberOfLines = label.numberOfLines();
  const TextLayout drawn = painting::Painter::boxLayout(text, box);
  lines.drawn = painting::Painter::shownLines(drawn, box);
  // A one-line label draws its one line of the text whole only when it fits.
  if (label.numberOfLines() == 1 && lines.needed > 1) lines.drawn = 1;
  if (label.numberOfLines() != 1) lines.drawn = std::min(lines.drawn, lines.needed);
  lines.shown = lines.drawn;

  // The lines as drawn, in the middle of the box, and what the later siblings draw over them.
  auto super = label.superview();
  if (!super) return lines;
  double height = 0;
  for (std::size_t i = 0; i < lines.drawn && i < drawn.lines.size(); ++i) height += drawn.lines[i].height;
  double top = (r.height() - height) / 2;
  const auto align = label.textAlignment();
  std::size_t hidden = 0;
  for (std::size_t i = 0; i < lines.drawn && i < drawn.lines.size(); ++i) {
    const TextLine& line = drawn.lines[i];
    const double w = std::min(line.width, r.width());
    const double x = align == TextAlignment::Right ? r.width() - w : align == TextAlignment::Center ? (r.width() - w) / 2 : 0;
    // The line's characters: the spaces it begins with (room a view over them may take) left out.
    double lead = 0;
    for (std::size_t k = line.firstItem; k < line.endItem && text.items[k].space; ++k) lead += text.items[k].width;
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
      if (auto over = viewDrawnOverLine(*sibling, onWindow, label.font().pointSize / 2)) {
        if (!lines.coveredBy) lines.coveredBy = over;
        ++hidden;
        break;
      }
    }
  }
  lines.shown = lines.drawn - hidden;
  return lines;
}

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

#include "platform/render/TextInk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"

namespace ui {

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
  // A label of several lines that shrinks is measured as it is drawn, shrunk; one of one line is
  // measured at its font, the shrinking allowed for below.
  laid.text = label.numberOfLines() == 1
                  ? painting::StyledText::attributed(label.attributedText(), label.font(), label.textColor())
                  : painting::labelText(label, label.textColor());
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

// A button that draws no fill, frame or picture behind its title: only its title and its image lie
// over what is beneath it, not the room around them (a login button beside the text it follows).
bool clearButton(View& view) {
  auto* button = dynamic_cast<Button*>(&view);
  return button && !(button->backgroundColor() && button->backgroundColor()->alpha * button->alpha() >= 0.5) &&
         !button->currentBackgroundImage() && button->borderWidth() <= 0 && button->drawing().ops().empty();
}

// The part of its bounds where the view draws: a clear button's title (its image is asked apart).
Rect drawnPlaceOf(View& view) {
  if (!clearButton(view)) return view.bounds();
  auto& button = static_cast<Button&>(view);
  if (button.currentTitle().empty()) return {};
  return painting::buttonPlaces(button).title.rect;
}

// The first view (of `view` and what it holds, drawn in that order) that draws over the part of
// the window `line` stands for: across half the line's height and more than a sliver of its width.
std::shared_ptr<View> viewDrawnOverLine(View& view, const Rect& line, double sliver) {
  if (view.isHidden() || view.alpha() < 0.01) return nullptr;
  if (drawsOverLines(view)) {
    const auto across = [&](const Rect& place) {
      const auto over = view.convertRect(place, nullptr).intersection(line);
      return over && over->height() >= line.height() / 2 && over->width() > sliver;
    };
    if (across(drawnPlaceOf(view)) || (clearButton(view) && across(painting::buttonPlaces(static_cast<Button&>(view)).image)))
      return view.shared_from_this();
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

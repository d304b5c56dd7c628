/*
 * Works out the rectangles of an alert or an action sheet afresh from its texts, buttons, scroll
 * offset and a screen, and answers questions about the result. AlertLayout::of picks placeAlert or
 * placeSheet by the alert's concrete type. Either one measures the texts first, then decides what
 * scrolls, sizes the box, clamps the offset, and only then places texts and buttons at that
 * offset. The remaining methods read the finished layout without changing it, so a layout taken
 * before a scroll or an added button is stale and has to be made again.
 */
#include "platform/ui/AlertLayout.h"

#include <algorithm>
#include <utility>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

constexpr double kAlertStatusBar = 20;  // kept clear at the top of the screen
// Slack for sums of fractional heights, so that a rounding error neither makes a box scroll nor
// makes a part flush with an edge count as cut off.
constexpr double kAlertEpsilon = 1e-6;

constexpr double kAlertWidth = 270;
constexpr double kAlertMargin = 10;
constexpr double kAlertTextInset = 16;
constexpr double kAlertTextTop = 20;
constexpr double kAlertTextGap = 4;  // between the title and the message
constexpr double kAlertTextBottom = 20;
constexpr double kAlertButtonHeight = 44;

constexpr double kSheetMargin = 8;
constexpr double kSheetRow = 57;
constexpr double kSheetTitleInset = 16;
constexpr double kSheetTitleTop = 14;
constexpr double kSheetTitleBottom = 14;

// Measures a text at the given width and leaves its rectangle at the origin, since the box it goes
// into can be sized only once the height is known; the caller moves it. The text is marked as
// scrolling, which placeSheet overrides for a title that stays put.
AlertLayout::Text alertText(const std::string& text, const Font& font, double width) {
  AlertLayout::Text t;
  t.text = text;
  t.font = font;
  if (!text.empty()) t.layout = TextMetrics::layout(text, font, width);
  t.rect = {0, 0, width, t.layout.size.height};
  t.scrolls = true;
  return t;
}

// The room left under the status bar, less the margins.
Rect boundsOn(const Rect& screen, double margin) {
  // On a 320 by 480 screen a margin of 10 gives 300 by 440 points starting at (10, 30). The sizes
  // stop at 0 on a screen smaller than the margins.
  return {screen.minX() + margin, screen.minY() + kAlertStatusBar + margin, std::max(0.0, screen.width() - 2 * margin),
          std::max(0.0, screen.height() - kAlertStatusBar - 2 * margin)};
}

double keptWithin(double offset, double maxOffset) { return std::clamp(offset, 0.0, maxOffset); }

// Fills in an alert's layout. The vertical positions hang on the clamped offset, which itself
// needs contentHeight and scrollArea, so those are set first.
void placeAlert(AlertLayout& l, const AlertView& alert, double offset) {
  const Rect& screen = l.screen;
  l.bounds = boundsOn(screen, kAlertMargin);
  const double width = std::min(kAlertWidth, l.bounds.width());
  const double textWidth = std::max(0.0, width - 2 * kAlertTextInset);
  l.title = alertText(alert.title(), Font::boldSystemFontOfSize(17), textWidth);
  l.message = alertText(alert.message(), Font::systemFontOfSize(13), textWidth);
  const double titleHeight = l.title.rect.height();
  const double messageHeight = l.message.rect.height();

  // Holds button indices in the order they are drawn, which can differ from the order they were
  // added; b.index keeps the alert's own number for a tap to report.
  std::vector<int> order;
  for (int i = 0; i < alert.numberOfButtons(); ++i) {
    if (i != alert.cancelButtonIndex()) order.push_back(i);
  }
  if (alert.cancelButtonIndex() >= 0) {
    // Of two buttons the cancel button comes first and so lands on the left; with any other number
    // it goes last, at the bottom of the column.
    if (alert.numberOfButtons() == 2) {
      order.insert(order.begin(), alert.cancelButtonIndex());
    } else {
      order.push_back(alert.cancelButtonIndex());
    }
  }
  const bool sideBySide = order.size() == 2;
  const double buttons = order.empty() ? 0 : (sideBySide ? 1 : static_cast<double>(order.size())) * kAlertButtonHeight;
  const double texts = kAlertTextTop + titleHeight + (messageHeight > 0 ? kAlertTextGap + messageHeight : 0) + kAlertTextBottom;

  const double room = l.bounds.height();
  // Buttons join the scrolling part only when the whole does not fit and they alone exceed half
  // the room. With 440 points of room, five stacked buttons (220) stay put and six (264) scroll if
  // the texts do not fit beside them.
  const bool buttonsScroll = !sideBySide && texts + buttons > room && buttons > room / 2;
  const double fixed = buttonsScroll ? 0 : buttons;
  l.contentHeight = texts + (buttonsScroll ? buttons : 0);
  const double shownHeight = std::min(l.contentHeight, std::max(0.0, room - fixed));
  // The fixed buttons get their height first and the scrolling part takes what is left, so the box
  // is no taller than its content needs.
  const double height = shownHeight + fixed;
  // In the middle of the screen, as far as the status bar and the margins let it.
  const double y = std::clamp(screen.midY() - height / 2, l.bounds.minY(), std::max(l.bounds.minY(), l.bounds.maxY() - height));
  l.box = {screen.midX() - width / 2, y, width, height};
  l.scrollArea = {l.box.minX(), l.box.minY(), width, shownHeight};
  l.offset = keptWithin(offset, l.maxOffset());

  // Scrolling down moves this above the scroll area, so the rectangles built from it may start
  // outside the box.
  const double top = l.scrollArea.minY() - l.offset;  // where the content that scrolls begins
  l.title.rect = {l.box.minX() + kAlertTextInset, top + kAlertTextTop, textWidth, titleHeight};
  l.message.rect = {l.box.minX() + kAlertTextInset, top + kAlertTextTop + titleHeight + kAlertTextGap, textWidth,
                    messageHeight};
  for (std::size_t k = 0; k < order.size(); ++k) {
    AlertLayout::Button b;
    b.index = order[k];
    const double row = kAlertButtonHeight * static_cast<double>(k);
    if (sideBySide) {
      b.rect = {l.box.minX() + width / 2 * static_cast<double>(k), l.scrollArea.maxY(), width / 2, kAlertButtonHeight};
    } else if (buttonsScroll) {
      // Stacked buttons that scroll follow the texts inside the content; those that stay put hang
      // from the foot of the scroll area and ignore the offset.
      b.rect = {l.box.minX(), top + texts + row, width, kAlertButtonHeight};
    } else {
      b.rect = {l.box.minX(), l.scrollArea.maxY() + row, width, kAlertButtonHeight};
    }
    b.font = b.index == alert.cancelButtonIndex() ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(17);
    b.scrolls = buttonsScroll;
    b.lineAbove = true;
    b.lineLeft = sideBySide && k == 1;
    l.buttons.push_back(b);
  }
}

// Fills in a sheet's layout from the foot of the screen upwards: the cancel panel first, then the
// box of title and choices over it.
void placeSheet(AlertLayout& l, const ActionSheet& sheet, double offset) {
  l.kind = AlertLayout::Kind::Sheet;
  l.bounds = boundsOn(l.screen, kSheetMargin);
  const double width = l.bounds.width();
  l.title = alertText(sheet.title(), Font::boldSystemFontOfSize(13), std::max(0.0, width - 2 * kSheetTitleInset));
  const double titleHeight = l.title.rect.height();
  const double titleArea = sheet.title().empty() ? 0 : kSheetTitleTop + titleHeight + kSheetTitleBottom;

  std::vector<int> choices;
  for (int i = 0; i < sheet.numberOfButtons(); ++i) {
    if (i != sheet.cancelButtonIndex()) choices.push_back(i);
  }
  double bottom = l.bounds.maxY();
  if (sheet.cancelButtonIndex() >= 0) {
    l.cancelBox = {l.bounds.minX(), bottom - kSheetRow, width, kSheetRow};
    // On a 480 point high screen the bounds end at 472, the cancel panel starts at 415 and the box
    // must end at 407, which leaves 379 points of room. Seven choices without a title need 399, so
    // they scroll by up to 20.
    bottom = l.cancelBox.minY() - kSheetMargin;
  }
  const double choicesHeight = kSheetRow * static_cast<double>(choices.size());
  const double room = std::max(0.0, bottom - l.bounds.minY());
  // The title stays put unless the whole does not fit and the title area alone takes more than
  // half the room; then it scrolls ahead of the choices.
  const bool titleScrolls = titleArea + choicesHeight > room && titleArea > room / 2;
  const double fixed = titleScrolls ? 0 : titleArea;
  l.contentHeight = choicesHeight + (titleScrolls ? titleArea : 0);
  const double shownHeight = std::min(l.contentHeight, std::max(0.0, room - fixed));
  const double height = fixed + shownHeight;
  l.box = {l.bounds.minX(), bottom - height, width, height};
  l.scrollArea = {l.box.minX(), l.box.minY() + fixed, width, shownHeight};
  l.offset = keptWithin(offset, l.maxOffset());

  const double top = l.scrollArea.minY() - l.offset;
  l.title.rect = {l.box.minX() + kSheetTitleInset, (titleScrolls ? top : l.box.minY()) + kSheetTitleTop, l.title.rect.width(),
                  titleHeight};
  l.title.scrolls = titleScrolls;
  const double choicesTop = titleScrolls ? top + titleArea : top;
  for (std::size_t k = 0; k < choices.size(); ++k) {
    AlertLayout::Button b;
    b.index = choices[k];
    b.rect = {l.box.minX(), choicesTop + kSheetRow * static_cast<double>(k), width, kSheetRow};
    b.font = Font::systemFontOfSize(20);
    b.scrolls = true;
    // The first choice gets a line only when a title area lies above it to be parted from.
    b.lineAbove = k > 0 || titleArea > 0;
    l.buttons.push_back(b);
  }
  // The cancel button keeps scrolls false, so buttonAt does not clip it to the scroll area and
  // shown does not count it among the choices.
  if (sheet.cancelButtonIndex() >= 0) {
    AlertLayout::Button b;
    b.index = sheet.cancelButtonIndex();
    b.rect = l.cancelBox;
    b.font = Font::boldSystemFontOfSize(20);
    l.buttons.push_back(b);
  }
}

bool holds(const Rect& outer, const Rect& inner) {
  return inner.minX() >= outer.minX() - kAlertEpsilon && inner.maxX() <= outer.maxX() + kAlertEpsilon &&
         inner.minY() >= outer.minY() - kAlertEpsilon && inner.maxY() <= outer.maxY() + kAlertEpsilon;
}

}  // namespace

// An alert that is neither an AlertView nor an ActionSheet yields a layout with just its screen
// set: no buttons, and nothing to scroll.
AlertLayout AlertLayout::of(const AlertBase& alert, const Rect& screen) {
  AlertLayout l;
  l.screen = screen;
  if (auto* view = dynamic_cast<const AlertView*>(&alert)) placeAlert(l, *view, alert.scrollOffset());
  if (auto* sheet = dynamic_cast<const ActionSheet*>(&alert)) placeSheet(l, *sheet, alert.scrollOffset());
  return l;
}

AlertLayout AlertLayout::of(const AlertBase& alert) { return of(alert, Screen::mainScreen().bounds()); }

double AlertLayout::maxOffset() const {
  const double over = contentHeight - scrollArea.height();
  return over > kAlertEpsilon ? over : 0;
}

const AlertLayout::Button* AlertLayout::button(int index) const {
  for (const auto& b : buttons) {
    if (b.index == index) return &b;
  }
  return nullptr;
}

bool AlertLayout::showsWhole(const Rect& rect, bool inScrollingPart) const {
  return holds(screen, rect) && (!inScrollingPart || holds(scrollArea, rect));
}

// Moves by the smallest step that brings the rectangle in. At offset 100, a rectangle starting 20
// points above the area gives 80.
double AlertLayout::offsetShowing(const Rect& rect) const {
  double to = offset;
  if (rect.minY() < scrollArea.minY()) {
    to -= scrollArea.minY() - rect.minY();
  } else if (rect.maxY() > scrollArea.maxY()) {
    // A rectangle taller than the area shows from its top.
    to += std::min(rect.maxY() - scrollArea.maxY(), rect.minY() - scrollArea.minY());
  }
  return keptWithin(to, maxOffset());
}

int AlertLayout::buttonAt(Point point) const {
  for (const auto& b : buttons) {
    // A choice scrolled out of sight still has a rectangle, which may lie under the title or the
    // cancel panel; without this test a tap there would reach it.
    if (b.scrolls && !scrollArea.contains(point)) continue;
    if (b.rect.contains(point)) return b.index;
  }
  return -1;
}

// Counts from 1, which leaves 0 in first free to mean that none shows whole.
AlertLayout::Shown AlertLayout::shown() const {
  Shown s;
  // Calls come from top to bottom, so the first part that fits sets first and each later one moves
  // last on.
  const auto note = [&](std::size_t number, double top, double bottom) {
    if (top < scrollArea.minY() - kAlertEpsilon || bottom > scrollArea.maxY() + kAlertEpsilon) return;
    if (s.first == 0) s.first = number;
    s.last = number;
  };
  if (kind == Kind::Sheet) {
    s.of = "choices";
    for (const auto& b : buttons) {
      if (!b.scrolls) continue;
      ++s.count;
      note(s.count, b.rect.minY(), b.rect.maxY());
    }
    return s;
  }
  const Text& text = message.text.empty() ? title : message;
  s.of = message.text.empty() ? "title" : "message";
  s.count = text.layout.lines.size();
  // Lines carry heights but no positions, so each top is the sum of the heights before it,
  // starting from the scrolled rectangle.
  double y = text.rect.minY();
  for (std::size_t i = 0; i < text.layout.lines.size(); ++i) {
    const double height = text.layout.lines[i].height;
    note(i + 1, y, y + height);
    y += height;
  }
  return s;
}

std::string AlertLayout::scrollNote() const {
  if (!scrolls()) return {};
  const Shown s = shown();
  const std::string what = s.of == "choices" ? "choices" : s.of + " lines";
  const std::string count = std::to_string(s.count);
  if (s.first == 0) return "(scrolls: none of the " + count + " " + what + " shows whole)";
  return "(scrolls: " + what + " " + std::to_string(s.first) + "-" + std::to_string(s.last) + " of " + count + ")";
}

}  // namespace ui

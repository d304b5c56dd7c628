// The screens' check of what the platform draws of its own: the navigation bar's title, the tab
// bar's titles, a toast's lines, every alert and action sheet, and each wheel's chosen row.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "PlatformTexts.h"
#include "ScreenFitRulesInternal.h"
#include "platform/drive/Renderer.h"
#include "platform/drive/ScreenFit.h"
#include "platform/render/TextInk.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextMetrics.h"

namespace vorn::test::fit {

// Measures what the platform lays out itself and adds each breach to misfits_ as a rule letter,
// the name of the thing and what is wrong with it. Widths of platform texts and alert buttons go
// through judgeOneLine, and positions are held against whole_, the screen. Alerts have to be moved
// to be judged: judgeAlerts lets its helpers scroll them, each reading the new position through
// placeOf, and puts the offset back at the end. Wheels are judged by their chosen rows, and a row
// given as a view is handed on to judgeWheelRowView.
void ScreenJudge::judgeBarTitle() {
  if (!screen_.navigation) return;
  auto bar = screen_.navigation->navigationBar();
  const auto contrast = ui::barTitleContrast(*bar);
  // No contrast value means there is nothing to judge, and a contrast of exactly kLeastContrast
  // still passes.
  if (!contrast || *contrast >= kLeastContrast) return;
  const auto item = bar->topItem();
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", *contrast);
  misfits_.push_back({'c', "the navigation bar's title " + ui::quoted(item ? item->title() : std::string()),
                      "is drawn with too little contrast against the bar: contrast " + std::string(text)});
}

// Width and position are judged separately, so one text can bring two complaints, both under rule
// 'f'.
void ScreenJudge::judgePlatformTexts() {
  for (const auto& t : platformTexts(screen_)) {
    if (t.text.empty()) continue;
    const std::string what = t.what + " " + ui::quoted(shortened(t.text));
    judgeOneLine(what, t.text, t.font, t.box.width());
    if (!within(t.box, whole_))
      misfits_.push_back({'f', what, "lies at " + placeText(t.box) + ", outside the screen at " + placeText(whole_)});
  }
}

void ScreenJudge::judgeOneLine(const std::string& what, const std::string& text, const ui::Font& font, double width) {
  const auto line = ui::TextMetrics::layout(text, font, 0);
  if (line.lineCount > 1 || line.size.width > width + 0.5) {
    misfits_.push_back({'f', what, "needs " + pointsText(line.size.width) + " points on " +
                                       std::to_string(line.lineCount) + " line(s), its line is " + pointsText(width) +
                                       " points"});
  }
}

void ScreenJudge::judgeAlerts() {
  for (const auto& shown : ui::AlertStack::shown()) {
    auto& alert = *shown;
    // Judging the texts and buttons scrolls the alert, so the offset is kept here for the end of
    // the loop.
    const double was = alert.scrollOffset();
    const auto* view = dynamic_cast<const ui::AlertView*>(&alert);
    // An alert without a title is named by its message; an action sheet goes by its title even
    // when that is empty.
    const std::string which = (view ? "the alert " : "the action sheet ") +
                              ui::quoted(shortened(view && alert.title().empty() ? view->message() : alert.title()));
    const auto layout = placeOf(alert);
    if (layout.scrolls() && !within(layout.scrollArea, whole_)) {
      misfits_.push_back({'f', which, "scrolls its text in an area at " + placeText(layout.scrollArea) +
                                          ", outside the screen at " + placeText(whole_)});
    }
    judgeAlertText(alert, which + "'s title", &ui::AlertLayout::title);
    judgeAlertText(alert, which + "'s message", &ui::AlertLayout::message);
    // Only the indexes are taken from this layout. Its rectangles go stale once something scrolls,
    // so judgeAlertButton asks for a placement of its own.
    for (const auto& b : layout.buttons) judgeAlertButton(alert, which, b.index);
    // scrollBy takes a distance, not a position: from 120 back to 0 it is given -120.
    alert.scrollBy(was - alert.scrollOffset());
  }
}

// The judging of alerts takes its positions from here, so a test that sets placing_ moves title,
// message, buttons and scroll area together.
ui::AlertLayout ScreenJudge::placeOf(const ui::AlertBase& alert) const { return placing_ ? placing_(alert) : ui::AlertLayout::of(alert); }

// A part that scrolls must lie inside the scroll area as well as on the screen, since the area
// cuts off what lies beyond it.
bool ScreenJudge::alertShowsWhole(const ui::AlertLayout& layout, const ui::Rect& rect, bool scrolls) const {
  return within(rect, whole_) && (!scrolls || within(rect, layout.scrollArea));
}

// The member pointer picks the title or the message, so both go through the same steps. A text
// that stands still must lie on the screen as a whole. One that scrolls may be taller than its
// area, so its first and last lines are each scrolled to and judged instead.
void ScreenJudge::judgeAlertText(ui::AlertBase& alert, const std::string& what, ui::AlertLayout::Text ui::AlertLayout::*part) {
  const auto now = placeOf(alert);
  const auto& text = now.*part;
  if (text.text.empty()) return;
  const std::string named = what + " " + ui::quoted(shortened(text.text));
  if (!text.scrolls) {
    if (!alertShowsWhole(now, text.rect, false))
      misfits_.push_back({'f', named, "lies at " + placeText(text.rect) + ", outside the screen at " + placeText(whole_)});
    return;
  }
  const std::size_t count = text.layout.lines.size();
  // A line's top is the text's top plus the heights of the lines before it: with the text at 100
  // and lines of 20, the third line (index 2) starts at 140.
  const auto lineRect = [&](const ui::AlertLayout::Text& placed, std::size_t line) {
    double top = placed.rect.minY();
    for (std::size_t i = 0; i < line; ++i) top += placed.layout.lines[i].height;
    return ui::Rect{placed.rect.minX(), top, placed.rect.width(), placed.layout.lines[line].height};
  };
  // No line gives no ends, a single line gives one, so it isn't judged twice, and more lines give
  // the first and the last.
  std::vector<std::size_t> ends;
  if (count > 0) ends.push_back(0);
  if (count > 1) ends.push_back(count - 1);
  for (const std::size_t line : ends) {
    const auto before = placeOf(alert);
    // offsetShowing names the offset wanted, and the difference from the present one is what
    // scrollBy needs.
    alert.scrollBy(before.offsetShowing(lineRect(before.*part, line)) - before.offset);
    // The alert is placed again because it may not have scrolled as far as asked; the line is
    // judged where it really came to lie.
    const auto at = placeOf(alert);
    const ui::Rect rect = lineRect(at.*part, line);
    if (alertShowsWhole(at, rect, true)) continue;
    misfits_.push_back({'f', named, "line " + std::to_string(line + 1) + " of " + std::to_string(count) +
                                        ", scrolled as near as it goes, lies at " + placeText(rect) + ", outside " +
                                        (within(rect, whole_) ? "the area it scrolls through at " + placeText(at.scrollArea)
                                                              : "the screen at " + placeText(whole_))});
  }
}

void ScreenJudge::judgeAlertButton(ui::AlertBase& alert, const std::string& which, int index) {
  const std::string title = alert.buttonTitleAtIndex(index);
  const std::string named = which + "'s button " + ui::quoted(title);
  auto layout = placeOf(alert);
  const auto* b = layout.button(index);
  if (!b) return;
  if (b->scrolls) {
    alert.scrollBy(layout.offsetShowing(b->rect) - layout.offset);
    layout = placeOf(alert);
    // b pointed into the layout that was just replaced, so it has to be looked up again.
    b = layout.button(index);
    if (!b) return;
  }
  // The title has the button's width less the inset on both sides.
  judgeOneLine(named, title, b->font, b->rect.width() - 2 * kAlertButtonInset);
  if (!alertShowsWhole(layout, b->rect, b->scrolls)) {
    misfits_.push_back({'f', named, "lies at " + placeText(b->rect) + ", outside " +
                                        (b->scrolls && within(b->rect, whole_)
                                             ? "the area it scrolls through at " + placeText(layout.scrollArea) +
                                                   ", however far that scrolls"
                                             : "the screen at " + placeText(whole_))});
  } else if (layout.buttonAt(b->rect.center()) != index) {
    // The tap is tried only on a button that shows whole, so a misplaced button isn't reported a
    // second time. A negative index from buttonAt means no button is hit.
    misfits_.push_back({'f', named, "lies at " + placeText(b->rect) + ", but a tap at its middle lands on " +
                                        (layout.buttonAt(b->rect.center()) < 0
                                             ? std::string("no button")
                                             : "the button " + ui::quoted(alert.buttonTitleAtIndex(layout.buttonAt(b->rect.center()))))});
  }
}

void ScreenJudge::judgeWheels(ui::PickerView& wheel, const ui::Rect& area) {
  const long components = static_cast<long>(wheel.shownWheels().size());
  for (long c = 0; c < components; ++c) {
    const long row = wheel.selectedRowInComponent(c);
    // A negative row means nothing is chosen in this component.
    if (row < 0) continue;
    const double own = wheel.rowSizeForComponent(c).height;
    const double height = own > 0 ? own : ui::PickerView::kDefaultRowHeight;
    const double width = wheel.bounds().width() / static_cast<double>(components);
    // The chosen row sits across the wheel's middle. In a wheel 320 by 216 at the origin with two
    // components and rows of 44, the second one's row starts at x 160 and runs from y 86 to 130.
    const ui::Rect chosen{wheel.bounds().minX() + width * static_cast<double>(c), wheel.bounds().midY() - height / 2,
                          width, height};
    const auto reach = ui::reachOf(wheel, chosen, area);
    if (!reach.whole) {
      const auto title = wheel.titleForRow(row, c).value_or("");
      misfits_.push_back({'a', misfitName(wheel), "its chosen row " + ui::quoted(title) + " at " + reach.describe()});
    }
    // (f) The wheel draws the chosen row itself, on one line across its row, four points in from
    // each side: its title in the wheel's font, or the view it was given, kept inside the row.
    const auto wheels = wheel.shownWheels();
    // The wheels are read afresh here, after the count was taken, so the index is checked before
    // use.
    if (static_cast<std::size_t>(c) >= wheels.size()) continue;
    const auto& shown = wheels[static_cast<std::size_t>(c)];
    const double rowWidth = shown.rowSize.width > 0 ? shown.rowSize.width : width;
    // A view takes the place of the title; an entry holding a null view falls through to the title
    // below.
    if (auto view = shown.views.find(row); view != shown.views.end() && view->second) {
      judgeWheelRowView(wheel, *view->second, {rowWidth, height});
      continue;
    }
    const auto title = shown.titles.find(row);
    if (title == shown.titles.end() || title->second.empty()) continue;
    const auto line = ui::TextMetrics::layout(title->second, ui::painting::look::wheelTitleFont(true), 0);
    // The 8 is the four points at each side: a row of 320 holds a title of up to 312.5 with the
    // half point allowed.
    if (line.lineCount > 1 || line.size.width > rowWidth - 8 + 0.5) {
      misfits_.push_back({'f', misfitName(wheel) + "'s chosen row " + ui::quoted(shortened(title->second)),
                          "needs " + pointsText(line.size.width) + " points on " + std::to_string(line.lineCount) +
                              " line(s), its row is one line of " + pointsText(rowWidth - 8) + " points"});
    }
  }
}

// The view's size and, if it is a label with text, the fit of that text are judged one after the
// other, so a label can fail both ways.
void ScreenJudge::judgeWheelRowView(const ui::PickerView& wheel, const ui::View& view, const ui::Size& row) {
  const ui::Size size = view.bounds().size;
  const std::string named = misfitName(wheel) + "'s chosen row, a view";
  if (size.width > row.width + 0.5 || size.height > row.height + 0.5) {
    misfits_.push_back({'f', named, "of " + pointsText(size.width) + " × " + pointsText(size.height) +
                                        " points, in a row of " + pointsText(row.width) + " × " + pointsText(row.height) +
                                        " points that cuts it"});
  }
  auto* label = dynamic_cast<const ui::Label*>(&view);
  if (!label || label->text().empty()) return;
  const auto fit = ui::textFitOf(*label, whole_.width());
  if (fit.cutShort)
    misfits_.push_back({'f', named + " " + ui::quoted(shortened(label->text())), fit.describe()});
}

}  // namespace vorn::test::fit

#pragma once
// Whether a text shows whole where a user reads it: every line of it inside its frame as the
// platform's painter lays it out (none cut or left out), and its frame on the page it lies on
// once that page is scrolled to it as a finger would. For the screen tests of texts the server
// may make long. Header only; link vorn_platform_render.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/render/TextInk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

namespace vorn::test::page {

// A view's frame in window points; whether one frame lies within another (to half a point); a
// frame as a person reads it: "x 15.0–305.0 y 64.0–108.0".
inline ui::Rect inWindow(const ui::View& view) { return view.convertRect(view.bounds(), nullptr); }
inline bool within(const ui::Rect& inner, const ui::Rect& outer) {
  constexpr double kSlack = 0.5;
  return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
         inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}
inline bool within(const ui::View& inner, const ui::View& outer) { return within(inWindow(inner), inWindow(outer)); }
inline std::string rectText(const ui::Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "x %.1f–%.1f y %.1f–%.1f", r.minX(), r.maxX(), r.minY(), r.maxY());
  return text;
}

// The part of the window where the page a view lies on shows: the window, within each scroll view
// the view lies in (a list on a scrolling page lies in both).
inline ui::Rect pageOf(const ui::View& view) {
  ui::Rect shown = ui::Window::keyWindow()->bounds();
  for (auto v = view.superview(); v; v = v->superview())
    if (std::dynamic_pointer_cast<ui::ScrollView>(v)) shown = inWindow(*v).intersection(shown).value_or(ui::Rect{});
  return shown;
}

// Whether the view shows whole on its page once each scroll view it lies in, innermost first, is
// scrolled to it.
inline bool shownOnceScrolledTo(ui::View& view) {
  for (auto v = view.superview(); v; v = v->superview()) {
    if (auto scroller = std::dynamic_pointer_cast<ui::ScrollView>(v)) {
      scroller->scrollRectToVisible(view.convertRect(view.bounds(), scroller.get()), false);
      ui::Window::layoutAndDisplayAll();
    }
  }
  return within(inWindow(view), pageOf(view));
}

// A button's title as the button draws it: a label of the title's font, lines and line breaking
// over the button's content box, so that the platform measures its lines as it measures a label's.
inline std::shared_ptr<ui::Label> titleBoxOf(ui::Button& button) {
  auto probe = std::make_shared<ui::Label>(button.bounds().inset(button.contentEdgeInsets()));
  const auto title = button.titleLabel();
  probe->setFont(title->font());
  probe->setNumberOfLines(title->numberOfLines());
  probe->setLineBreakMode(title->lineBreakMode());
  probe->setText(button.currentTitle());
  return probe;
}

// What keeps the label's text from showing whole in its frame: lines cut, left out or drawn
// under a later view ("" when it shows whole).
inline std::string cutOf(const ui::Label& label) {
  const auto lines = ui::textLinesOf(label);
  if (lines.cut()) return lines.describe();
  const auto fit = ui::textFitOf(label, ui::Screen::mainScreen().bounds().width());
  if (fit.cutShort) return fit.describe();
  return "";
}

// A list's row that grows with its text: its label shows `text` whole within the row at `path`,
// and the row after it (`next`) begins below it. A text of one short line (`lines` 0) keeps the
// row's 48 points; a long one needs `lines` lines at least.
inline void expectGrownRow(ui::TableView& table, ui::IndexPath path, ui::IndexPath next, const ui::Label* label,
                           const std::string& text, std::size_t lines) {
  auto row = table.cellForRowAtIndexPath(path);
  ASSERT_TRUE(row && label);
  EXPECT_EQ(label->text(), text);
  EXPECT_EQ(cutOf(*label), "");
  EXPECT_TRUE(within(*label, *row)) << rectText(inWindow(*label)) << " in the row " << rectText(inWindow(*row));
  if (lines == 0) {
    EXPECT_EQ(row->bounds().height(), 48);
  } else {
    EXPECT_GE(ui::textLinesOf(*label).needed, lines);
  }
  EXPECT_GE(table.rectForRowAtIndexPath(next).minY(), table.rectForRowAtIndexPath(path).maxY());
}

}  // namespace vorn::test::page

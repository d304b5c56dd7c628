#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ScreenFitRules.h"
#include "platform/render/TextInk.h"
#include "platform/drive/ScreenFit.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/AlertLayout.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace ui {
class AttributedLabel;
class Button;
class Label;
class PickerView;
class TableView;
class TextView;
class View;
}  // namespace ui

// What the sources of the screens' check share; nothing else includes it. ScreenFitRules.cpp
// walks the screen and judges its views and texts, ScreenFitRulesPlatform.cpp what the platform
// draws of its own (the bar's title, the tab bar's titles, a toast, alerts and sheets, wheels),
// ScreenFitRulesInk.cpp the ink of one painting of the screen and what lies over a text,
// ScreenFitRulesPlaces.cpp where views on bars, a row's views and the field being edited lie,
// ScreenFitRulesTyping.cpp a finger's typing into each field, and ScreenFitRulesWayOut.cpp the way
// out of a screen.
namespace vorn::test::fit {

// A text with less contrast than this against its ground is not read: white on light grey is
// 1.1, the lightest grey texts of the app on white 2.3 and more.
constexpr double kLeastContrast = 1.5;
// Characters with more of their pixels than this over other ink are written across a drawing.
constexpr double kMostOtherInk = 0.04;
// An alert's button keeps its title this far from each of its sides.
constexpr double kAlertButtonInset = 8;

std::shared_ptr<ui::View> sharedView(const ui::View* view);
// What a person reads of the view: the path vorn finds it by, its kind and text.
std::string misfitName(const ui::View& view);
// A bar, or a view on a bar (its items, its title view): the bars are the frame of the area.
bool onABar(const ui::View& view);
bool shownToJudge(const ui::View& view);
std::string pointsText(double value);
// The first characters of a long text, as a person recognises it.
std::string shortened(const std::string& text);
bool within(const ui::Rect& inner, const ui::Rect& outer);
// "y 64–108 (x 0–320)": ui::placeText (platform/drive/ScreenFit.h).
using ui::placeText;
bool isAsDesigned(const std::vector<AsDesigned>& designs, char rule, const std::string& screen, const ui::View& view);

// Walks the views of the screen that `show --all` lists (the rows a table has not made aside),
// judging each against the rules.
class ScreenJudge {
 public:
  ScreenJudge(const std::vector<AsDesigned>& asDesigned, AlertPlacing placing);

  std::vector<Misfit> judge();
  // (j) alone, on the screen as it stands: the field being edited and its caret.
  std::vector<Misfit> judgeEditingAlone();

 private:
  // ---- the views of the screen (ScreenFitRules.cpp)
  // Takes in the screen as it stands: laid out, its bars' band, the screen's bounds.
  void look();
  void walk(const ui::View& view, const ui::Rect& area);
  // Judges one view; false when what it holds is not to be judged now: a panel put away beyond
  // the screen's edges, a page of a pager beside the one shown (judged when it shows).
  bool judgeView(const ui::View& view, const ui::Rect& area);
  // (b) the last row of a list.
  void judgeLastRow(ui::TableView& table, const ui::Rect& area);
  // (c) a title or text that a user cannot read, (d) a label cut short, (e) a text that shows
  // fewer lines than it needs; and what (g) looks for in the screen's pixels.
  void judgeText(const ui::View& view);
  // (d) a one-line label (plain or attributed) cut short, or (e) one of more lines that shows
  // fewer than its text needs. Only a label named as cut by design may end short, and only in an
  // ellipsis (or a font that shrinks), which tells the user that more is there.
  template <class AnyLabel>
  void judgeCut(const AnyLabel& label, int numberOfLines);
  // (e) A label (plain or attributed) that shows fewer lines of its text than the text needs at
  // its width: the lines the painter draws, less those a view drawn after it covers. Whatever
  // sizes it (its text, its row, its screen) must give it room for them all, or a scroll view
  // that holds them; only a label named as cut by design may end short at its frame's foot or its
  // line limit, in an ellipsis, and nothing may be drawn over its lines.
  template <class AnyLabel>
  void judgeLines(const AnyLabel& label);
  // (d) A button's title cut short on its one line, or drawn past the button's sides; (e) one of
  // more lines that shows fewer than it needs: the title at the button's title area, in its font,
  // as the painter lays it out. Only a button named as cut by design may end short.
  void judgeButtonTitle(const ui::Button& button);
  // (e) A text view scrolls through its whole text: its content holds it.
  void judgeLines(const ui::TextView& textView);
  // Whether the layout pass grows the label's frame with its text (as constraints that give it no
  // height of its own would), rather than keeping the frame it is given.
  static bool followsItsText(const ui::Label& label);
  static bool followsItsText(const ui::AttributedLabel&);
  // What keeps a label that follows its text from growing further down: a shown sibling whose
  // top is its foot, or the foot of what holds it.
  static std::string whatStops(const ui::View& label);
  // Whether the view lies in the content of a scroll view that could be as tall as it needs: not a
  // list's row, a pager's page or a text view.
  static bool inScrollContent(const ui::View& view);

  // ---- what the platform draws of its own (ScreenFitRulesPlatform.cpp)
  // (c) the screen's title, which its navigation bar draws.
  void judgeBarTitle();
  // (f) The tab bar's titles and a toast's lines, each on its line.
  void judgePlatformTexts();
  // (f) A text the platform draws on one line, cut at its end: it needs no more than the width.
  void judgeOneLine(const std::string& what, const std::string& text, const ui::Font& font, double width);
  // (f) Each alert and action sheet shown, its parts where the platform places them (or the
  // placing the check is given): what stays put lies whole on the screen, what scrolls does so in
  // an area on the screen and scrolling brings its first and last lines and each of its buttons
  // into that area. The alert is scrolled to look, and left as it was.
  void judgeAlerts();
  ui::AlertLayout placeOf(const ui::AlertBase& alert) const;
  // Whether a part of an alert shows whole now: on the screen, and in the area the alert scrolls
  // through when it lies in the part that scrolls.
  bool alertShowsWhole(const ui::AlertLayout& layout, const ui::Rect& rect, bool scrolls) const;
  // A title or message: whole where it stays put; where it scrolls, scrolling brings its first and
  // its last line whole into the area it scrolls through.
  void judgeAlertText(ui::AlertBase& alert, const std::string& what, ui::AlertLayout::Text ui::AlertLayout::*part);
  // A button: its title on its line; where it stays put, whole on the screen; where it scrolls,
  // scrolled into the area; and there a tap at its middle lands on it.
  void judgeAlertButton(ui::AlertBase& alert, const std::string& which, int index);
  // (a) the chosen row of each wheel.
  void judgeWheels(ui::PickerView& wheel, const ui::Rect& area);
  // (f) The view a wheel shows as its chosen row: inside the row, which cuts it, and its label's
  // text whole on the label's line.
  void judgeWheelRowView(const ui::PickerView& wheel, const ui::View& view, const ui::Size& row);

  // ---- the ink of one painting (ScreenFitRulesInk.cpp)
  // (g) Every text and picture judged, and every text the platform draws of its own, shows ink of
  // its own where it lies, as one painting of the screen shows it; and no text lies wholly or
  // mostly under another view of its screen.
  void judgeInk();
  // (g) A text that what is drawn over it hides: only where the phone's own rules lay something
  // over it (see coverExcuse) is that what shows there by design; any other view of its screen
  // drawn over the most of its characters hides a text the user was meant to read.
  void judgeCovered(const ui::ShownInk& ink, const std::string& name);
  // Why what is drawn over a text lies there by the phone's own rules, or none when nothing does:
  // the keyboard where it is up, a toast, an alert or sheet, a progress overlay, a bar (content
  // scrolls beneath it), a screen, overlay or warning put over the text's screen (a view of another
  // root on the windows), a wheel's panel raised over the screen, or a view over a scroll view from
  // under which its content scrolls, or a view the design puts over the screen's list (an empty
  // state). (A panel presented over a dimmed screen is let be before: the text lies dimmed under
  // its backdrop.)
  const char* coverExcuse(const ui::ShownInk& ink, const ui::ShownInk::Cover& cover) const;
  // Whether the text lies in a scroll view's content that scrolling brings out from under the view
  // over it, which does not scroll with it (as list rows pass beneath a screen's own bar): whole
  // in the part of the scroll view that shows above or below that view.
  bool scrollsOutFrom(const ui::View& text, const ui::View& cover) const;
  // Whether what covers the text belongs to a panel of a wheel: it is, holds or lies in a view of
  // its own branch (apart from the text's) that holds a wheel.
  static bool wheelPanelOver(const ui::View& text, const ui::View& cover);
  static bool holdsAWheel(const ui::View& view);
  // The view on a window that holds the view: a screen presented there, or what lies over the
  // screens (a warning, an overlay, a lock); the screen inside a custom presentation's container.
  static const ui::View* screenRootOf(const ui::View& view);

  // ---- where views lie as one painting puts them (ScreenFitRulesPlaces.cpp)
  // The views on the navigation bar shown (its title view, its items' views, and what they hold),
  // which lie in no window: their texts judged as the window's are (but for contrast), and their
  // ink where the bar puts them.
  void walkBars();
  void walkOnBar(const ui::View& view);
  void judgePlaces();
  // (i) Each view on a bar (its title view, its items' views, and what they hold) lies within the
  // bar and the screen where the bar puts it, and a field's caret there within the screen.
  void judgeViewsOnBars(const ui::painting::Paint::Places& places);
  // (j) The keyboard is up only while a field or text view is being edited, and that one and its
  // caret lie in the visible area above it.
  void judgeEditing(const ui::painting::Paint::Places& places);
  // (k) Each text of a row (held by `view`, in the row `cell`) lies within its row.
  void judgeRowViews(const ui::View& cell, const ui::View& view);

  const std::vector<AsDesigned>& asDesigned_;
  AlertPlacing placing_;
  ui::CurrentScreen screen_;
  std::string screenName_;
  ui::Rect band_;
  ui::Rect whole_;
  std::vector<Misfit> misfits_;
  std::vector<std::shared_ptr<ui::View>> inked_;  // the texts and pictures (g) measures
};

}  // namespace vorn::test::fit

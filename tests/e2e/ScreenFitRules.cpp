/*
 * Judges the screen now showing for faults in how its views lie and how its texts read, and
 * returns each fault as a Misfit with a rule letter, the view's name and the reason.
 * misfitsOnScreen makes a ScreenJudge, whose judge() captures the screen and then walks its view
 * trees, passing each view from its reach to its text and from there to the cut and line checks.
 * The checks share the captured screen, the list of faults found so far and a list of views kept
 * for the ink check, which therefore runs last. Entries of AsDesigned excuse a fault by rule,
 * screen class and view, though a cut text must still show its "…".
 */
#include "ScreenFitRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlatformTexts.h"
#include "ScreenFitRulesInternal.h"
#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/drive/ScreenFit.h"
#include "platform/render/TextInk.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace vorn::test::fit {

// Gets an owning pointer from a plain reference, for calls such as Driver::idOf and measureTextInk
// that are given shared pointers. The result is null when no shared_ptr owns the view.
std::shared_ptr<ui::View> sharedView(const ui::View* view) {
  return std::const_pointer_cast<ui::View>(view->weak_from_this().lock());
}

// Builds the name from the inside out: the kind, the class where it differs from the kind, then
// the quoted text. An id, where the driver has one, goes in front and the rest into brackets.
std::string misfitName(const ui::View& view) {
  ui::ViewDescription d;
  view.describe(d);
  std::string kind = d.kind.empty() ? view.className() : d.kind;
  if (kind != view.className()) kind += " " + view.className();
  std::string text = kind;
  if (d.text && !d.text->empty()) text += " " + ui::quoted(*d.text);
  if (d.transparent) {
    // A row's own label: named by its row.
    for (auto v = view.superview(); v; v = v->superview()) {
      // A row without an id does not end the search: the loop goes on to the views further out,
      // and failing those the label is named as any other view.
      if (!dynamic_cast<const ui::TableViewCell*>(v.get())) continue;
      if (auto id = ui::Driver::idOf(v)) return "a label of " + *id + " (" + text + ")";
    }
  }
  if (auto id = ui::Driver::idOf(sharedView(&view))) return *id + " (" + text + ")";
  return text;
}

// Climbs from the view itself, so a bar counts as on a bar too. walk() stops at such views, which
// keeps the bars' content out of the checks made against the screen's area.
bool onABar(const ui::View& view) {
  if (!view.window()) return true;  // a navigation bar's title view
  for (const ui::View* v = &view; v; v = v->superview().get()) {
    if (dynamic_cast<const ui::NavigationBar*>(v) || dynamic_cast<const ui::TabBar*>(v)) return true;
  }
  return false;
}

namespace {

// A view a finger does something with: a control that is enabled, an editable text, a wheel, a
// view with a gesture recogniser. Lists and scroll views are judged by their rows.
bool fingerWorks(const ui::View& view) {
  if (!view.canReceiveTouches() || dynamic_cast<const ui::ScrollView*>(&view)) return false;
  // For a control this answer is final: a disabled one is not asked for its gesture recognisers,
  // so it may lie out of reach without complaint.
  if (auto* control = dynamic_cast<const ui::Control*>(&view)) return control->isEnabled();
  return dynamic_cast<const ui::TextView*>(&view) || dynamic_cast<const ui::PickerView*>(&view) ||
         !view.gestureRecognizers().empty();
}

}  // namespace

std::string pointsText(double value) {
  char text[32];
  // Rounds to hundredths, and %g then drops trailing zeros: 44.0 gives "44" and 60.456 gives
  // "60.46". %g keeps six significant digits, so 12345.67 gives "12345.7".
  std::snprintf(text, sizeof text, "%g", std::round(value * 100) / 100);
  return text;
}

std::string shortened(const std::string& text) {
  // Counts UTF-8 characters rather than bytes, so that the cut never splits one: the inner loop
  // steps over continuation bytes (10xxxxxx). Of 30 Chinese characters of three bytes each, the
  // first 24 are kept, 72 bytes, and "…" follows; a text of exactly 24 comes back whole.
  constexpr std::size_t kShown = 24;
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size() && count < kShown; ++count) {
    at += 1;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at < text.size() ? text.substr(0, at) + "…" : text;
}

namespace {

// Whether the design names the view: by its name, by the start of its name ("feeTitle*"), as a
// row's own text label (its style's) in the list of that name ("tableViewHistory/textLabel"), or
// as a view without a name of its own inside a view of that class ("SearchOrderDetail3Cell/*").
bool designNames(const AsDesigned& design, const ui::View& view) {
  const std::string name = design.name;
  if (name.size() > 2 && name.ends_with("/*")) {
    if (!view.name().empty()) return false;
    const std::string owner = name.substr(0, name.size() - 2);
    for (auto v = view.superview(); v; v = v->superview()) {
      if (v->className() == owner) return true;
    }
    return false;
  }
  // A prefix match, so "feeTitle*" covers "feeTitle" itself as well as "feeTitle2". A lone "*" is
  // no wildcard: it is too short for this branch and is compared as a plain name.
  if (name.size() > 1 && name.back() == '*') return view.name().rfind(name.substr(0, name.size() - 1), 0) == 0;
  const auto slash = name.find('/');
  if (slash == std::string::npos) return view.name() == name;
  // A row's own labels (its style's) print in the row's line rather than their own.
  ui::ViewDescription d;
  view.describe(d);
  if (name.substr(slash + 1) != "textLabel" || !view.name().empty() || !d.transparent) return false;
  for (auto v = view.superview(); v; v = v->superview()) {
    // The nearest table decides; a list further out with the right name does not count.
    if (auto* table = dynamic_cast<const ui::TableView*>(v.get())) return table->name() == name.substr(0, slash);
  }
  return false;
}

}  // namespace

// All three must agree: the rule, the screen's class and the view. An entry for 'd' does not
// excuse an 'e', so a view that may be cut both ways needs two entries.
bool isAsDesigned(const std::vector<AsDesigned>& designs, char rule, const std::string& screen, const ui::View& view) {
  for (const auto& d : designs) {
    if (d.rule == rule && screen == d.screen && designNames(d, view)) return true;
  }
  return false;
}

// Half a point of slack on each side absorbs rounding in the layout: in an area 320 wide from 0, a
// right edge at 320.4 is within and one at 320.6 is not.
bool within(const ui::Rect& inner, const ui::Rect& outer) {
  return inner.minX() >= outer.minX() - 0.5 && inner.maxX() <= outer.maxX() + 0.5 && inner.minY() >= outer.minY() - 0.5 &&
         inner.maxY() <= outer.maxY() + 0.5;
}

// Asks only the view's own state. Hidden ancestors need no check in walk(), which never goes below
// a view that fails this.
bool shownToJudge(const ui::View& view) { return !view.isHidden() && view.alpha() >= 0.01; }

ScreenJudge::ScreenJudge(const std::vector<AsDesigned>& asDesigned, AlertPlacing placing)
    : asDesigned_(asDesigned), placing_(std::move(placing)) {}

// The layout has to run before the capture, or the frames and bars would be measured as they were
// before the latest changes. Without a controller the screen's name is empty, so entries that name
// a screen class excuse nothing.
void ScreenJudge::look() {
  ui::Window::layoutAndDisplayAll();
  screen_ = ui::CurrentScreen::capture();
  screenName_ = screen_.controller ? screen_.controller->className() : std::string();
  band_ = ui::barsBand(screen_);
  whole_ = ui::Screen::mainScreen().bounds();
}

// Serves one call for each object, since the faults are moved out at the end. The screen's own
// views are held against the band that look() got from barsBand, those lying over it against the
// whole screen.
std::vector<Misfit> ScreenJudge::judge() {
  look();
  for (const auto& view : screen_.screenViews) walk(*view, band_);
  for (const auto& view : screen_.overViews) walk(*view, whole_);
  walkBars();
  judgeBarTitle();
  judgePlatformTexts();
  judgeAlerts();
  judgePlaces();
  judgeInk();
  return std::move(misfits_);
}

void ScreenJudge::walk(const ui::View& view, const ui::Rect& area) {
  if (!shownToJudge(view) || onABar(view)) return;
  ui::ViewDescription d;
  view.describe(d);
  // Such a view is not judged for reach, only for its text and only while on the screen; its
  // children are walked all the same.
  if (d.transparent) {
    // A row's own labels print in the row's line, but show their texts as any label does.
    if (view.superview() && ui::onScreenRect(view)) judgeText(view);
  } else if (!judgeView(view, area)) {
    return;
  }
  if (!d.showSubviews) return;
  for (const auto& child : view.subviews()) walk(*child, area);
}

// Returns whether walk() should go on into the subviews. False ends the branch: what lies inside a
// view that is not on the screen would only repeat or invent faults.
bool ScreenJudge::judgeView(const ui::View& view, const ui::Rect& area) {
  auto superview = view.superview();
  if (!superview) return true;
  const auto reach = ui::reachOf(*superview, view.frame(), area);
  // With no scroller around it, a view wholly off the screen is taken as put away and passes
  // without complaint. Inside a scroller it goes on, since a swipe may still bring it into view.
  if (!reach.scroller && !reach.now.intersects(whole_)) return false;
  if (fingerWorks(view) && !reach.whole) misfits_.push_back({'a', misfitName(view), reach.describe()});
  // fingerWorks() turns scroll views away, so one that is off the screen is reported here, and not
  // twice.
  if (auto* scroller = dynamic_cast<const ui::ScrollView*>(&view); scroller && !ui::onScreenRect(view)) {
    if (!reach.whole) misfits_.push_back({'a', misfitName(view), reach.describe()});
    return false;
  }
  if (auto* picker = dynamic_cast<const ui::PickerView*>(&view)) judgeWheels(const_cast<ui::PickerView&>(*picker), area);
  if (auto* table = dynamic_cast<const ui::TableView*>(&view)) judgeLastRow(const_cast<ui::TableView&>(*table), area);
  if (ui::onScreenRect(view)) {
    judgeText(view);
    if (dynamic_cast<const ui::TableViewCell*>(&view)) judgeRowViews(view, view);
  }
  return true;
}

// Looks for the last section that has rows and judges its last row alone. With sections of 3, 2
// and 0 rows, that is row 1 of section 1; a list with no rows is not judged.
void ScreenJudge::judgeLastRow(ui::TableView& table, const ui::Rect& area) {
  for (long section = table.numberOfSections() - 1; section >= 0; --section) {
    const long rows = table.numberOfRowsInSection(section);
    if (rows <= 0) continue;
    const ui::IndexPath last{section, rows - 1};
    const auto reach = ui::reachOf(table, table.rectForRowAtIndexPath(last), area);
    if (!reach.whole)
      misfits_.push_back({'b', misfitName(table), "its last row " + last.description() + " at " + reach.describe()});
    return;
  }
}

void ScreenJudge::judgeText(const ui::View& view) {
  // Pictures, and the texts the controls draw (a field's text or placeholder, a wheel's rows),
  // are measured by their ink alone.
  if (dynamic_cast<const ui::ImageView*>(&view) || dynamic_cast<const ui::TextField*>(&view) ||
      dynamic_cast<const ui::PickerView*>(&view))
    inked_.push_back(sharedView(&view));
  if (auto* textView = dynamic_cast<const ui::TextView*>(&view)) {
    inked_.push_back(sharedView(&view));
    return judgeLines(*textView);
  }
  auto* label = dynamic_cast<const ui::Label*>(&view);
  auto* button = dynamic_cast<const ui::Button*>(&view);
  auto* attributed = dynamic_cast<const ui::AttributedLabel*>(&view);
  if (!label && !button && !attributed) return;
  // A disabled button is spared the contrast check only. It still goes on the ink list and its
  // title is still judged for cuts, as for any button; a design entry for 'c' drops both the
  // contrast and the ink check.
  const bool recedes = button && !button->isEnabled();
  std::optional<ui::TextInk> ink;
  if (!recedes && !isAsDesigned(asDesigned_, 'c', screenName_, view)) ink = ui::measureTextInk(*sharedView(&view));
  if (!isAsDesigned(asDesigned_, 'c', screenName_, view)) inked_.push_back(sharedView(&view));
  if (ink) {
    // One fault at most comes from this pair: weak contrast is told first, and the drawing beneath
    // is mentioned only when the contrast is enough.
    if (ink->contrast < kLeastContrast) {
      misfits_.push_back({'c', misfitName(view), "draws its " + std::string(button ? "title" : "text") +
                                                 " with too little contrast: " + ink->describe()});
    } else if (ink->busyBeneath > kMostOtherInk) {
      misfits_.push_back({'c', misfitName(view), "is written across another drawing: " + ink->describe()});
    }
  }
  if (label && !label->text().empty()) judgeCut(*label, label->numberOfLines());
  if (attributed && !attributed->text().empty()) judgeCut(*attributed, attributed->numberOfLines());
  if (button && !button->currentTitle().empty()) judgeButtonTitle(*button);
}

// Two separate questions: whether the title fits the room beside the picture and insets ('d' for
// one line, 'e' for several), and whether it is drawn inside the button ('d' again). One button
// can therefore get two faults.
void ScreenJudge::judgeButtonTitle(const ui::Button& constButton) {
  auto& button = const_cast<ui::Button&>(constButton);
  const std::string title = button.currentTitle();
  const ui::Font font = button.titleLabel()->font();
  const auto places = ui::painting::buttonPlaces(button);
  const ui::painting::TextBox& box = places.title;
  const auto text = ui::painting::StyledText::plain(title, font, ui::Color::blackColor());
  const std::string room = pointsText(places.titleRoom) + " points of " + pointsText(button.bounds().width()) +
                           " the button is wide";
  // A title cut by design shows where it is cut, as a label's does.
  const bool marks = box.mode == ui::LineBreakMode::TruncatingHead || box.mode == ui::LineBreakMode::TruncatingTail ||
                     box.mode == ui::LineBreakMode::TruncatingMiddle;
  if (box.numberOfLines == 1) {
    const double needed = ui::painting::Painter::textWidth(title, font);
    if (needed > places.titleRoom + 0.5) {
      if (!isAsDesigned(asDesigned_, 'd', screenName_, button)) {
        misfits_.push_back({'d', misfitName(button), "draws its title on one line that needs " + pointsText(needed) +
                                                         " points, in the " + room + ": it ends cut short"});
      } else if (!marks) {
        misfits_.push_back({'d', misfitName(button), "cut by design, but its title's line does not show \"…\""});
      }
    }
  } else {
    // Compares the lines the title needs at this width with no line limit against those the box
    // shows. A title needing 3 lines in a box that shows 2 breaks 'e'. The floor of 1e-3 keeps the
    // width positive when picture and insets leave no room.
    ui::painting::TextBox wide = box;
    wide.rect = {0, 0, places.titleRoom, box.rect.height()};
    const auto laid = ui::painting::Painter::boxLayout(text, wide);
    const std::size_t needed = ui::TextMetrics::layout(title, font, std::max(places.titleRoom, 1e-3), 0).lineCount;
    const std::size_t shown = ui::painting::Painter::shownLines(laid, wide);
    if (shown < needed) {
      if (!isAsDesigned(asDesigned_, 'e', screenName_, button)) {
        misfits_.push_back({'e', misfitName(button), "draws " + std::to_string(shown) + " of the " +
                                                         std::to_string(needed) + " lines its title needs in the " +
                                                         room + " and " + pointsText(box.rect.height()) + " high"});
      } else if (!marks) {
        misfits_.push_back({'e', misfitName(button), "cut by design, but its title's last line does not show \"…\""});
      }
    }
  }
  // Where its characters fall: the box, as high as its lines, in the middle of it.
  const double height = std::min(box.rect.height(), ui::TextMetrics::layout(title, font, box.numberOfLines == 1 ? 0 : std::max(box.rect.width(), 1e-3), box.numberOfLines).size.height);
  const ui::Rect drawn{box.rect.minX(), box.rect.midY() - height / 2, box.rect.width(), height};
  if (!within(drawn, button.bounds())) {
    misfits_.push_back({'d', misfitName(button), "draws its title at " + placeText(drawn) + ", past its button at " +
                                                     placeText(button.bounds()) + ": what lies past it is cut off or lies on what is beside it"});
  }
}

template <class AnyLabel>
void ScreenJudge::judgeCut(const AnyLabel& label, int numberOfLines) {
  // A label of several lines shows lines, not a width: (e) judges it.
  if (numberOfLines != 1) return judgeLines(label);
  const auto fit = ui::textFitOf(label, whole_.width());
  if (!fit.cutShort) return judgeLines(label);  // a line that fits may still lie under a later view
  const bool designed = isAsDesigned(asDesigned_, 'd', screenName_, label);
  // A design entry excuses the cut only if the line shows its mark; an unmarked one is still
  // reported, with the reason replaced below.
  if (designed && fit.marked) return;
  std::string why = fit.fitsScreenWidth ? "though the screen (" + pointsText(whole_.width()) + " points) has room for it"
                                        : "and is wider than the screen (" + pointsText(whole_.width()) +
                                              " points): it must wrap onto more lines";
  if (designed) why = "cut by design, but its line does not end in \"…\"";
  misfits_.push_back({'d', misfitName(label), fit.describe() + ", " + why});
}

template <class AnyLabel>
void ScreenJudge::judgeLines(const AnyLabel& label) {
  const auto lines = ui::textLinesOf(label);
  if (!lines.cut()) return;
  const bool designed = isAsDesigned(asDesigned_, 'e', screenName_, label);
  if (designed && lines.marked && !lines.coveredBy) return;
  // The most lines the label could show: its own limit, or all it needs when the limit is 0,
  // meaning none. Showing fewer means the frame stops it. With 5 needed and 3 allowed, 2 shown
  // blames the frame, while 3 shown blames the line limit.
  const std::size_t limit = lines.allowed == 0 ? lines.needed : std::min(lines.allowed, lines.needed);
  const bool stopped = lines.shown < limit;
  std::string why;
  // Comes first because a covering view explains the loss whatever the frame or limit; the design
  // excuses no covered text either.
  if (lines.coveredBy) {
    why = "under " + misfitName(*lines.coveredBy) + ", drawn after it";
  } else if (designed) {
    why = "cut by design, but its last line does not end in \"…\"";
  } else if (stopped && inScrollContent(label)) {
    why = "in a scroll view, whose content could hold it all";
  } else if (stopped && followsItsText(label)) {
    why = "its frame follows its text, but " + whatStops(label) + " stops it short";
  } else if (stopped) {
    why = "its frame is " + pointsText(label.bounds().height()) + " points high, whatever its text";
  } else {
    why = "its line limit of " + std::to_string(lines.allowed) + " cuts it" +
          (lines.room > lines.allowed ? ", though its frame holds " + std::to_string(lines.room) + " lines" : "");
  }
  misfits_.push_back({'e', misfitName(label), lines.describe() + ": " + why});
}

// Judged for the views on a bar too (ScreenFitRulesPlaces.cpp).
template void ScreenJudge::judgeCut<ui::Label>(const ui::Label&, int);
template void ScreenJudge::judgeCut<ui::AttributedLabel>(const ui::AttributedLabel&, int);

// Chooses only the wording of the reason, not whether there is a fault. An attributed label
// answers false and so gets the fixed frame's wording.
bool ScreenJudge::followsItsText(const ui::Label& label) { return !label.hasFixedSize() && label.numberOfLines() != 1; }
bool ScreenJudge::followsItsText(const ui::AttributedLabel&) { return false; }

// Text views have no design exemption: a cut one is reported in any case.
void ScreenJudge::judgeLines(const ui::TextView& textView) {
  const auto lines = ui::textLinesOf(textView);
  if (!lines.cut()) return;
  misfits_.push_back({'e', misfitName(textView), lines.describe() + ": a text view whose content (" +
                                                     pointsText(textView.contentSize().height) +
                                                     " points high) does not hold its text"});
}

std::string ScreenJudge::whatStops(const ui::View& label) {
  const auto super = label.superview();
  if (!super) return "nothing";
  const ui::Rect f = label.frame();
  for (const auto& sibling : super->subviews()) {
    if (sibling.get() == &label || !shownToJudge(*sibling)) continue;
    const ui::Rect s = sibling->frame();
    // The sibling must start within half a point of the label's foot and overlap it sideways. For
    // a label from x 15 to 215 ending at 60, a view at y 60.3 from x 200 is named, but one
    // starting at x 215 only touches and is not.
    if (std::abs(s.minY() - f.maxY()) < 0.5 && s.minX() < f.maxX() && s.maxX() > f.minX())
      return misfitName(*sibling) + " below it";
  }
  return "the foot of " + misfitName(*super);
}

bool ScreenJudge::inScrollContent(const ui::View& view) {
  for (auto v = view.superview(); v; v = v->superview()) {
    // The nearest scroll view settles it, so a label in a table's row answers false even if the
    // table lies in a plain scroll view.
    if (auto* scroller = dynamic_cast<const ui::ScrollView*>(v.get())) {
      return !dynamic_cast<const ui::TableView*>(scroller) && !dynamic_cast<const ui::TextView*>(scroller) &&
             !scroller->isPagingEnabled();
    }
  }
  return false;
}

}  // namespace vorn::test::fit

namespace vorn::test {

std::string describe(const Misfit& misfit) {
  // Indexed by the rule's letter less 'a', so 'd' reads the fourth text. The order must follow the
  // letters, and a rule has to lie between 'a' and 'l': a new letter needs its text at the end.
  static const char* const rules[] = {
      "a view that takes touches lies out of reach", "the last row of a list cannot be swiped into view",
      "a text does not stand out from what lies beneath it", "a label or a button's title is cut short",
      "a text shows fewer lines than it needs", "a text the platform draws does not show whole on the screen",
      "a text or picture shows no ink of its own", "a screen offers no way out",
      "a view on a bar lies outside the bar or the screen",
      "the keyboard is up for nothing, or the field being edited lies out of sight",
      "a row's view lies beyond its row", "a field does not take a finger's typing"};
  return std::string("(") + misfit.rule + ") " + rules[misfit.rule - 'a'] + ": " + misfit.view + " " + misfit.what;
}

std::vector<Misfit> misfitsOnScreen(const std::vector<AsDesigned>& asDesigned, const AlertPlacing& placing) {
  return fit::ScreenJudge(asDesigned, placing).judge();
}

}  // namespace vorn::test

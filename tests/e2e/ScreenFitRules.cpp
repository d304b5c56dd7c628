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

namespace vorn::test {

namespace {

// A text with less contrast than this against its ground is not read: white on light grey is
// 1.1, the lightest grey texts of the app on white 2.3 and more.
constexpr double kLeastContrast = 1.5;
// Characters with more of their pixels than this over other ink are written across a drawing.
constexpr double kMostOtherInk = 0.04;
// An alert's button keeps its title this far from each of its sides.
constexpr double kAlertButtonInset = 8;

std::shared_ptr<ui::View> sharedView(const ui::View* view) {
  return std::const_pointer_cast<ui::View>(view->weak_from_this().lock());
}

// What a person reads of the view: the path vorn finds it by, its kind and text.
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
      if (!dynamic_cast<const ui::TableViewCell*>(v.get())) continue;
      if (auto id = ui::Driver::idOf(v)) return "a label of " + *id + " (" + text + ")";
    }
  }
  if (auto id = ui::Driver::idOf(sharedView(&view))) return *id + " (" + text + ")";
  return text;
}

// A bar, or a view on a bar (its items, its title view): the bars are the frame of the area.
bool onABar(const ui::View& view) {
  if (!view.window()) return true;  // a navigation bar's title view
  for (const ui::View* v = &view; v; v = v->superview().get()) {
    if (dynamic_cast<const ui::NavigationBar*>(v) || dynamic_cast<const ui::TabBar*>(v)) return true;
  }
  return false;
}

// A view a finger does something with: a control that is enabled, an editable text, a wheel, a
// view with a gesture recogniser. Lists and scroll views are judged by their rows.
bool fingerWorks(const ui::View& view) {
  if (!view.canReceiveTouches() || dynamic_cast<const ui::ScrollView*>(&view)) return false;
  if (auto* control = dynamic_cast<const ui::Control*>(&view)) return control->isEnabled();
  return dynamic_cast<const ui::TextView*>(&view) || dynamic_cast<const ui::PickerView*>(&view) ||
         !view.gestureRecognizers().empty();
}

std::string pointsText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::round(value * 100) / 100);
  return text;
}

// The first characters of a long text, as a person recognises it.
std::string shortened(const std::string& text) {
  constexpr std::size_t kShown = 24;
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size() && count < kShown; ++count) {
    at += 1;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at < text.size() ? text.substr(0, at) + "…" : text;
}

// Whether the design names the view: by its name, by the start of its name ("feeTitle*"), or as a
// row's own text label (its style's) in the list of that name ("tableViewHistory/textLabel").
bool designNames(const AsDesigned& design, const ui::View& view) {
  const std::string name = design.name;
  if (name.size() > 1 && name.back() == '*') return view.name().rfind(name.substr(0, name.size() - 1), 0) == 0;
  const auto slash = name.find('/');
  if (slash == std::string::npos) return view.name() == name;
  // A row's own labels (its style's) print in the row's line rather than their own.
  ui::ViewDescription d;
  view.describe(d);
  if (name.substr(slash + 1) != "textLabel" || !view.name().empty() || !d.transparent) return false;
  for (auto v = view.superview(); v; v = v->superview()) {
    if (auto* table = dynamic_cast<const ui::TableView*>(v.get())) return table->name() == name.substr(0, slash);
  }
  return false;
}

bool isAsDesigned(const std::vector<AsDesigned>& designs, char rule, const std::string& screen, const ui::View& view) {
  for (const auto& d : designs) {
    if (d.rule == rule && screen == d.screen && designNames(d, view)) return true;
  }
  return false;
}

}  // namespace

std::string describe(const Misfit& misfit) {
  static const char* const rules[] = {
      "a view that takes touches lies out of reach", "the last row of a list cannot be swiped into view",
      "a text does not stand out from what lies beneath it", "a label is cut short",
      "a text shows fewer lines than it needs", "a text the platform draws does not show whole on the screen",
      "a text or picture shows no ink of its own"};
  return std::string("(") + misfit.rule + ") " + rules[misfit.rule - 'a'] + ": " + misfit.view + " " + misfit.what;
}

namespace {

bool shownToJudge(const ui::View& view) { return !view.isHidden() && view.alpha() >= 0.01; }

// Walks the views of the screen that `show --all` lists (the rows a table has not made aside),
// judging each against the rules.
class ScreenJudge {
 public:
  ScreenJudge(const std::vector<AsDesigned>& asDesigned, AlertPlacing placing)
      : asDesigned_(asDesigned), placing_(std::move(placing)) {}

  std::vector<Misfit> judge() {
    ui::Window::layoutAndDisplayAll();
    screen_ = ui::CurrentScreen::capture();
    screenName_ = screen_.controller ? screen_.controller->className() : std::string();
    band_ = ui::barsBand(screen_);
    whole_ = ui::Screen::mainScreen().bounds();
    for (const auto& view : screen_.screenViews) walk(*view, band_);
    for (const auto& view : screen_.overViews) walk(*view, whole_);
    judgeBarTitle();
    judgePlatformTexts();
    judgeAlerts();
    judgeInk();
    return std::move(misfits_);
  }

 private:
  void walk(const ui::View& view, const ui::Rect& area) {
    if (!shownToJudge(view) || onABar(view)) return;
    ui::ViewDescription d;
    view.describe(d);
    if (d.transparent) {
      // A row's own labels print in the row's line, but show their texts as any label does.
      if (view.superview() && ui::onScreenRect(view)) judgeText(view);
    } else if (!judgeView(view, area)) {
      return;
    }
    if (!d.showSubviews) return;
    for (const auto& child : view.subviews()) walk(*child, area);
  }

  // Judges one view; false when what it holds is not to be judged now: a panel put away beyond
  // the screen's edges, a page of a pager beside the one shown (judged when it shows).
  bool judgeView(const ui::View& view, const ui::Rect& area) {
    auto superview = view.superview();
    if (!superview) return true;
    const auto reach = ui::reachOf(*superview, view.frame(), area);
    if (!reach.scroller && !reach.now.intersects(whole_)) return false;
    if (fingerWorks(view) && !reach.whole) misfits_.push_back({'a', misfitName(view), reach.describe()});
    if (auto* scroller = dynamic_cast<const ui::ScrollView*>(&view); scroller && !ui::onScreenRect(view)) {
      if (!reach.whole) misfits_.push_back({'a', misfitName(view), reach.describe()});
      return false;
    }
    if (auto* picker = dynamic_cast<const ui::PickerView*>(&view)) judgeWheels(const_cast<ui::PickerView&>(*picker), area);
    if (auto* table = dynamic_cast<const ui::TableView*>(&view)) judgeLastRow(const_cast<ui::TableView&>(*table), area);
    if (ui::onScreenRect(view)) judgeText(view);
    return true;
  }

  // (c) the screen's title, which its navigation bar draws.
  void judgeBarTitle() {
    if (!screen_.navigation) return;
    auto bar = screen_.navigation->navigationBar();
    const auto contrast = ui::barTitleContrast(*bar);
    if (!contrast || *contrast >= kLeastContrast) return;
    const auto item = bar->topItem();
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *contrast);
    misfits_.push_back({'c', "the navigation bar's title " + ui::quoted(item ? item->title() : std::string()),
                        "is drawn with too little contrast against the bar: contrast " + std::string(text)});
  }

  // (f) The tab bar's titles and a toast's lines, each on its line.
  void judgePlatformTexts() {
    for (const auto& t : platformTexts(screen_)) {
      if (t.text.empty()) continue;
      const std::string what = t.what + " " + ui::quoted(shortened(t.text));
      judgeOneLine(what, t.text, t.font, t.box.width());
      if (!within(t.box, whole_))
        misfits_.push_back({'f', what, "lies at " + placeText(t.box) + ", outside the screen at " + placeText(whole_)});
    }
  }

  // (f) A text the platform draws on one line, cut at its end: it needs no more than the width.
  void judgeOneLine(const std::string& what, const std::string& text, const ui::Font& font, double width) {
    const auto line = ui::TextMetrics::layout(text, font, 0);
    if (line.lineCount > 1 || line.size.width > width + 0.5) {
      misfits_.push_back({'f', what, "needs " + pointsText(line.size.width) + " points on " +
                                         std::to_string(line.lineCount) + " line(s), its line is " + pointsText(width) +
                                         " points"});
    }
  }

  // (f) Each alert and action sheet shown, its parts where the platform places them (or the
  // placing the check is given): what stays put lies whole on the screen, what scrolls does so in
  // an area on the screen and scrolling brings its first and last lines and each of its buttons
  // into that area. The alert is scrolled to look, and left as it was.
  void judgeAlerts() {
    for (const auto& shown : ui::AlertStack::shown()) {
      auto& alert = *shown;
      const double was = alert.scrollOffset();
      const auto* view = dynamic_cast<const ui::AlertView*>(&alert);
      const std::string which = (view ? "the alert " : "the action sheet ") +
                                ui::quoted(shortened(view && alert.title().empty() ? view->message() : alert.title()));
      const auto layout = placeOf(alert);
      if (layout.scrolls() && !within(layout.scrollArea, whole_)) {
        misfits_.push_back({'f', which, "scrolls its text in an area at " + placeText(layout.scrollArea) +
                                            ", outside the screen at " + placeText(whole_)});
      }
      judgeAlertText(alert, which + "'s title", &ui::AlertLayout::title);
      judgeAlertText(alert, which + "'s message", &ui::AlertLayout::message);
      for (const auto& b : layout.buttons) judgeAlertButton(alert, which, b.index);
      alert.scrollBy(was - alert.scrollOffset());
    }
  }

  ui::AlertLayout placeOf(const ui::AlertBase& alert) const { return placing_ ? placing_(alert) : ui::AlertLayout::of(alert); }

  // Whether a part of an alert shows whole now: on the screen, and in the area the alert scrolls
  // through when it lies in the part that scrolls.
  bool alertShowsWhole(const ui::AlertLayout& layout, const ui::Rect& rect, bool scrolls) const {
    return within(rect, whole_) && (!scrolls || within(rect, layout.scrollArea));
  }

  // A title or message: whole where it stays put; where it scrolls, scrolling brings its first and
  // its last line whole into the area it scrolls through.
  void judgeAlertText(ui::AlertBase& alert, const std::string& what, ui::AlertLayout::Text ui::AlertLayout::*part) {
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
    const auto lineRect = [&](const ui::AlertLayout::Text& placed, std::size_t line) {
      double top = placed.rect.minY();
      for (std::size_t i = 0; i < line; ++i) top += placed.layout.lines[i].height;
      return ui::Rect{placed.rect.minX(), top, placed.rect.width(), placed.layout.lines[line].height};
    };
    std::vector<std::size_t> ends;
    if (count > 0) ends.push_back(0);
    if (count > 1) ends.push_back(count - 1);
    for (const std::size_t line : ends) {
      const auto before = placeOf(alert);
      alert.scrollBy(before.offsetShowing(lineRect(before.*part, line)) - before.offset);
      const auto at = placeOf(alert);
      const ui::Rect rect = lineRect(at.*part, line);
      if (alertShowsWhole(at, rect, true)) continue;
      misfits_.push_back({'f', named, "line " + std::to_string(line + 1) + " of " + std::to_string(count) +
                                          ", scrolled as near as it goes, lies at " + placeText(rect) + ", outside " +
                                          (within(rect, whole_) ? "the area it scrolls through at " + placeText(at.scrollArea)
                                                                : "the screen at " + placeText(whole_))});
    }
  }

  // A button: its title on its line; where it stays put, whole on the screen; where it scrolls,
  // scrolled into the area; and there a tap at its middle lands on it.
  void judgeAlertButton(ui::AlertBase& alert, const std::string& which, int index) {
    const std::string title = alert.buttonTitleAtIndex(index);
    const std::string named = which + "'s button " + ui::quoted(title);
    auto layout = placeOf(alert);
    const auto* b = layout.button(index);
    if (!b) return;
    if (b->scrolls) {
      alert.scrollBy(layout.offsetShowing(b->rect) - layout.offset);
      layout = placeOf(alert);
      b = layout.button(index);
      if (!b) return;
    }
    judgeOneLine(named, title, b->font, b->rect.width() - 2 * kAlertButtonInset);
    if (!alertShowsWhole(layout, b->rect, b->scrolls)) {
      misfits_.push_back({'f', named, "lies at " + placeText(b->rect) + ", outside " +
                                          (b->scrolls && within(b->rect, whole_)
                                               ? "the area it scrolls through at " + placeText(layout.scrollArea) +
                                                     ", however far that scrolls"
                                               : "the screen at " + placeText(whole_))});
    } else if (layout.buttonAt(b->rect.center()) != index) {
      misfits_.push_back({'f', named, "lies at " + placeText(b->rect) + ", but a tap at its middle lands on " +
                                          (layout.buttonAt(b->rect.center()) < 0
                                               ? std::string("no button")
                                               : "the button " + ui::quoted(alert.buttonTitleAtIndex(layout.buttonAt(b->rect.center()))))});
    }
  }

  static bool within(const ui::Rect& inner, const ui::Rect& outer) {
    return inner.minX() >= outer.minX() - 0.5 && inner.maxX() <= outer.maxX() + 0.5 && inner.minY() >= outer.minY() - 0.5 &&
           inner.maxY() <= outer.maxY() + 0.5;
  }
  static std::string placeText(const ui::Rect& r) {
    return "y " + pointsText(r.minY()) + "–" + pointsText(r.maxY()) + " (x " + pointsText(r.minX()) + "–" + pointsText(r.maxX()) + ")";
  }

  // (a) the chosen row of each wheel.
  void judgeWheels(ui::PickerView& wheel, const ui::Rect& area) {
    const long components = static_cast<long>(wheel.shownWheels().size());
    for (long c = 0; c < components; ++c) {
      const long row = wheel.selectedRowInComponent(c);
      if (row < 0) continue;
      const double own = wheel.rowSizeForComponent(c).height;
      const double height = own > 0 ? own : ui::PickerView::kDefaultRowHeight;
      const double width = wheel.bounds().width() / static_cast<double>(components);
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
      if (static_cast<std::size_t>(c) >= wheels.size()) continue;
      const auto& shown = wheels[static_cast<std::size_t>(c)];
      const double rowWidth = shown.rowSize.width > 0 ? shown.rowSize.width : width;
      if (auto view = shown.views.find(row); view != shown.views.end() && view->second) {
        judgeWheelRowView(wheel, *view->second, {rowWidth, height});
        continue;
      }
      const auto title = shown.titles.find(row);
      if (title == shown.titles.end() || title->second.empty()) continue;
      const auto line = ui::TextMetrics::layout(title->second, ui::painting::look::wheelTitleFont(true), 0);
      if (line.lineCount > 1 || line.size.width > rowWidth - 8 + 0.5) {
        misfits_.push_back({'f', misfitName(wheel) + "'s chosen row " + ui::quoted(shortened(title->second)),
                            "needs " + pointsText(line.size.width) + " points on " + std::to_string(line.lineCount) +
                                " line(s), its row is one line of " + pointsText(rowWidth - 8) + " points"});
      }
    }
  }

  // (f) The view a wheel shows as its chosen row: inside the row, which cuts it, and its label's
  // text whole on the label's line.
  void judgeWheelRowView(const ui::PickerView& wheel, const ui::View& view, const ui::Size& row) {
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

  // (b) the last row of a list.
  void judgeLastRow(ui::TableView& table, const ui::Rect& area) {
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

  // (g) Every text and picture judged, and every text the platform draws of its own, shows ink of
  // its own where it lies, as one painting of the screen shows it; and no text lies wholly or
  // mostly under another view of its screen.
  void judgeInk() {
    for (const auto& ink : ui::measureShownInk(inked_)) {
      const std::string name =
          ink.what.empty() ? misfitName(*ink.view) : ink.what + " " + ui::quoted(shortened(ink.text));
      if (!ink.picture) judgeCovered(ink, name);
      if (ink.inkless() || !ink.boxed.empty()) misfits_.push_back({'g', name, ink.describe()});
    }
  }

  // (g) A text that what is drawn over it hides: only where the phone's own rules lay something
  // over it (see coverExcuse) is that what shows there by design; any other view of its screen
  // drawn over the most of its characters hides a text the user was meant to read.
  void judgeCovered(const ui::ShownInk& ink, const std::string& name) {
    // A screen dimmed over the text: a panel presented over it lies on the dimmed screen.
    if (2 * ink.dimmedPixels >= ink.drawnPixels + ink.hiddenPixels) return;
    std::size_t hidden = 0;
    const ui::View* by = nullptr;
    for (const auto& cover : ink.covers) {
      if (coverExcuse(ink, cover.view.get())) continue;
      hidden += cover.pixels;
      if (!by) by = cover.view.get();
    }
    if (!by || 2 * hidden < ink.drawnPixels + ink.hiddenPixels) return;
    misfits_.push_back({'g', name, "lies under " + misfitName(*by) + ", drawn after it: it hides " + std::to_string(hidden) +
                                       " of the " + std::to_string(ink.drawnPixels + ink.hiddenPixels) +
                                       " pixels its characters cover"});
  }

  // Why what is drawn over a text lies there by the phone's own rules, or none when nothing does:
  // a toast, an alert or sheet, a progress overlay, a bar (content scrolls beneath it), a screen,
  // overlay or warning put over the text's screen (a view of another root on the windows), a
  // wheel's panel raised over the screen, or a view over a scroll view from under which its
  // content scrolls, or a view the design puts over the screen's list (an empty state). (A panel
  // presented over a dimmed screen is let be before: the text lies dimmed under its backdrop.) The keyboard is drawn by no one, and covers nothing here.
  const char* coverExcuse(const ui::ShownInk& ink, const ui::View* cover) const {
    if (!cover) return "a toast over the screen";
    if (dynamic_cast<const ui::AlertBase*>(cover)) return "an alert or sheet over the screen";
    for (const ui::View* v = cover; v; v = v->superview().get())
      if (dynamic_cast<const ui::ProgressOverlay*>(v)) return "a progress overlay over the screen";
    if (onABar(*cover)) return "a bar, which content scrolls beneath";
    const ui::View* text = ink.view.get();
    if (text && screenRootOf(*text) != screenRootOf(*cover)) return "a screen, overlay or warning put over its screen";
    if (text && wheelPanelOver(*text, *cover)) return "a wheel's panel, raised over the screen as the keyboard is";
    if (text && scrollsOutFrom(*text, *cover)) return "what stays put over a scroll view, from under which its content scrolls";
    for (auto v = cover; v; v = v->superview().get())
      if (isAsDesigned(asDesigned_, 'g', screenName_, *v)) return "a view the design puts over the screen's list";
    return nullptr;
  }

  // Whether the text lies in a scroll view's content that scrolling brings out from under the view
  // over it, which does not scroll with it (as list rows pass beneath a screen's own bar): whole
  // in the part of the scroll view that shows above or below that view.
  bool scrollsOutFrom(const ui::View& text, const ui::View& cover) const {
    const ui::ScrollView* scroller = nullptr;
    for (auto v = text.superview(); v && !scroller; v = v->superview()) scroller = dynamic_cast<const ui::ScrollView*>(v.get());
    if (!scroller || !scroller->isScrollEnabled() || cover.isDescendantOfView(scroller) || !text.superview()) return false;
    const auto shows = ui::onScreenRect(*scroller);
    if (!shows) return false;
    const ui::Rect over = cover.convertRect(cover.bounds(), nullptr);
    const ui::Rect area = shows->intersection(band_).value_or(ui::Rect{});
    const ui::Rect above{area.minX(), area.minY(), area.width(), std::max(0.0, over.minY() - area.minY())};
    const ui::Rect below{area.minX(), over.maxY(), area.width(), std::max(0.0, area.maxY() - over.maxY())};
    for (const auto& clear : {above, below}) {
      if (clear.height() > 0 && ui::reachOf(*text.superview(), text.frame(), clear).whole) return true;
    }
    return false;
  }

  // Whether what covers the text belongs to a panel of a wheel: it is, holds or lies in a view of
  // its own branch (apart from the text's) that holds a wheel.
  static bool wheelPanelOver(const ui::View& text, const ui::View& cover) {
    for (const ui::View* v = &cover; v && !text.isDescendantOfView(v); v = v->superview().get()) {
      if (holdsAWheel(*v)) return true;
    }
    return false;
  }
  static bool holdsAWheel(const ui::View& view) {
    if (dynamic_cast<const ui::PickerView*>(&view)) return true;
    for (const auto& child : view.subviews())
      if (holdsAWheel(*child)) return true;
    return false;
  }

  // The view on a window that holds the view: a screen presented there, or what lies over the
  // screens (a warning, an overlay, a lock); the screen inside a custom presentation's container.
  static const ui::View* screenRootOf(const ui::View& view) {
    const ui::View* root = &view;
    const ui::View* inner = nullptr;
    for (auto v = view.superview(); v; v = v->superview()) {
      if (dynamic_cast<const ui::Window*>(v.get())) break;
      inner = root;
      root = v.get();
    }
    if (dynamic_cast<const ui::TransitionContainerView*>(root) && inner) return inner;
    return root;
  }

  // (c) a title or text that a user cannot read, (d) a label cut short, (e) a text that shows
  // fewer lines than it needs; and what (g) looks for in the screen's pixels.
  void judgeText(const ui::View& view) {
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
    const bool recedes = button && !button->isEnabled();
    std::optional<ui::TextInk> ink;
    if (!recedes && !isAsDesigned(asDesigned_, 'c', screenName_, view)) ink = ui::measureTextInk(*sharedView(&view));
    if (!isAsDesigned(asDesigned_, 'c', screenName_, view)) inked_.push_back(sharedView(&view));
    if (ink) {
      if (ink->contrast < kLeastContrast) {
        misfits_.push_back({'c', misfitName(view), "draws its " + std::string(button ? "title" : "text") +
                                                   " with too little contrast: " + ink->describe()});
      } else if (ink->busyBeneath > kMostOtherInk) {
        misfits_.push_back({'c', misfitName(view), "is written across another drawing: " + ink->describe()});
      }
    }
    if (label && !label->text().empty()) judgeCut(*label, label->numberOfLines());
    if (attributed && !attributed->text().empty()) judgeCut(*attributed, attributed->numberOfLines());
  }

  // (d) a one-line label (plain or attributed) cut short, or (e) one of more lines that shows
  // fewer than its text needs. Only a label named as cut by design may end short, and only in an
  // ellipsis (or a font that shrinks), which tells the user that more is there.
  template <class AnyLabel>
  void judgeCut(const AnyLabel& label, int numberOfLines) {
    // A label of several lines shows lines, not a width: (e) judges it.
    if (numberOfLines != 1) return judgeLines(label);
    const auto fit = ui::textFitOf(label, whole_.width());
    if (!fit.cutShort) return judgeLines(label);  // a line that fits may still lie under a later view
    const bool designed = isAsDesigned(asDesigned_, 'd', screenName_, label);
    if (designed && fit.marked) return;
    std::string why = fit.fitsScreenWidth ? "though the screen (" + pointsText(whole_.width()) + " points) has room for it"
                                          : "and is wider than the screen (" + pointsText(whole_.width()) +
                                                " points): it must wrap onto more lines";
    if (designed) why = "cut by design, but its line does not end in \"…\"";
    misfits_.push_back({'d', misfitName(label), fit.describe() + ", " + why});
  }

  // (e) A label (plain or attributed) that shows fewer lines of its text than the text needs at
  // its width: the lines the painter draws, less those a view drawn after it covers. Whatever
  // sizes it (its text, its row, its screen) must give it room for them all, or a scroll view
  // that holds them; only a label named as cut by design may end short at its frame's foot or its
  // line limit, in an ellipsis, and nothing may be drawn over its lines.
  template <class AnyLabel>
  void judgeLines(const AnyLabel& label) {
    const auto lines = ui::textLinesOf(label);
    if (!lines.cut()) return;
    const bool designed = isAsDesigned(asDesigned_, 'e', screenName_, label);
    if (designed && lines.marked && !lines.coveredBy) return;
    const std::size_t limit = lines.allowed == 0 ? lines.needed : std::min(lines.allowed, lines.needed);
    const bool stopped = lines.shown < limit;
    std::string why;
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

  // Whether the layout pass grows the label's frame with its text (as constraints that give it no
  // height of its own would), rather than keeping the frame it is given.
  static bool followsItsText(const ui::Label& label) { return !label.hasFixedSize() && label.numberOfLines() != 1; }
  static bool followsItsText(const ui::AttributedLabel&) { return false; }

  // (e) A text view scrolls through its whole text: its content holds it.
  void judgeLines(const ui::TextView& textView) {
    const auto lines = ui::textLinesOf(textView);
    if (!lines.cut()) return;
    misfits_.push_back({'e', misfitName(textView), lines.describe() + ": a text view whose content (" +
                                                       pointsText(textView.contentSize().height) +
                                                       " points high) does not hold its text"});
  }

  // What keeps a label that follows its text from growing further down: a shown sibling whose
  // top is its foot, or the foot of what holds it.
  static std::string whatStops(const ui::View& label) {
    const auto super = label.superview();
    if (!super) return "nothing";
    const ui::Rect f = label.frame();
    for (const auto& sibling : super->subviews()) {
      if (sibling.get() == &label || !shownToJudge(*sibling)) continue;
      const ui::Rect s = sibling->frame();
      if (std::abs(s.minY() - f.maxY()) < 0.5 && s.minX() < f.maxX() && s.maxX() > f.minX())
        return misfitName(*sibling) + " below it";
    }
    return "the foot of " + misfitName(*super);
  }

  // Whether the view lies in the content of a scroll view that could be as tall as it needs: not a
  // list's row, a pager's page or a text view.
  static bool inScrollContent(const ui::View& view) {
    for (auto v = view.superview(); v; v = v->superview()) {
      if (auto* scroller = dynamic_cast<const ui::ScrollView*>(v.get())) {
        return !dynamic_cast<const ui::TableView*>(scroller) && !dynamic_cast<const ui::TextView*>(scroller) &&
               !scroller->isPagingEnabled();
      }
    }
    return false;
  }

  const std::vector<AsDesigned>& asDesigned_;
  AlertPlacing placing_;
  ui::CurrentScreen screen_;
  std::string screenName_;
  ui::Rect band_;
  ui::Rect whole_;
  std::vector<Misfit> misfits_;
  std::vector<std::shared_ptr<ui::View>> inked_;  // the texts and pictures (g) measures
};

}  // namespace

std::vector<Misfit> misfitsOnScreen(const std::vector<AsDesigned>& asDesigned, const AlertPlacing& placing) {
  return ScreenJudge(asDesigned, placing).judge();
}

}  // namespace vorn::test

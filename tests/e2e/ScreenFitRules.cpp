#include "ScreenFitRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/drive/ScreenFit.h"
#include "platform/render/TextInk.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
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

bool isAsDesigned(const std::vector<AsDesigned>& designs, char rule, const std::string& screen, const ui::View& view) {
  for (const auto& d : designs) {
    if (d.rule == rule && screen == d.screen && view.name() == d.name) return true;
  }
  return false;
}

}  // namespace

std::string describe(const Misfit& misfit) {
  static const char* const rules[] = {
      "a view that takes touches lies out of reach", "the last row of a list cannot be swiped into view",
      "a text does not stand out from what lies beneath it", "a label is cut short",
      "a text shows fewer lines than it needs"};
  return std::string("(") + misfit.rule + ") " + rules[misfit.rule - 'a'] + ": " + misfit.view + " " + misfit.what;
}

namespace {

bool shownToJudge(const ui::View& view) { return !view.isHidden() && view.alpha() >= 0.01; }

// Walks the views of the screen that `show --all` lists (the rows a table has not made aside),
// judging each against the rules.
class ScreenJudge {
 public:
  explicit ScreenJudge(const std::vector<AsDesigned>& asDesigned) : asDesigned_(asDesigned) {}

  std::vector<Misfit> judge() {
    ui::Window::layoutAndDisplayAll();
    screen_ = ui::CurrentScreen::capture();
    screenName_ = screen_.controller ? screen_.controller->className() : std::string();
    band_ = ui::barsBand(screen_);
    whole_ = ui::Screen::mainScreen().bounds();
    for (const auto& view : screen_.screenViews) walk(*view, band_);
    for (const auto& view : screen_.overViews) walk(*view, whole_);
    judgeBarTitle();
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
    }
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

  // (c) a title or text that a user cannot read, (d) a label cut short, (e) a text that shows
  // fewer lines than it needs.
  void judgeText(const ui::View& view) {
    if (auto* textView = dynamic_cast<const ui::TextView*>(&view)) return judgeLines(*textView);
    auto* label = dynamic_cast<const ui::Label*>(&view);
    auto* button = dynamic_cast<const ui::Button*>(&view);
    auto* attributed = dynamic_cast<const ui::AttributedLabel*>(&view);
    if (!label && !button && !attributed) return;
    const bool recedes = button && !button->isEnabled();
    std::optional<ui::TextInk> ink;
    if (!recedes && !isAsDesigned(asDesigned_, 'c', screenName_, view)) ink = ui::measureTextInk(*sharedView(&view));
    if (ink) {
      if (ink->contrast < kLeastContrast) {
        misfits_.push_back({'c', misfitName(view), "draws its " + std::string(button ? "title" : "text") +
                                                   " with too little contrast: " + ink->describe()});
      } else if (ink->busyBeneath > kMostOtherInk) {
        misfits_.push_back({'c', misfitName(view), "is written across another drawing: " + ink->describe()});
      }
    }
    if (!label || label->text().empty()) return;
    // A label of several lines shows lines, not a width: (e) judges it.
    if (label->numberOfLines() != 1) return judgeLines(*label);
    const auto fit = ui::textFitOf(*label, whole_.width());
    if (fit.cutShort && fit.fitsScreenWidth && !isAsDesigned(asDesigned_, 'd', screenName_, *label)) {
      misfits_.push_back({'d', misfitName(view), fit.describe() + ", though the screen (" + pointsText(whole_.width()) +
                                                 " points) has room for it"});
      return;  // (e) would name the same cut
    }
    judgeLines(*label);
  }

  // (e) A label that shows fewer lines of its text than the text needs at its width (the lines
  // the painter draws, less those a view drawn after it covers), where it is meant to show them
  // all:
  //  - its frame stops short of the lines its limit lets it draw (or a later sibling covers
  //    them), and its frame follows its text (it is not of a fixed size and may take more than
  //    one line): what holds it (a row sized from it, a card, a panel) or a neighbour below it
  //    keeps it from growing;
  //  - the same, in the content of a scroll view (not a list, a pager or a text view), which can
  //    be as tall as the text;
  //  - a later sibling (or what it holds) is drawn over lines it draws, whatever its size;
  //  - its frame holds more lines than its line limit lets it draw, and it is not of a fixed size.
  // Cut by design, and let be: a label of a fixed size (its screen or its row's style sizes it, or
  // it shrinks its font; such a text is meant to end in "…") cut at its frame's foot or its line
  // limit outside a scroll view's content, and a label that draws as many lines as its limit lets
  // it where its frame holds no more. A one-line label that rule (d) names is not named again.
  void judgeLines(const ui::Label& label) {
    if (isAsDesigned(asDesigned_, 'e', screenName_, label)) return;
    const auto lines = ui::textLinesOf(label);
    if (!lines.cut()) return;
    const std::size_t limit = lines.allowed == 0 ? lines.needed : std::min(lines.allowed, lines.needed);
    const bool stopped = lines.shown < limit;
    std::string why;
    if (lines.coveredBy) {
      why = "under " + misfitName(*lines.coveredBy) + ", drawn after it";
    } else if (stopped && inScrollContent(label)) {
      why = "in a scroll view, whose content could hold it all";
    } else if (stopped && !label.hasFixedSize() && label.numberOfLines() != 1) {
      why = "its frame follows its text, but " + whatStops(label) + " stops it short";
    } else if (!label.hasFixedSize() && lines.allowed > 0 && lines.drawn == lines.allowed && lines.room > lines.allowed) {
      why = "its frame holds " + std::to_string(lines.room) + " lines";
    }
    if (why.empty()) return;
    misfits_.push_back({'e', misfitName(label), lines.describe() + ": " + why});
  }

  // (e) A text view scrolls through its whole text: its content holds it.
  void judgeLines(const ui::TextView& textView) {
    if (isAsDesigned(asDesigned_, 'e', screenName_, textView)) return;
    const auto lines = ui::textLinesOf(textView);
    if (!lines.cut()) return;
    misfits_.push_back({'e', misfitName(textView), lines.describe() + ": a text view whose content (" +
                                                       pointsText(textView.contentSize().height) +
                                                       " points high) does not hold its text"});
  }

  // What keeps a label that follows its text from growing further down: a shown sibling whose
  // top is its foot, or the foot of what holds it.
  static std::string whatStops(const ui::Label& label) {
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
  ui::CurrentScreen screen_;
  std::string screenName_;
  ui::Rect band_;
  ui::Rect whole_;
  std::vector<Misfit> misfits_;
};

}  // namespace

std::vector<Misfit> misfitsOnScreen(const std::vector<AsDesigned>& asDesigned) {
  return ScreenJudge(asDesigned).judge();
}

}  // namespace vorn::test

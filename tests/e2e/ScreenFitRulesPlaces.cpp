// The screens' check of where views lie as one painting of the screen puts them: the views on a
// bar, the views of a list's rows, and the field being edited with its caret while the keyboard is
// up.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScreenFitRulesInternal.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace vorn::test::fit {

namespace {

// A painting at one pixel a point: device pixels are window points.
constexpr double kPlacesScale = 1;

ui::Rect inPoints(const ui::Rect& device) {
  return {device.minX() / kPlacesScale, device.minY() / kPlacesScale, device.width() / kPlacesScale,
          device.height() / kPlacesScale};
}

// What is wrong with a rectangle that must lie within `area`: the sides it runs past, and how far.
std::string runsPast(const ui::Rect& rect, const ui::Rect& area) {
  std::string sides;
  const auto side = [&](const char* name, double by) {
    if (by <= 0.5) return;
    sides += (sides.empty() ? "" : ", ") + std::string(name) + " by " + pointsText(by) + " points";
  };
  side("its left edge", area.minX() - rect.minX());
  side("its right edge", rect.maxX() - area.maxX());
  side("its top", area.minY() - rect.minY());
  side("its foot", rect.maxY() - area.maxY());
  return sides;
}

// A view that shows a text of its own: what a row's stale frame puts beyond its row.
bool showsAText(const ui::View& view) {
  if (auto* label = dynamic_cast<const ui::Label*>(&view)) return !label->text().empty();
  if (auto* attributed = dynamic_cast<const ui::AttributedLabel*>(&view)) return !attributed->text().empty();
  if (auto* button = dynamic_cast<const ui::Button*>(&view)) return !button->currentTitle().empty();
  return dynamic_cast<const ui::TextField*>(&view) || dynamic_cast<const ui::TextView*>(&view);
}

}  // namespace

void ScreenJudge::walkBars() {
  if (!screen_.navigation) return;
  auto bar = screen_.navigation->navigationBar();
  if (!bar->isVisibleOnScreen()) return;
  if (auto item = bar->topItem(); item && item->titleView()) walkOnBar(*item->titleView());
  for (const auto& item : screen_.barItems())
    if (item->customView()) walkOnBar(*item->customView());
}

void ScreenJudge::walkOnBar(const ui::View& view) {
  if (!shownToJudge(view)) return;
  // Their texts and pictures show ink where the bar puts them, and each text whole (d, e, g); the
  // contrast (c) is measured on the window's views alone.
  if (dynamic_cast<const ui::ImageView*>(&view) || dynamic_cast<const ui::TextField*>(&view) ||
      dynamic_cast<const ui::TextView*>(&view))
    inked_.push_back(sharedView(&view));
  if (auto* label = dynamic_cast<const ui::Label*>(&view)) {
    inked_.push_back(sharedView(&view));
    if (!label->text().empty()) judgeCut(*label, label->numberOfLines());
  } else if (auto* attributed = dynamic_cast<const ui::AttributedLabel*>(&view)) {
    inked_.push_back(sharedView(&view));
    if (!attributed->text().empty()) judgeCut(*attributed, attributed->numberOfLines());
  } else if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
    inked_.push_back(sharedView(&view));
    if (!button->currentTitle().empty()) judgeButtonTitle(*button);
  }
  for (const auto& child : view.subviews()) walkOnBar(*child);
}

void ScreenJudge::judgePlaces() {
  const auto places = ui::painting::placesOnScreen(kPlacesScale);
  judgeViewsOnBars(places);
  judgeEditing(places);
}

void ScreenJudge::judgeViewsOnBars(const ui::painting::Paint::Places& places) {
  std::set<const ui::View*> named;
  for (const auto& placed : places.views) {
    if (!placed.bar) continue;
    // Only the outermost view that runs out is named: what it holds runs out with it.
    bool within = false;
    for (const ui::View* v = placed.view->superview().get(); v && !within; v = v->superview().get()) within = named.count(v) > 0;
    if (within) continue;
    const ui::Rect at = inPoints(placed.device);
    const ui::Rect bar = placed.bar->convertRect(placed.bar->bounds(), nullptr);
    std::string what;
    if (auto past = runsPast(at, bar); !past.empty()) what = "runs past the bar at " + placeText(bar) + ": " + past;
    if (auto past = runsPast(at, whole_); !past.empty())
      what += (what.empty() ? "" : "; ") + std::string("runs past the screen at ") + placeText(whole_) + ": " + past;
    if (what.empty()) continue;
    named.insert(placed.view.get());
    misfits_.push_back({'i', misfitName(*placed.view), "lies at " + placeText(at) + " and " + what});
  }
  // The caret of a field being edited on a bar, where the user looks for what is typed.
  for (const auto& caret : places.carets) {
    if (!caret.bar) continue;
    const ui::Rect at = inPoints(caret.device);
    if (auto past = runsPast(at, whole_); !past.empty())
      misfits_.push_back({'i', misfitName(*caret.view), "draws its caret at " + placeText(at) + ", off the screen at " +
                                                            placeText(whole_) + ": " + past});
  }
}

std::vector<Misfit> ScreenJudge::judgeEditingAlone() {
  look();
  judgeEditing(ui::painting::placesOnScreen(kPlacesScale));
  return std::move(misfits_);
}

void ScreenJudge::judgeEditing(const ui::painting::Paint::Places& places) {
  if (!ui::Keyboard::isVisible()) return;
  auto field = ui::Keyboard::firstResponder();
  const ui::Rect keyboard = ui::Keyboard::frame();
  if (!field) {
    misfits_.push_back({'j', "the keyboard", "is up at " + placeText(keyboard) +
                                                 " while nothing is being edited: it types nowhere and hides what lies there"});
    return;
  }
  // Where it was drawn last: a field on a bar where the bar puts it; none when it is not drawn.
  const ui::painting::Paint::Placed* placed = nullptr;
  for (const auto& p : places.views)
    if (p.view == field) placed = &p;
  const std::string named = misfitName(*field);
  if (!placed) {
    std::string why = "is drawn nowhere";
    if (!field->window()) {
      why = "lies in no window: on a screen that has gone or does not show";
    } else if (!field->isVisibleOnScreen()) {
      why = "is hidden";
    } else if (!ui::onScreenRect(*field)) {
      why = "lies off the screen";
    }
    misfits_.push_back({'j', named, "takes the typing while the keyboard is up, but " + why});
    return;
  }
  // What the user sees while typing: the area between the bars (the screen, for a field on a
  // bar), above the keyboard.
  ui::Rect area = placed->bar ? whole_ : band_;
  area = {area.minX(), area.minY(), area.width(), std::max(0.0, std::min(area.maxY(), keyboard.minY()) - area.minY())};
  const std::string where = "the area above the keyboard at " + placeText(area) + " (the keyboard at " + placeText(keyboard) + ")";
  const ui::Rect at = inPoints(placed->device);
  auto* text = dynamic_cast<const ui::TextView*>(field.get());
  if (!text) {
    if (auto past = runsPast(at, area); !past.empty())
      misfits_.push_back({'j', named, "lies at " + placeText(at) + ", outside " + where + ": " + past});
    if (!placed->bar) {
      const auto shows = ui::onScreenRect(*field);
      if (shows && runsPast(at, *shows).size())
        misfits_.push_back({'j', named, "lies at " + placeText(at) + ", but shows only at " + placeText(*shows) +
                                            ": what holds it cuts it"});
    }
  }
  // Its caret: a field's where the painter draws it; a text view's, its last line.
  std::optional<ui::Rect> caret;
  for (const auto& c : places.carets)
    if (c.view == field) caret = inPoints(c.device);
  if (text) {
    const ui::Rect line = text->convertRect(text->caretLineRect(), nullptr);
    if (line.height() > 0) caret = line;
    // A text view may reach under the keyboard; its part above it must show the caret's line.
    if (at.minY() > area.maxY() - 0.5)
      misfits_.push_back({'j', named, "lies at " + placeText(at) + ", wholly under the keyboard at " + placeText(keyboard)});
  }
  if (caret) {
    if (auto past = runsPast(*caret, area); !past.empty())
      misfits_.push_back({'j', named, std::string(text ? "has the line being typed" : "draws its caret") + " at " +
                                          placeText(*caret) + ", outside " + where + ": " + past});
  }
}

void ScreenJudge::judgeRowViews(const ui::View& cell, const ui::View& view) {
  for (const auto& child : view.subviews()) {
    if (!shownToJudge(*child)) continue;
    if (showsAText(*child)) {
      const ui::Rect at = child->convertRect(child->bounds(), &cell);
      if (auto past = runsPast(at, cell.bounds()); !past.empty()) {
        const auto table = [&]() -> const ui::TableView* {
          for (auto v = cell.superview(); v; v = v->superview())
            if (auto* t = dynamic_cast<const ui::TableView*>(v.get())) return t;
          return nullptr;
        }();
        const auto* row = dynamic_cast<const ui::TableViewCell*>(&cell);
        const auto path = table && row ? table->indexPathForCell(*row) : std::nullopt;
        misfits_.push_back({'k', misfitName(*child), "lies at " + placeText(at) + " in its row" +
                                                         (path ? " " + path->description() : std::string()) + " of " +
                                                         pointsText(cell.bounds().width()) + " × " +
                                                         pointsText(cell.bounds().height()) + " points: " + past +
                                                         ", under the next row or cut off"});
        continue;
      }
    }
    judgeRowViews(cell, *child);
  }
}

}  // namespace vorn::test::fit

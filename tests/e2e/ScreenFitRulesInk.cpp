// The screens' check of what one painting of the screen shows: the ink of every text and
// picture, and what lies over a text.
#include <algorithm>
#include <string>

#include "ScreenFitRulesInternal.h"
#include "platform/drive/ScreenFit.h"
#include "platform/render/TextInk.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace vorn::test::fit {

// Turns one measurement of the collected texts and pictures into misfits of rules (g) and (i), so
// inked_ must be filled before it runs. Each text goes through judgeCovered, which adds up the
// pixels hidden by covers that coverExcuse gives no reason for. The helpers below answer from the
// view tree, walking up superviews or down subviews; scrollsOutFrom also uses geometry and band_.
// The checks are independent, so one text can be reported more than once.
void ScreenJudge::judgeInk() {
  for (const auto& ink : ui::measureShownInk(inked_)) {
    const std::string name =
        ink.what.empty() ? misfitName(*ink.view) : ink.what + " " + ui::quoted(shortened(ink.text));
    if (!ink.picture) judgeCovered(ink, name);
    if (ink.inkless() || !ink.boxed.empty()) misfits_.push_back({'g', name, ink.describe()});
    // (i) A view on a bar that the bar lets run past the screen's edge.
    if (ink.offScreenPixels > 0) {
      const std::size_t all = ink.offScreenPixels + ink.drawnPixels + ink.hiddenPixels;
      misfits_.push_back({'i', name, "draws " + std::to_string(ink.offScreenPixels) + " of the " + std::to_string(all) +
                                         " pixels of its " + (ink.picture ? "picture" : "characters") +
                                         " past the screen's edge, where the user cannot see them"});
    }
  }
}

void ScreenJudge::judgeCovered(const ui::ShownInk& ink, const std::string& name) {
  // A screen dimmed over the text: a panel presented over it lies on the dimmed screen.
  if (2 * ink.dimmedPixels >= ink.drawnPixels + ink.hiddenPixels) return;
  // Only unexcused covers count. With 40 pixels drawn and 60 hidden, 50 unexcused ones make a
  // misfit (2 × 50 is not below 100), but 49 do not.
  std::size_t hidden = 0;
  const ui::View* by = nullptr;
  for (const auto& cover : ink.covers) {
    if (coverExcuse(ink, cover)) continue;
    hidden += cover.pixels;
    // The message names the first unexcused cover, though the count sums them all. It is never
    // null here, because coverExcuse excuses a cover without a view.
    if (!by) by = cover.view.get();
  }
  if (!by || 2 * hidden < ink.drawnPixels + ink.hiddenPixels) return;
  misfits_.push_back({'g', name, "lies under " + misfitName(*by) + ", drawn after it: it hides " + std::to_string(hidden) +
                                     " of the " + std::to_string(ink.drawnPixels + ink.hiddenPixels) +
                                     " pixels its characters cover"});
}

// The first reason that fits wins. The two tests for covers without a usable view must stay first,
// as the later ones dereference it.
const char* ScreenJudge::coverExcuse(const ui::ShownInk& ink, const ui::ShownInk::Cover& over) const {
  if (over.keyboard) return "the keyboard, up over the screen";
  const ui::View* cover = over.view.get();
  if (!cover) return "a toast over the screen";
  if (dynamic_cast<const ui::AlertBase*>(cover)) return "an alert or sheet over the screen";
  for (const ui::View* v = cover; v; v = v->superview().get())
    if (dynamic_cast<const ui::ProgressOverlay*>(v)) return "a progress overlay over the screen";
  if (onABar(*cover)) return "a bar, which content scrolls beneath";
  const ui::View* text = ink.view.get();
  // A text without a view skips the three tests that compare its place in the tree with the
  // cover's.
  if (text && screenRootOf(*text) != screenRootOf(*cover)) return "a screen, overlay or warning put over its screen";
  if (text && wheelPanelOver(*text, *cover)) return "a wheel's panel, raised over the screen as the keyboard is";
  if (text && scrollsOutFrom(*text, *cover)) return "what stays put over a scroll view, from under which its content scrolls";
  for (auto v = cover; v; v = v->superview().get())
    if (isAsDesigned(asDesigned_, 'g', screenName_, *v)) return "a view the design puts over the screen's list";
  return nullptr;
}

bool ScreenJudge::scrollsOutFrom(const ui::View& text, const ui::View& cover) const {
  const ui::ScrollView* scroller = nullptr;
  for (auto v = text.superview(); v && !scroller; v = v->superview()) scroller = dynamic_cast<const ui::ScrollView*>(v.get());
  // A cover inside the scroll view moves along with the text, so scrolling could not uncover it.
  if (!scroller || !scroller->isScrollEnabled() || cover.isDescendantOfView(scroller) || !text.superview()) return false;
  const auto shows = ui::onScreenRect(*scroller);
  if (!shows) return false;
  const ui::Rect over = cover.convertRect(cover.bounds(), nullptr);
  const ui::Rect area = shows->intersection(band_).value_or(ui::Rect{});
  // The clear strips beside the cover: with the area at y 64–504 and the cover at y 400–460, 336
  // points above and 44 below. A cover reaching past the area's top leaves 0 above.
  const ui::Rect above{area.minX(), area.minY(), area.width(), std::max(0.0, over.minY() - area.minY())};
  const ui::Rect below{area.minX(), over.maxY(), area.width(), std::max(0.0, area.maxY() - over.maxY())};
  for (const auto& clear : {above, below}) {
    if (clear.height() > 0 && ui::reachOf(*text.superview(), text.frame(), clear).whole) return true;
  }
  return false;
}

bool ScreenJudge::wheelPanelOver(const ui::View& text, const ui::View& cover) {
  // Climbing stops at the first view that also holds the text, so a wheel elsewhere on the same
  // screen excuses nothing.
  for (const ui::View* v = &cover; v && !text.isDescendantOfView(v); v = v->superview().get()) {
    if (holdsAWheel(*v)) return true;
  }
  return false;
}
bool ScreenJudge::holdsAWheel(const ui::View& view) {
  if (dynamic_cast<const ui::PickerView*>(&view)) return true;
  for (const auto& child : view.subviews())
    if (holdsAWheel(*child)) return true;
  return false;
}

const ui::View* ScreenJudge::screenRootOf(const ui::View& view) {
  const ui::View* root = &view;
  const ui::View* inner = nullptr;
  for (auto v = view.superview(); v; v = v->superview()) {
    if (dynamic_cast<const ui::Window*>(v.get())) break;
    inner = root;
    root = v.get();
  }
  // For a label in a screen in a container on a window, the climb ends with the container as root
  // and the screen as inner. Returning the screen keeps two screens in one container apart.
  if (dynamic_cast<const ui::TransitionContainerView*>(root) && inner) return inner;
  return root;
}

}  // namespace vorn::test::fit

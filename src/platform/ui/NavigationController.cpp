/*
 * Keeps a stack of child controllers with the last one on screen. Push, the pops and
 * setViewControllers() only build the wanted stack and hand it to transition(), which compares it
 * with the old one, tells the screens and the delegate, and lets showTopView() swap the views.
 * When the delegate supplies an animator, customTransition() takes over and ends in a callback
 * that either completes the change or puts the old stack back; until then customRunning_ makes
 * pushes and pops refuse and stops the child layout. layoutChildViews() fits the top view to the
 * navigation bar and the tab bar, and barChanged() runs it again when the navigation bar changes.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace ui {

NavigationController::NavigationController() = default;

// The stack is set after make_shared and not in a constructor, because transition() and
// navigationBar() use weak_from_this(), which is empty until a shared_ptr owns the object.
std::shared_ptr<NavigationController> NavigationController::withRoot(const std::shared_ptr<ViewController>& root) {
  auto nav = std::make_shared<NavigationController>();
  nav->initWithRootViewController(root);
  return nav;
}

void NavigationController::initWithRootViewController(const std::shared_ptr<ViewController>& root) {
  setViewControllers({root}, false);
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  const auto& stack = childViewControllers();
  return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  if (auto presented = presentedViewController()) return presented;
  return topViewController();
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
  if (!bar_) {
    bar_ = std::make_shared<NavigationBar>();
    // Set before setHidden(), so that the bar can already reach its controller; weak, because the
    // controller owns the bar.
    bar_->controller_ = std::static_pointer_cast<NavigationController>(weak_from_this().lock());
    bar_->setHidden(barHidden_);
  }
  return bar_;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
  // Kept even before there is a bar: navigationBar() applies it when it makes one. The unnamed
  // second argument has no effect.
  barHidden_ = hidden;
  if (bar_) bar_->setHidden(hidden);
  barChanged();
}

void NavigationController::barChanged() {
  if (!isViewLoaded()) return;
  layoutChildViews();
  setNeedsChildLayout();
}

void NavigationController::setNeedsChildLayout() {
  if (!isViewLoaded()) return;
  view_->setNeedsLayout();
  // The bar shows the items of the stack as it stands now.
  if (bar_) bar_->setNeedsLayout();
  if (auto tabs = tabBarController(); tabs && tabs->isViewLoaded()) tabs->view()->setNeedsLayout();
}

void NavigationController::layoutChildViews() {
  auto top = topViewController();
  // A custom transition places the views itself until it ends.
  if (!top || customRunning_ || !top->isViewLoaded() || top->view_->superview() != view_) return;
  const Rect area = view_->bounds();
  // Starts as the whole height of the view; each bar that shows then takes its part. With the
  // bar's frame from loadView(), 20 + 44 puts its lower edge at 64.
  ChildPlace place{area.minY(), area.maxY(), {}};
  if (bar_ && !barHidden_ && !bar_->isHidden() && bar_->superview() == view_) {
    place.belowTopBar(*top, bar_->frame().maxY(), bar_->isTranslucent());
  }
  // The tab bar lies over the foot of this controller's view when the tab bar controller lets
  // its view reach under the bar.
  if (auto tabs = tabBarController(); tabs && tabs->isViewLoaded() && view_->isDescendantOfView(tabs->view().get())) {
    auto tabBar = tabs->tabBar();
    if (tabs->isTabBarShown() && tabBar->superview()) {
      place.aboveBottomBar(*top, tabBar->convertRect(tabBar->bounds(), view_.get()).minY(), tabBar->isTranslucent());
    }
  }
  placeChildView(*top, area.minX(), area.width(), place);
}

void NavigationController::loadView() {
  Rect screen = Screen::mainScreen().bounds();
  setView(std::make_shared<View>(screen));
  auto bar = navigationBar();
  bar->setFrame({0, 20, screen.width(), NavigationBar::kHeight});
  // The bar goes in before the top view, which showTopView() then slips beneath it so that the bar
  // is drawn over it.
  view_->addSubview(bar);
  showTopView();
}

void NavigationController::showTopView() {
  if (!isViewLoaded()) return;
  auto top = topViewController();
  for (const auto& child : childViewControllers()) {
    // Asking isViewLoaded() first keeps covered screens from loading their views just to be taken
    // off.
    if (child != top && child->isViewLoaded() && child->view_->superview() == view_) child->view_->removeFromSuperview();
  }
  if (!top) return;
  auto v = top->view();
  if (v->superview() != view_) {
    v->setFrame(view_->bounds());
    if (bar_ && bar_->superview() == view_) {
      view_->insertSubviewBelow(v, bar_.get());
    } else {
      view_->addSubview(v);
    }
  }
  // In its place at once, as far as the bars stand now; the layout pass follows what the top
  // screen's appearance changes of them.
  layoutChildViews();
  setNeedsChildLayout();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
  auto top = topViewController();
  if (!top) return {};
  return {top};
}

// Compares the stacks by identity: from [A, B, C] to [A, D], B and C are removed and D is added,
// while A is told nothing about its parent. Joining, the swap of the views and leaving follow in
// that order; a leaving screen gets willMove while its old parent is still set and didMove once it
// is cleared.
void NavigationController::transition(std::vector<std::shared_ptr<ViewController>> stack, bool animated, bool pushing) {
  auto self = std::static_pointer_cast<NavigationController>(weak_from_this().lock());
  const auto oldStack = childViewControllers();
  auto oldTop = topViewController();
  auto newTop = stack.empty() ? nullptr : stack.back();
  const bool shown = isAppearedOrAppearing();

  std::vector<std::shared_ptr<ViewController>> removed;
  for (const auto& c : oldStack) {
    if (std::find(stack.begin(), stack.end(), c) == stack.end()) removed.push_back(c);
  }
  std::vector<std::shared_ptr<ViewController>> added;
  for (const auto& c : stack) {
    if (std::find(oldStack.begin(), oldStack.end(), c) == oldStack.end()) added.push_back(c);
  }

  auto delegate = delegate_.lock();
  // A custom transition needs a controller that has appeared or is appearing, an animated change
  // and two different tops; if the delegate gives no animator, the plain path below runs.
  if (shown && animated && delegate && oldTop && newTop && oldTop != newTop && isViewLoaded()) {
    auto animator = delegate->animationControllerForOperation(
        *this, pushing ? NavigationControllerOperation::Push : NavigationControllerOperation::Pop, *oldTop, *newTop);
    if (animator) {
      customTransition(stack, oldStack, added, removed, oldTop, newTop, pushing, animator,
                       delegate->interactionControllerForAnimationController(*this, animator));
      return;
    }
  }

  // The new screens join the stack first, so that their viewDidLoad finds its navigation
  // controller and the stack as it will be.
  for (const auto& c : added) addChildViewController(c);
  children_ = stack;
  if (pushing && newTop) newTop->movingToParent_ = true;
  for (const auto& c : removed) c->movingFromParent_ = true;

  AppearanceBatch batch;
  if (newTop != oldTop) {
    // The order matters: the new view loads before the delegate hears of it, the old top starts to
    // disappear while its view is still in place, and the new one starts to appear once its view
    // is in.
    if (newTop && isViewLoaded()) newTop->view();
    if (shown && delegate && newTop) delegate->willShowViewController(*this, *newTop, animated);
    if (shown && oldTop) batch.begin(oldTop, false, animated);
    showTopView();
    if (shown && newTop) batch.begin(newTop, true, animated);
    // The bar shows the new top's items: a field being edited on the old one's has left the screen.
    Keyboard::settle();
  }
  for (const auto& c : removed) {
    if (c->isViewLoaded() && c->view_->superview() == view_) c->view_->removeFromSuperview();
    c->willMoveToParentViewController(nullptr);
    // Kept by the batch until its disappearance has run; then only its other owners hold it.
    batch.touch(c);
    c->parent_.reset();
    c->didMoveToParentViewController(nullptr);
  }
  for (const auto& c : added) c->didMoveToParentViewController(this);
  // A screen that hides the tab bar when pushed may have come or gone without the top changing.
  setNeedsChildLayout();

  std::function<void()> after;
  if (shown && newTop != oldTop && newTop) {
    std::weak_ptr<NavigationController> weakSelf = self;
    std::weak_ptr<ViewController> weakTop = newTop;
    // Weak pointers, so that a pending call keeps neither the controller nor the screen alive. The
    // function stays empty when the top did not change or the controller is not on screen.
    after = [weakSelf, weakTop, animated] {
      auto nav = weakSelf.lock();
      auto top = weakTop.lock();
      if (!nav || !top) return;
      if (auto d = nav->delegate_.lock()) d->didShowViewController(*nav, *top, animated);
    };
  }
  batch.commit(std::move(after));
}

void NavigationController::customTransition(const std::vector<std::shared_ptr<ViewController>>& stack,
                                            const std::vector<std::shared_ptr<ViewController>>& oldStack,
                                            const std::vector<std::shared_ptr<ViewController>>& added,
                                            const std::vector<std::shared_ptr<ViewController>>& removed,
                                            const std::shared_ptr<ViewController>& oldTop,
                                            const std::shared_ptr<ViewController>& newTop, bool pushing,
                                            const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator,
                                            const std::shared_ptr<ViewControllerInteractiveTransitioning>& interaction) {
  auto self = std::static_pointer_cast<NavigationController>(weak_from_this().lock());
  // Set first: from here layoutChildViews() leaves the views to the animator, and pushes and pops
  // are refused until the finish callback clears it.
  customRunning_ = true;
  for (const auto& c : added) addChildViewController(c);
  children_ = stack;
  if (pushing) newTop->movingToParent_ = true;
  for (const auto& c : removed) c->movingFromParent_ = true;
  newTop->view()->setFrame(view_->bounds());
  if (auto d = delegate_.lock()) d->willShowViewController(*this, *newTop, true);
  auto batch = std::make_shared<AppearanceBatch>();
  batch->begin(oldTop, false, true);
  batch->begin(newTop, true, true);
  // The bar shows the new top's items from the start: a field being edited on the old one's
  // leaves the screen with it.
  Keyboard::settle();

  TransitionContext::Setup setup;
  setup.container = view_;
  setup.from = oldTop;
  setup.to = newTop;
  setup.fromInitialFrame = oldTop->view()->frame();
  setup.fromFinalFrame = view_->bounds();
  setup.toFinalFrame = view_->bounds();
  setup.style = ModalPresentationStyle::None;
  setup.animator = animator;
  std::weak_ptr<NavigationController> weakSelf = self;
  // Holds the screens and the batch strongly, so popped screens live until the transition ends,
  // but the controller weakly; if that is gone, nothing is done.
  setup.finish = [weakSelf, oldStack, added, removed, oldTop, newTop, batch](bool done) {
    auto nav = weakSelf.lock();
    if (!nav) return;
    // Cleared before showTopView(), whose layoutChildViews() would otherwise return without
    // placing the view.
    nav->customRunning_ = false;
    if (done) {
      for (const auto& c : removed) {
        if (c->isViewLoaded() && c->view_->superview() == nav->view_) c->view_->removeFromSuperview();
        c->willMoveToParentViewController(nullptr);
        batch->touch(c);
        c->parent_.reset();
        c->didMoveToParentViewController(nullptr);
      }
      for (const auto& c : added) {
        batch->touch(c);
        c->didMoveToParentViewController(nav.get());
      }
      nav->showTopView();
      std::weak_ptr<ViewController> weakTop = newTop;
      batch->commit([weakSelf, weakTop] {
        auto n = weakSelf.lock();
        auto top = weakTop.lock();
        if (!n || !top) return;
        if (auto d = n->delegate_.lock()) d->didShowViewController(*n, *top, true);
      });
      return;
    }
    // Cancelled: the stack and the views as they were.
    for (const auto& c : added) c->parent_.reset();
    // The old stack must be back before showTopView(), which reads the top from it and puts that
    // view in again if the animator took it out.
    nav->children_ = oldStack;
    if (newTop->isViewLoaded() && newTop->view_->superview() == nav->view_) newTop->view_->removeFromSuperview();
    nav->showTopView();
    AppearanceBatch undo;
    undo.begin(newTop, false, true);
    undo.begin(oldTop, true, true);
    for (const auto& c : added) undo.touch(c);
    for (const auto& c : removed) undo.touch(c);
    undo.commit();
  };
  std::make_shared<TransitionContext>(std::move(setup))->start(interaction);
}

bool NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
  // Refused with the stack unchanged: null, this controller, another navigation controller, a
  // screen that already has a parent or is presented, and any push during a custom transition.
  if (!controller || controller.get() == this || customRunning_) return false;
  if (std::dynamic_pointer_cast<NavigationController>(controller)) return false;
  if (controller->parentViewController() || controller->presentingViewController()) return false;
  auto stack = childViewControllers();
  stack.push_back(controller);
  transition(std::move(stack), animated, true);
  return true;
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  auto stack = childViewControllers();
  // The root is not popped. A custom transition can still be cancelled after this returns, and
  // then the returned screen goes back on the stack.
  if (stack.size() < 2 || customRunning_) return nullptr;
  auto popped = stack.back();
  stack.pop_back();
  transition(std::move(stack), animated, false);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
  auto stack = childViewControllers();
  auto it = std::find(stack.begin(), stack.end(), controller);
  if (it == stack.end() || customRunning_) return {};
  // Copied before the erase. From [A, B, C, D] to B this returns C and D; to D, already the top,
  // it returns nothing and starts no transition.
  std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack.end());
  if (popped.empty()) return {};
  stack.erase(it + 1, stack.end());
  transition(std::move(stack), animated, false);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
  auto stack = childViewControllers();
  if (stack.empty()) return {};
  return popToViewController(stack.front(), animated);
}

void NavigationController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                                              bool animated) {
  std::vector<std::shared_ptr<ViewController>> stack;
  for (const auto& c : controllers) {
    // Null, this controller and repeats are passed over, the first of a repeat being kept: {A, B,
    // A} becomes [A, B].
    if (!c || c.get() == this || std::find(stack.begin(), stack.end(), c) != stack.end()) continue;
    if (std::dynamic_pointer_cast<NavigationController>(c)) continue;
    stack.push_back(c);
  }
  const auto& old = childViewControllers();
  // The direction follows the new top: from [A, B], a stack [A, C] counts as a push since C is
  // new, while [A] or [B, A] counts as a pop, as does an empty stack.
  const bool pushing = !stack.empty() && std::find(old.begin(), old.end(), stack.back()) == old.end();
  transition(std::move(stack), animated, pushing);
}

}  // namespace ui

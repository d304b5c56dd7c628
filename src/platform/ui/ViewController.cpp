/*
 * Runs the life of a screen: its view is loaded on first need, its appearance state moves between
 * shown and gone, and links tie it to its container and to the screen it presents or is presented
 * by. Will-calls run at once as beginAppearance walks down the children, while
 * AppearanceBatch::commit posts the matching did-calls to the main run loop. Presenting and
 * dismissing go through the outermost container, which holds the links, and either swap the views
 * directly or hand them to a TransitionContext whose finish callback completes or undoes the
 * change. Links are set before views enter a window, so that a presented screen does not count as
 * free-standing.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/core/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Where the view of a screen covered by a plain presentation was taken from, to go back there
// when the presentation is dismissed.
struct CoveredViewPlace {
  // The map's key is a bare address, which a later object may reuse; an entry counts only when
  // this pointer still locks to the presenter in hand.
  std::weak_ptr<ViewController> controller;
  std::weak_ptr<View> superview;
};

// presentViewController writes an entry just before it takes a covered view away, and
// dismissViewControllerAnimated reads it and erases it.
std::map<const ViewController*, CoveredViewPlace>& coveredViewPlaces() {
  static std::map<const ViewController*, CoveredViewPlace> places;
  return places;
}

}  // namespace

namespace {

// Whether a presentation of that style takes the presenter's view off the screen (and so
// gives the presenter its disappearance). Over-styles and custom presentations leave it.
bool coversPresenter(ModalPresentationStyle style) {
  switch (style) {
    case ModalPresentationStyle::Custom:
    case ModalPresentationStyle::OverFullScreen:
    case ModalPresentationStyle::OverCurrentContext:
    case ModalPresentationStyle::None:
      return false;
    // A style not listed above counts as covering, so a new style that leaves the presenter
    // visible has to be added to the list.
    default:
      return true;
  }
}

}  // namespace

// ---- appearance batches ----

void ViewController::AppearanceBatch::begin(const std::shared_ptr<ViewController>& controller, bool appearing,
                                            bool animated) {
  // began_ collects the controller and those children whose state really changed, parents first;
  // commit later ends them in that order.
  if (controller) controller->beginAppearance(appearing, animated, began_);
}

// The lists move into the posted task, whose shared pointers keep the screens alive until their
// did-calls have run. An empty batch still posts when there is a completion, so that the
// completion comes after this call returns.
void ViewController::AppearanceBatch::commit(std::function<void()> after) {
  if (began_.empty() && touched_.empty() && !after) return;
  platform::RunLoop::main().post([began = std::move(began_), touched = std::move(touched_), after = std::move(after)] {
    // All did-calls run before any flag is cleared, so that viewDidAppear or viewDidDisappear can
    // still ask whether the screen is being presented, dismissed or moved. The completion comes
    // last and finds the flags down.
    for (const auto& c : began) c->endAppearance();
    for (const auto& c : began) c->clearTransitionFlags();
    for (const auto& c : touched) c->clearTransitionFlags();
    if (after) after();
  });
  // A moved-from vector has no promised content; clearing makes the batch empty and ready for use
  // again.
  began_.clear();
  touched_.clear();
}

// ---- ViewController ----

ViewController::ViewController() = default;

ViewController::ViewController(std::string nibName) : nibName_(std::move(nibName)) {}

ViewController::~ViewController() = default;

// loadingView_ stops recursion: a loadView that asks for view() before setting one gets null. It
// is lowered before viewDidLoad, which finds view_ already set.
std::shared_ptr<View> ViewController::view() {
  if (!view_ && !loadingView_) {
    loadingView_ = true;
    loadView();
    // Covers a loadView that returned without setting a view, so that viewDidLoad has one to work
    // on.
    if (!view_) setView(std::make_shared<View>(Screen::mainScreen().bounds()));
    loadingView_ = false;
    viewDidLoad();
  }
  return view_;
}

// Keeps both directions in step: the old view loses its link back before the new one gets it.
// weak_from_this() is empty until a shared_ptr owns the controller, so a view set in a constructor
// gets no link back.
void ViewController::setView(const std::shared_ptr<View>& view) {
  if (view_ == view) return;
  if (view_) view_->viewController_.reset();
  view_ = view;
  if (view_) view_->viewController_ = weak_from_this();
}

void ViewController::loadView() {
  if (!nibName_.empty()) {
    // The first top-level object of the nib becomes the view. A nib that yields no objects falls
    // through to the plain view of screen size.
    auto objects = Nib::loadNibNamed(nibName_, weak_from_this().lock());
    if (!objects.empty()) {
      setView(objects.front());
      return;
    }
  }
  setView(std::make_shared<View>(Screen::mainScreen().bounds()));
}

// Asking for the state a controller already has or is heading for does nothing, and its children
// are not visited either. A change of direction midway is allowed: Appearing can turn to
// Disappearing without a viewDidAppear between.
void ViewController::beginAppearance(bool appearing, bool animated, std::vector<std::shared_ptr<ViewController>>& began) {
  auto self = weak_from_this().lock();
  if (appearing) {
    if (isAppearedOrAppearing()) return;
    // Loads the view first, so that viewDidLoad comes before viewWillAppear.
    view();
    appearState_ = AppearState::Appearing;
    lastAnimated_ = animated;
    // Recorded before the hook and before the children, which puts a container ahead of its
    // children in the did-calls. A controller that no shared_ptr owns is not recorded and gets no
    // did-call from the batch.
    if (self) began.push_back(self);
    viewWillAppear(animated);
  } else {
    if (appearState_ == AppearState::Disappeared || appearState_ == AppearState::Disappearing) return;
    appearState_ = AppearState::Disappearing;
    lastAnimated_ = animated;
    if (self) began.push_back(self);
    viewWillDisappear(animated);
  }
  for (const auto& child : appearanceChildren()) child->beginAppearance(appearing, animated, began);
}

// The present state decides which did-call runs, not the direction the batch began with. If a
// screen turns from Appearing to Disappearing before the first batch's task runs, that task gives
// viewDidDisappear, and the second batch's finds nothing left to do and returns false.
bool ViewController::endAppearance() {
  if (appearState_ == AppearState::Appearing) {
    appearState_ = AppearState::Appeared;
    viewDidAppear(lastAnimated_);
    return true;
  }
  if (appearState_ == AppearState::Disappearing) {
    appearState_ = AppearState::Disappeared;
    viewDidDisappear(lastAnimated_);
    return true;
  }
  return false;
}

void ViewController::clearTransitionFlags() {
  movingToParent_ = false;
  movingFromParent_ = false;
  beingPresented_ = false;
  beingDismissed_ = false;
}

// The child must ask for the edge, and an opaque bar needs its further consent through
// extendedLayoutIncludesOpaqueBars_.
bool ViewController::extendsUnderBar(const ViewController& child, unsigned edge, bool translucent) {
  return (child.edgesForExtendedLayout_ & edge) != 0 && (translucent || child.extendedLayoutIncludesOpaqueBars_);
}

// `foot` is the bar's lower edge. With minY 0 and foot 64, a child that extends under the bar
// keeps minY 0 and gets covered.top 64; another starts at minY 64 with nothing covered. The outer
// min keeps minY from passing maxY, so the height is never made negative.
void ViewController::ChildPlace::belowTopBar(const ViewController& child, double foot, bool translucent) {
  if (extendsUnderBar(child, RectEdge::Top, translucent)) {
    covered.top = std::max(0.0, foot - minY);
  } else {
    minY = std::min(maxY, std::max(minY, foot));
  }
}

void ViewController::ChildPlace::aboveBottomBar(const ViewController& child, double top, bool translucent) {
  // The bar begins at or below the place's end and takes nothing from it.
  if (top >= maxY) return;
  if (extendsUnderBar(child, RectEdge::Bottom, translucent)) {
    // With maxY 568 and a bar top at 519, 49 points are covered, or else maxY becomes 519. A top
    // above minY counts as minY, so no more than the place's own height is covered.
    covered.bottom = maxY - std::max(top, minY);
  } else {
    maxY = std::max(minY, top);
  }
}

void ViewController::placeChildView(ViewController& child, double x, double width, const ChildPlace& place) {
  // Reads view_ rather than view(), so that placing a child does not load its view early.
  if (!child.view_) return;
  child.view_->setFrame({x, place.minY, width, place.maxY - place.minY});
  const EdgeInsets& covered = place.covered;
  // A container passes the bars on to its own children; a screen insets its scroll view: its view
  // itself, or the view's first subview.
  if (dynamic_cast<NavigationController*>(&child) || dynamic_cast<TabBarController*>(&child)) return;
  if (!child.adjustsScrollViewInsets_) return;
  auto scroll = std::dynamic_pointer_cast<ScrollView>(child.view_);
  if (!scroll && !child.view_->subviews().empty()) scroll = std::dynamic_pointer_cast<ScrollView>(child.view_->subviews().front());
  // Zero insets are passed on too, so that insets from a bar that no longer covers the view do not
  // linger.
  if (scroll) scroll->setBarInsets(covered);
}

// For containers that time their children's appearance by hand: manualBatch_ holds what began
// until endAppearanceTransition.
void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
  beginAppearance(isAppearing, animated, manualBatch_);
}

void ViewController::endAppearanceTransition() {
  // Taken out before the walk, so that a did-call which begins another transition fills a fresh
  // list instead of the one being walked. The did-calls run at once here, not through the run
  // loop.
  auto batch = std::move(manualBatch_);
  manualBatch_.clear();
  for (const auto& c : batch) c->endAppearance();
}

// With any of these three links set, the appearance is driven from elsewhere.
bool ViewController::isFreeStanding() const {
  return parent_.expired() && presenting_.expired() && rootOf_.expired();
}

// Gives an unlinked screen its appearance as its view enters or leaves a window. Linked screens
// are passed over, since their own transitions send the calls with the right animated value and at
// the right moment.
void ViewController::rootViewMovedToWindow(bool inWindow) {
  if (!isFreeStanding()) return;
  AppearanceBatch batch;
  batch.begin(weak_from_this().lock(), inWindow, false);
  batch.commit();
}

void ViewController::setTitle(const std::string& title) {
  title_ = title;
  navigationItem()->setTitle(title);
  // A tab bar item not yet made needs no update: tabBarItem() takes title_ when it makes one.
  if (tabBarItem_) tabBarItem_->setTitle(title);
}

std::shared_ptr<NavigationItem> ViewController::navigationItem() {
  if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>(title_);
  return navigationItem_;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
  if (!tabBarItem_) {
    tabBarItem_ = std::make_shared<TabBarItem>();
    tabBarItem_->setTitle(title_);
  }
  return tabBarItem_;
}

// After a null item, the next tabBarItem() call makes a fresh one from title_.
void ViewController::setTabBarItem(const std::shared_ptr<TabBarItem>& item) { tabBarItem_ = item; }

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
  if (!child || child.get() == this) return;
  if (child->parent_.lock().get() == this) return;
  // Leaves the former parent first, so that a child is never in two lists. Only the will-call is
  // made here; as on the platform, the did-call is left to the code that adds the child.
  child->removeFromParentViewController();
  child->willMoveToParentViewController(this);
  children_.push_back(child);
  child->parent_ = weak_from_this();
}

void ViewController::removeFromParentViewController() {
  auto parent = parent_.lock();
  if (!parent) return;
  // The parent's list may hold the last reference; without this one, the erase below could destroy
  // the controller while its own method runs.
  auto keep = weak_from_this().lock();
  auto& list = parent->children_;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; }), list.end());
  parent_.reset();
  didMoveToParentViewController(nullptr);
}

// Starts at the parent, so a navigation controller does not find itself, and the nearest one wins
// when they are nested.
std::shared_ptr<NavigationController> ViewController::navigationController() const {
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
  }
  return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(p)) return tabs;
  }
  return nullptr;
}

// Null when no shared_ptr owns this controller; callers check for it.
std::shared_ptr<ViewController> ViewController::outermost() {
  auto c = weak_from_this().lock();
  while (c) {
    auto p = c->parent_.lock();
    if (!p) break;
    c = p;
  }
  return c;
}

// A refusal returns false before any link or view is changed, and the completion is then not
// called.
bool ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
  auto presenter = outermost();
  if (!controller || !presenter || controller == presenter) return false;
  // The platform refuses (with a console warning) to present from a screen that already
  // presents one, that is not on screen, or to present a screen shown elsewhere.
  if (presenter->presented_) return false;
  if (!controller->parent_.expired() || !controller->presenting_.expired() || !controller->rootOf_.expired()) {
    return false;
  }
  // A presenter whose view was never loaded is not on screen; view_ is read directly so that
  // asking does not load it.
  auto window = presenter->view_ ? presenter->view_->window() : nullptr;
  if (!window) return false;

  if (animated) {
    if (auto td = controller->transitioningDelegate()) {
      // The delegate gets both the outermost presenter and, as the source, the controller the call
      // was made on. Without an animator the plain path below is taken.
      if (auto animator = td->animationControllerForPresentedController(*controller, *presenter, *this)) {
        presentCustom(presenter, controller, animator, td->interactionControllerForPresentation(animator),
                      std::move(completion));
        return true;
      }
    }
  }

  // Linked before the view loads, so that viewDidLoad can already find its presenter.
  presenter->presented_ = controller;
  controller->presenting_ = presenter;
  controller->beingPresented_ = true;
  const bool covers = coversPresenter(controller->presentationStyle_);

  // The presented screen loads first, then the will-calls run, as for a push.
  auto view = controller->view();
  // The presenter's viewWillDisappear comes first, then the new view enters the window, then
  // viewWillAppear runs with the view in place.
  AppearanceBatch batch;
  if (covers) batch.begin(presenter, false, animated);
  view->setFrame(window->bounds());
  window->addSubview(view);
  batch.begin(controller, true, animated);
  if (covers && presenter->view_) {
    // The superview must be noted before the removal below, which loses it.
    coveredViewPlaces()[presenter.get()] = {presenter, presenter->view_->superview()};
    presenter->view_->removeFromSuperview();
  }
  // Makes sure the flags are cleared even if begin recorded nothing for this controller.
  batch.touch(controller);
  batch.commit(std::move(completion));
  return true;
}

// A screen that presents something dismisses that and all above it; otherwise it is dismissed
// itself. If A presents B and B presents C, a call on A removes B and C, while a call on B or on C
// removes just C.
void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
  auto target = outermost();
  if (!target) return;
  std::shared_ptr<ViewController> presenter;
  if (target->presented_) {
    presenter = target;
  } else {
    presenter = target->presenting_.lock();
  }
  if (!presenter || !presenter->presented_) return;

  std::vector<std::shared_ptr<ViewController>> chain;
  for (auto c = presenter->presented_; c; c = c->presented_) chain.push_back(c);
  auto first = chain.front();
  if (first->beingDismissed_) return;  // a custom dismissal is under way
  // A custom animation is asked for only when a single screen goes; a longer chain takes the plain
  // path.
  if (animated && chain.size() == 1) {
    if (auto td = first->transitioningDelegate()) {
      if (auto animator = td->animationControllerForDismissedController(*first)) {
        dismissCustom(presenter, first, animator, td->interactionControllerForDismissal(animator), std::move(completion));
        return;
      }
    }
  }
  // The window the chain shows in: that of its top screen, which covers those beneath it (their
  // views are off the window then).
  std::shared_ptr<Window> window;
  for (auto it = chain.rbegin(); it != chain.rend() && !window; ++it)
    if ((*it)->view_) window = (*it)->view_->window();

  AppearanceBatch batch;
  // What shows goes: the top screen, and those beneath it that an over-style left visible.
  for (std::size_t i = chain.size(); i-- > 0;) {
    // Set before begin, so that viewWillDisappear can already see it.
    chain[i]->beingDismissed_ = true;
    batch.begin(chain[i], false, animated);
    // Screens beneath a covering one had their disappearance when it was presented, so the walk
    // stops here.
    if (coversPresenter(chain[i]->presentationStyle_)) break;
  }
  const bool covered = coversPresenter(first->presentationStyle_);
  if (covered && window && presenter->view_ && !presenter->view_->superview()) {
    // Back where it was: a screen shown in a custom presentation's container goes back into it,
    // so that the container does not stay behind, empty, taking the touches over the window.
    auto place = coveredViewPlaces().find(presenter.get());
    std::shared_ptr<View> container;
    if (place != coveredViewPlaces().end() && place->second.controller.lock() == presenter)
      container = place->second.superview.lock();
    // The noted container is used only while it is still in the same window. The window itself
    // goes to the other branch, since adding there would put the presenter's view above the chain.
    if (container && container.get() != window.get() && container->window() == window) {
      container->addSubview(presenter->view_);
    } else {
      // Beneath the lowest screen of the chain that shows (the first one's view is off the window
      // when a screen over it covers it), in place of the chain.
      const View* lowest = nullptr;
      for (const auto& c : chain) {
        if (!c->view_ || c->view_->window() != window) continue;
        // The view the window holds it in (a custom presentation's container, or the view itself).
        std::shared_ptr<View> held = c->view_;
        while (held->superview() && held->superview() != window) held = held->superview();
        lowest = held.get();
        break;
      }
      window->insertSubviewBelow(presenter->view_, lowest);
    }
  }
  coveredViewPlaces().erase(presenter.get());
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!(*it)->view_) continue;
    // Fetched before the removal, after which the view no longer knows its superview.
    auto holder = std::dynamic_pointer_cast<TransitionContainerView>((*it)->view_->superview());
    (*it)->view_->removeFromSuperview();
    // A custom presentation's container goes with the screen it held, not to stay behind, empty,
    // taking the touches over the window.
    if (holder && holder->subviews().empty()) holder->removeFromSuperview();
  }
  // The links go only after the views have left: until then the screens are not free-standing, and
  // rootViewMovedToWindow ignores the move. `chain` keeps the controllers alive meanwhile.
  presenter->presented_.reset();
  for (auto& c : chain) {
    c->presenting_.reset();
    c->presented_.reset();
    batch.touch(c);
  }
  // The presenter appears only if its view really got back into a window that shows, and after the
  // dismissed views are gone.
  if (covered && presenter->view_ && presenter->view_->window() && !presenter->view_->window()->isHidden()) {
    batch.begin(presenter, true, animated);
  }
  batch.commit(std::move(completion));
}

// Relies on the checks in presentViewController: the presenter has a view in a window and presents
// nothing yet. Unlike the plain path, a covered presenter's view stays in the window until the
// transition ends, so that both can be animated.
void ViewController::presentCustom(const std::shared_ptr<ViewController>& presenter,
                                   const std::shared_ptr<ViewController>& controller,
                                   const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator,
                                   const std::shared_ptr<ViewControllerInteractiveTransitioning>& interaction,
                                   std::function<void()> completion) {
  auto window = presenter->view_->window();
  presenter->presented_ = controller;
  controller->presenting_ = presenter;
  controller->beingPresented_ = true;
  const bool covers = coversPresenter(controller->presentationStyle_);
  controller->view();
  // Shared because the finish callback commits it, which may be after this function has returned.
  auto batch = std::make_shared<AppearanceBatch>();
  if (covers) batch->begin(presenter, false, true);
  auto container = std::make_shared<TransitionContainerView>(window->bounds());
  window->addSubview(container);
  batch->begin(controller, true, true);

  TransitionContext::Setup setup;
  setup.container = container;
  setup.from = presenter;
  setup.to = controller;
  setup.fromInitialFrame = presenter->view_->frame();
  setup.fromFinalFrame = presenter->view_->frame();
  setup.toFinalFrame = window->bounds();
  setup.style = controller->presentationStyle_;
  setup.animator = animator;
  std::weak_ptr<ViewController> weakPresenter = presenter;
  std::weak_ptr<ViewController> weakController = controller;
  std::weak_ptr<View> weakContainer = container;
  setup.finish = [weakPresenter, weakController, weakContainer, batch, covers,
                  completion = std::move(completion)](bool done) mutable {
    auto presenting = weakPresenter.lock();
    auto presented = weakController.lock();
    if (!presenting || !presented) return;
    if (done) {
      if (covers && presenting->view_) presenting->view_->removeFromSuperview();
      batch->touch(presented);
      batch->commit(std::move(completion));
      return;
    }
    // Cancelled: as if it had never been presented. The did-calls of the start never come.
    presenting->presented_.reset();
    presented->presenting_.reset();
    if (presented->view_) presented->view_->removeFromSuperview();
    if (auto c = weakContainer.lock()) c->removeFromSuperview();
    // The opposite begins turn the half-made states round: the presented screen goes from
    // Appearing to Disappearing, and a covered presenter back to Appearing. The first batch is
    // dropped uncommitted, and the completion is not called.
    AppearanceBatch undo;
    undo.begin(presented, false, true);
    if (covers) undo.begin(presenting, true, true);
    undo.touch(presented);
    undo.commit();
  };
  std::make_shared<TransitionContext>(std::move(setup))->start(interaction);
}

void ViewController::dismissCustom(const std::shared_ptr<ViewController>& presenter,
                                   const std::shared_ptr<ViewController>& presented,
                                   const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator,
                                   const std::shared_ptr<ViewControllerInteractiveTransitioning>& interaction,
                                   std::function<void()> completion) {
  auto view = presented->view();
  auto window = view->window();
  presented->beingDismissed_ = true;
  const bool covers = coversPresenter(presented->presentationStyle_);
  // The transition happens in the container the presentation used, or in a new one in place of
  // the presented view.
  auto container = std::dynamic_pointer_cast<TransitionContainerView>(view->superview());
  if (!container && window) {
    container = std::make_shared<TransitionContainerView>(window->bounds());
    // The container goes in while the view is still the window's subview to be placed against;
    // moving the view into it first would lose that position.
    window->insertSubviewAbove(container, view.get());
    container->addSubview(view);
  }
  auto batch = std::make_shared<AppearanceBatch>();
  batch->begin(presented, false, true);
  // Decided once and kept for the finish callback, so that a cancel undoes just what was begun
  // here.
  const bool presenterShows = covers && window && !window->isHidden() && presenter->view_;
  // A presenter's view that still has a superview is left where it is.
  if (presenterShows && !presenter->view_->superview()) {
    if (container) {
      window->insertSubviewBelow(presenter->view_, container.get());
    } else {
      window->insertSubview(presenter->view_, 0);
    }
  }
  if (presenterShows) batch->begin(presenter, true, true);

  TransitionContext::Setup setup;
  setup.container = container;
  setup.from = presented;
  setup.to = presenter;
  setup.fromInitialFrame = view->frame();
  setup.toInitialFrame = presenter->view_ ? presenter->view_->frame() : Rect{};
  setup.toFinalFrame = setup.toInitialFrame;
  setup.style = presented->presentationStyle_;
  setup.animator = animator;
  std::weak_ptr<ViewController> weakPresenter = presenter;
  std::weak_ptr<ViewController> weakPresented = presented;
  std::weak_ptr<View> weakContainer = container;
  setup.finish = [weakPresenter, weakPresented, weakContainer, batch, covers, presenterShows,
                  completion = std::move(completion)](bool done) mutable {
    auto presenting = weakPresenter.lock();
    auto gone = weakPresented.lock();
    if (!presenting || !gone) return;
    if (done) {
      if (gone->view_) gone->view_->removeFromSuperview();
      if (auto c = weakContainer.lock()) c->removeFromSuperview();
      // As in the plain dismissal, the links are cut after the view has left the window.
      presenting->presented_.reset();
      gone->presenting_.reset();
      batch->touch(gone);
      batch->commit(std::move(completion));
      return;
    }
    // Cancelled: the presented screen stays and appears again.
    AppearanceBatch undo;
    undo.begin(gone, true, true);
    if (presenterShows) {
      undo.begin(presenting, false, true);
      if (covers && presenting->view_) presenting->view_->removeFromSuperview();
    }
    // The commit clears beingDismissed_, without which dismissViewControllerAnimated would turn
    // away every later attempt. The links and the container stay, as the screen is still
    // presented.
    undo.touch(gone);
    undo.commit();
  };
  std::make_shared<TransitionContext>(std::move(setup))->start(interaction);
}

// The link sits on the outermost container, so a screen inside a navigation controller finds it by
// walking up its parents.
std::shared_ptr<ViewController> ViewController::presentedViewController() const {
  for (const ViewController* c = this; c; c = c->parent_.lock().get()) {
    if (c->presented_) return c->presented_;
  }
  return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
  for (const ViewController* c = this; c; c = c->parent_.lock().get()) {
    if (auto p = c->presenting_.lock()) return p;
  }
  return nullptr;
}

void ViewController::setStoryboardOrigin(std::string storyboard, std::string identifier) {
  storyboardName_ = std::move(storyboard);
  storyboardIdentifier_ = std::move(identifier);
}

std::shared_ptr<View> ViewController::find(const std::string& name) {
  // Views start with an empty name, so an empty search would single out no view.
  if (name.empty()) return nullptr;
  if (auto v = view(); v) {
    if (auto found = v->find(name)) return found;
  }
  // Views shown in the navigation bar are not inside the screen's own view and need a search of
  // their own: the title view, then the left items, then the right ones.
  auto item = navigationItem();
  if (item->titleView()) {
    if (auto found = item->titleView()->find(name)) return found;
  }
  for (const auto* list : {&item->leftBarButtonItems(), &item->rightBarButtonItems()}) {
    for (const auto& bar : *list) {
      if (bar && bar->customView()) {
        if (auto found = bar->customView()->find(name)) return found;
      }
    }
  }
  return nullptr;
}

std::shared_ptr<BarButtonItem> ViewController::findItem(const std::string& name) {
  return navigationItem()->findItem(name);
}

// typeid on the object gives its dynamic type, so a subclass reports its own name without
// overriding this.
std::string ViewController::className() const { return classNameOf(typeid(*this)); }

std::string ViewController::description() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", static_cast<const void*>(this));
  return "<" + className() + ": " + buf + ">";
}

// The chain goes from the root view to this controller and on to that view's superview, so a touch
// does not come back to the root view. The parent controller is next only when the view is not in
// a superview.
Responder* ViewController::nextResponder() const {
  if (view_) {
    if (auto s = view_->superview()) return s.get();
  }
  return parent_.lock().get();
}

}  // namespace ui

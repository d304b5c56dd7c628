#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Transition.h"
#include "platform/ui/View.h"

namespace ui {

class BarButtonItem;
class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;

// Platform values, kept as plain state.
enum class ModalPresentationStyle {
  None = -1, FullScreen = 0, PageSheet = 1, FormSheet = 2, CurrentContext = 3, Custom = 4,
  OverFullScreen = 5, OverCurrentContext = 6, Popover = 7
};
enum class ModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };
namespace RectEdge {
constexpr unsigned None = 0, Top = 1, Left = 2, Bottom = 4, Right = 8, All = 15;
}

// The object that hands custom presentation animations to the platform (held weakly by the
// presented controller, as the platform does). Asked only for animated presentations and
// dismissals; none: the platform's own animation.
class ViewControllerTransitioningDelegate {
 public:
  virtual ~ViewControllerTransitioningDelegate() = default;
  virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
      ViewController& presented, ViewController& presenting, ViewController& source) {
    return nullptr;
  }
  virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
      ViewController& dismissed) {
    return nullptr;
  }
  virtual std::shared_ptr<ViewControllerInteractiveTransitioning> interactionControllerForPresentation(
      const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator) {
    return nullptr;
  }
  virtual std::shared_ptr<ViewControllerInteractiveTransitioning> interactionControllerForDismissal(
      const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator) {
    return nullptr;
  }
};

// Where a controller is in its appearance.
enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };

// A screen: owns a view tree that it loads on first use, and is told when it appears and
// disappears. The platform's order is kept:
// - viewDidLoad runs once, the first time `view()` is used;
// - on push, pop, present, dismiss and tab change the screen going away gets
//   viewWillDisappear and the screen coming gets viewWillAppear at once (in that order); on
//   the next loop turn (animations complete at once, their ends run on the next turn)
//   viewDidDisappear, then viewDidAppear, then any completion;
// - containers pass appearance on to the child they show.
// Ownership is real: a container owns its children, a presenter owns what it presents, the
// back links are weak; a screen nothing holds any more is destroyed. Main run loop only.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
 public:
  ViewController();
  explicit ViewController(std::string nibName);
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The root view, loaded (loadView, then viewDidLoad) on first use.
  std::shared_ptr<View> view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(const std::shared_ptr<View>& view);

  // Life cycle. Overrides call the base first (or last for the disappear pair, as they like).
  // loadView makes a plain view of the screen's size, or the first object of the nib named by
  // nibName() when one is set.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) {}
  virtual void viewDidAppear(bool animated) {}
  virtual void viewWillDisappear(bool animated) {}
  virtual void viewDidDisappear(bool animated) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void didReceiveMemoryWarning() {}
  virtual void awakeFromNib() {}

  // Appearance, for containers of their own making (as the platform offers them).
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();
  AppearState appearState() const { return appearState_; }
  bool isMovingToParentViewController() const { return movingToParent_; }
  bool isMovingFromParentViewController() const { return movingFromParent_; }
  bool isBeingPresented() const { return beingPresented_; }
  bool isBeingDismissed() const { return beingDismissed_; }

  // Title and bar items. Setting the title sets the navigation item's title too.
  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  std::shared_ptr<NavigationItem> navigationItem();
  std::shared_ptr<TabBarItem> tabBarItem();
  void setTabBarItem(const std::shared_ptr<TabBarItem>& item);
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
  bool automaticallyAdjustsScrollViewInsets() const { return adjustsScrollViewInsets_; }
  void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { adjustsScrollViewInsets_ = adjusts; }
  // Where the screen's view reaches, as the platform's containers lay it out: under a
  // translucent navigation bar (and tab bar) when edgesForExtendedLayout names that edge, then
  // with its scroll view (the view, or its first subview) inset by what the bar covers while
  // automaticallyAdjustsScrollViewInsets; below an opaque bar (above an opaque tab bar) unless
  // extendedLayoutIncludesOpaqueBars. A hidden bar takes no room.
  unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
  void setEdgesForExtendedLayout(unsigned edges) { edgesForExtendedLayout_ = edges; }
  bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
  void setExtendedLayoutIncludesOpaqueBars(bool includes) { extendedLayoutIncludesOpaqueBars_ = includes; }

  // Containment.
  std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(const std::shared_ptr<ViewController>& child);
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(ViewController* parent) {}
  virtual void didMoveToParentViewController(ViewController* parent) {}
  // The nearest navigation or tab bar controller among this controller and its parents.
  std::shared_ptr<NavigationController> navigationController() const;
  std::shared_ptr<TabBarController> tabBarController() const;

  // Presentation. The controller that presents is the outermost parent of this one (or the
  // screen already presented there); false, with nothing presented, when that controller is not
  // in a window or already presents another, or when `controller` is already shown somewhere.
  // An animated presentation or dismissal whose controller's transitioning delegate gives an
  // animator runs as a custom transition (see TransitionContext): the views go into a
  // container on the window, the animator (or the interaction controller) moves them, and
  // the appearance calls and the completion wait for completeTransition; a cancelled one puts
  // everything back.
  bool presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion = nullptr);
  // Dismisses what this controller (or its outermost parent) presents; called on a presented
  // controller (or a child of one), dismisses that one. The completion runs after the
  // did-appear/did-disappear calls on the next loop turn.
  void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
  // What this controller or a parent presents.
  std::shared_ptr<ViewController> presentedViewController() const;
  // The controller that presented this one (or a parent of this one).
  std::shared_ptr<ViewController> presentingViewController() const;
  ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
  ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
  void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }
  std::shared_ptr<ViewControllerTransitioningDelegate> transitioningDelegate() const {
    return transitioningDelegate_.lock();
  }
  void setTransitioningDelegate(const std::shared_ptr<ViewControllerTransitioningDelegate>& d) {
    transitioningDelegate_ = d;
  }

  // Where it came from: the storyboard and scene it was made from, or its nib.
  const std::string& storyboardName() const { return storyboardName_; }
  const std::string& storyboardIdentifier() const { return storyboardIdentifier_; }
  const std::string& nibName() const { return nibName_; }
  void setStoryboardOrigin(std::string storyboard, std::string identifier);

  // Named views of the screen: the view tree (loaded if need be), then the navigation item's
  // title view and the custom views of its bar items.
  std::shared_ptr<View> find(const std::string& name);
  template <class T>
  std::shared_ptr<T> find(const std::string& name) {
    return std::dynamic_pointer_cast<T>(find(name));
  }
  // A bar item of the navigation item by name (left, right and back items).
  std::shared_ptr<BarButtonItem> findItem(const std::string& name);

  // "MeLoginController"; "<MeLoginController: 0x…>" (unique among live screens).
  virtual std::string className() const;
  std::string description() const;

  Responder* nextResponder() const override;

  // This controller, typed, for the target-action and delegate set-up of a subclass.
  template <class T>
  static std::shared_ptr<T> shared(T* self) {
    return std::static_pointer_cast<T>(self->ViewController::weak_from_this().lock());
  }

 protected:
  // The children that appear and disappear with this controller (all children by default; a
  // navigation controller its top, a tab bar controller its selected one).
  virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const { return children_; }

  // Appearance of a step (push, pop, present, tab change): begin() calls the will-methods at
  // once and remembers who began; commit() runs the did-methods on the next turn, then `after`.
  class AppearanceBatch {
   public:
    void begin(const std::shared_ptr<ViewController>& controller, bool appearing, bool animated);
    // Keeps `controller` until the commit ran, and clears its moving/being flags then.
    void touch(const std::shared_ptr<ViewController>& controller) { touched_.push_back(controller); }
    void commit(std::function<void()> after = nullptr);

   private:
    std::vector<std::shared_ptr<ViewController>> began_;
    std::vector<std::shared_ptr<ViewController>> touched_;
  };
  friend class AppearanceBatch;

  // Containers: places the views of the children they show, in the layout pass of their own view
  // (after its layoutSubviews, before viewDidLayoutSubviews).
  virtual void layoutChildViews() {}
  // Where a container puts a child's view (in the container's view) and what of it its bars cover.
  struct ChildPlace {
    double minY = 0;
    double maxY = 0;
    EdgeInsets covered;
    // A bar across the top whose foot lies at `foot`: the view starts below it, or reaches under
    // it and is inset by it.
    void belowTopBar(const ViewController& child, double foot, bool translucent);
    // A bar across the bottom whose top lies at `top`: the view ends above it, or reaches under it.
    void aboveBottomBar(const ViewController& child, double top, bool translucent);
  };
  // Whether `child`'s view reaches under a bar at `edge` (a RectEdge) that is translucent or not.
  static bool extendsUnderBar(const ViewController& child, unsigned edge, bool translucent);
  // Puts `child`'s view in its place, as wide as `width` from `x`, and, unless the child is itself
  // a container, gives its scroll view the insets of what bars cover of it.
  static void placeChildView(ViewController& child, double x, double width, const ChildPlace& place);

  void setMovingToParent(bool moving) { movingToParent_ = moving; }
  void setMovingFromParent(bool moving) { movingFromParent_ = moving; }
  bool isAppearedOrAppearing() const {
    return appearState_ == AppearState::Appeared || appearState_ == AppearState::Appearing;
  }

 private:
  friend class View;
  friend class Window;
  friend class NavigationController;
  friend class TabBarController;
  void presentCustom(const std::shared_ptr<ViewController>& presenter, const std::shared_ptr<ViewController>& controller,
                     const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator,
                     const std::shared_ptr<ViewControllerInteractiveTransitioning>& interaction,
                     std::function<void()> completion);
  void dismissCustom(const std::shared_ptr<ViewController>& presenter, const std::shared_ptr<ViewController>& presented,
                     const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator,
                     const std::shared_ptr<ViewControllerInteractiveTransitioning>& interaction,
                     std::function<void()> completion);
  void beginAppearance(bool appearing, bool animated, std::vector<std::shared_ptr<ViewController>>& began);
  bool endAppearance();
  void clearTransitionFlags();
  // A controller on its own (no parent, not presented, not a window's root) whose view is put
  // into or taken out of a window directly gets its appearance calls from that.
  bool isFreeStanding() const;
  void rootViewMovedToWindow(bool inWindow);
  std::shared_ptr<ViewController> outermost();

  std::shared_ptr<View> view_;
  bool loadingView_ = false;
  std::string title_;
  std::shared_ptr<NavigationItem> navigationItem_;
  std::shared_ptr<TabBarItem> tabBarItem_;
  bool hidesBottomBarWhenPushed_ = false;
  bool adjustsScrollViewInsets_ = true;
  unsigned edgesForExtendedLayout_ = RectEdge::All;
  bool extendedLayoutIncludesOpaqueBars_ = false;

  std::weak_ptr<ViewController> parent_;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  std::weak_ptr<Window> rootOf_;  // the window whose root this is
  ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
  ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
  std::weak_ptr<ViewControllerTransitioningDelegate> transitioningDelegate_;

  AppearState appearState_ = AppearState::Disappeared;
  bool lastAnimated_ = false;
  bool movingToParent_ = false;
  bool movingFromParent_ = false;
  bool beingPresented_ = false;
  bool beingDismissed_ = false;
  std::vector<std::shared_ptr<ViewController>> manualBatch_;

  std::string storyboardName_;
  std::string storyboardIdentifier_;
  std::string nibName_;
};

}  // namespace ui

#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class NavigationBar;
class NavigationController;

enum class NavigationControllerOperation { None = 0, Push = 1, Pop = 2 };

// The navigation controller's delegate; every call is optional.
class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;
  // Before the appearance calls of a push or pop of a shown navigation controller.
  virtual void willShowViewController(NavigationController& navigationController, ViewController& viewController,
                                      bool animated) {}
  // After them, on the next loop turn.
  virtual void didShowViewController(NavigationController& navigationController, ViewController& viewController,
                                     bool animated) {}
  // A custom animation for an animated push or pop of a shown navigation controller (none: the
  // platform's own); the step then runs as a transition in the navigation controller's view.
  virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForOperation(
      NavigationController& navigationController, NavigationControllerOperation operation, ViewController& fromVC,
      ViewController& toVC) {
    return nullptr;
  }
  virtual std::shared_ptr<ViewControllerInteractiveTransitioning> interactionControllerForAnimationController(
      NavigationController& navigationController, const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator) {
    return nullptr;
  }
};

// A stack of screens with a navigation bar; the top one shows. Owns the screens on its stack;
// a popped screen nothing else holds is destroyed once its disappearance has run.
class NavigationController : public ViewController {
  friend class NavigationBar;
 public:
  NavigationController();
  // A navigation controller with that first screen.
  static std::shared_ptr<NavigationController> withRoot(const std::shared_ptr<ViewController>& root);
  // Sets the stack to that one screen (the platform's initialiser; call once after making it).
  void initWithRootViewController(const std::shared_ptr<ViewController>& root);

  std::vector<std::shared_ptr<ViewController>> viewControllers() const { return childViewControllers(); }
  std::shared_ptr<ViewController> topViewController() const;
  // What shows: the top screen, or what it presents.
  std::shared_ptr<ViewController> visibleViewController() const;

  // False (nothing pushed) when the controller is already on a stack or is a navigation
  // controller itself, or while a custom transition of this stack runs. A step the delegate
  // animates changes the stack at once and is undone if the transition is cancelled.
  bool pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
  // The popped screen, or none when only the first screen is left.
  std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& controller,
                                                                    bool animated);
  std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
  void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers, bool animated);

  std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NavigationControllerDelegate>& delegate) { delegate_ = delegate; }

  std::shared_ptr<NavigationBar> navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);
  // The swipe-back gesture, as a flag.
  bool interactivePopGestureEnabled() const { return interactivePopEnabled_; }
  void setInteractivePopGestureEnabled(bool enabled) { interactivePopEnabled_ = enabled; }

  void loadView() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
  // The top screen's view: below the bar, or under it (see ViewController::edgesForExtendedLayout),
  // and above the tab bar of the tab bar controller around, or under it.
  void layoutChildViews() override;

 private:
  // Replaces the stack and runs the appearance of the change from the old top to the new.
  void transition(std::vector<std::shared_ptr<ViewController>> stack, bool animated, bool pushing);
  void showTopView();
  // Marks this controller's view (and the tab bar controller's around it, whose bar a push may
  // hide) for the layout pass.
  void setNeedsChildLayout();
  // The bar changed (hidden, translucent): the top screen's view takes its new place at once, so
  // that the rest of an appearance call that changed it finds the view where it will stay.
  void barChanged();
  void customTransition(const std::vector<std::shared_ptr<ViewController>>& stack,
                        const std::vector<std::shared_ptr<ViewController>>& oldStack,
                        const std::vector<std::shared_ptr<ViewController>>& added,
                        const std::vector<std::shared_ptr<ViewController>>& removed,
                        const std::shared_ptr<ViewController>& oldTop, const std::shared_ptr<ViewController>& newTop,
                        bool pushing, const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator,
                        const std::shared_ptr<ViewControllerInteractiveTransitioning>& interaction);
  bool customRunning_ = false;

  std::weak_ptr<NavigationControllerDelegate> delegate_;
  std::shared_ptr<NavigationBar> bar_;
  bool barHidden_ = false;
  bool interactivePopEnabled_ = true;
};

}  // namespace ui

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Action.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

// The custom view of LeftBarbutttonItem, from the nib "BackButton": a back arrow (`backImage`)
// that sends its target the action when a touch ends on it, and keeps the touch.
class BackView : public ui::View {
 public:
  std::weak_ptr<ui::ImageView> backImage;

  // The target is held weakly (when a shared_ptr owns it): once it is gone the action is not
  // sent.
  template <class T>
  void addTarget(T* target, void (T::*method)()) {
    addTarget(bound(target, method));
  }
  void addTarget(std::function<void()> action) { action_ = std::move(action); }
  bool hasTarget() const { return static_cast<bool>(action_); }

  void touchesEnded(const std::vector<ui::Touch>& touches) override;

  // Registers the nib "BackButton" unless one is registered.
  static void registerNib();

  template <class T>
  static std::function<void()> bound(T* target, void (T::*method)()) {
    auto weak = ui::detail::weakTarget(target);
    const bool owned = !weak.expired();
    return [weak, owned, target, method] {
      std::shared_ptr<const void> alive;
      if (owned && !(alive = weak.lock())) return;
      (target->*method)();
    };
  }

 private:
  std::function<void()> action_;
};

// A back item for the left of a navigation bar: the "BackButton" view with a title, 52 points
// wide, whose tap sends the target the action (typically: back to the root of the flow).
class LeftBarbutttonItem : public ui::BarButtonItem {
 public:
  std::shared_ptr<BackView> backView;

  // Call once after making the item (the platform's initialiser).
  template <class T>
  void initWithTittle(const std::string& tittle, T* target, void (T::*method)()) {
    initWithTittle(tittle, BackView::bound(target, method));
  }
  void initWithTittle(const std::string& tittle, std::function<void()> action);
};

}  // namespace vorn

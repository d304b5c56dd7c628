#pragma once

#include <functional>
#include <memory>
#include <type_traits>

namespace ui::detail {

// Binds a target's method as an action, holding the target weakly when it is owned by a
// shared_ptr (screens and views are), so that an action of a control that outlives its screen
// reaches nobody. A target not (yet) owned by a shared_ptr is held as the platform holds
// targets: unretained; register targets from viewDidLoad or later, when the screen is owned.
template <class T>
std::weak_ptr<const void> weakTarget(T* target) {
  if constexpr (requires { target->weak_from_this(); }) {
    return std::weak_ptr<const void>(target->weak_from_this());
  } else {
    return {};
  }
}

template <class Sender, class T, class Arg>
std::function<void(Sender&)> bindAction(T* target, void (T::*method)(Arg&)) {
  auto weak = weakTarget(target);
  const bool owned = !weak.expired();
  return [weak, owned, target, method](Sender& sender) {
    std::shared_ptr<const void> alive;
    if (owned) {
      alive = weak.lock();
      if (!alive) return;
    }
    if constexpr (std::is_base_of_v<Arg, Sender>) {
      (target->*method)(sender);
    } else if (auto* typed = dynamic_cast<Arg*>(&sender)) {
      (target->*method)(*typed);
    }
  };
}

template <class Sender, class T>
std::function<void(Sender&)> bindAction(T* target, void (T::*method)()) {
  auto weak = weakTarget(target);
  const bool owned = !weak.expired();
  return [weak, owned, target, method](Sender&) {
    std::shared_ptr<const void> alive;
    if (owned) {
      alive = weak.lock();
      if (!alive) return;
    }
    (target->*method)();
  };
}

}  // namespace ui::detail

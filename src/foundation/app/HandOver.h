#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace vorn {

namespace handover_detail {
// Logs the error: `made` ("screen OrderViewController", "view SearchOrderView") does not take
// the hand-over.
void reportMismatch(const std::string& made, const std::type_info& handOver);
// "screen OrderViewController" of a screen; the class name of a type ("vorn::" left out).
std::string nameOf(const ui::ViewController& screen);
std::string nameOf(const std::type_info& type);
}  // namespace handover_detail

// The hand-over interface HandOver (see RoutedScreens.h) of a screen made from a scene, or of a
// view loaded from a nib, which its opener fills before it shows it. One that does not take it
// is a fault of the registrations, never a case to pass over: the error goes to the log (which
// fails the test that met it) and the answer is none, so the screen shows without what it would
// have been handed. None, without an error, for nothing made (a missing scene is reported where
// it is made).
//
//   auto screen = ui::Storyboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("OrderViewController");
//   if (auto orders = handOverTo<OrderListScreen>(screen)) orders->setOrderType(orderType);
template <class HandOver, class Made>
std::shared_ptr<HandOver> handOverTo(const std::shared_ptr<Made>& made) {
  static_assert(std::is_base_of_v<ui::ViewController, Made> || std::is_base_of_v<ui::View, Made>,
                "a hand-over goes to a screen or a view");
  if (!made) return nullptr;
  auto typed = std::dynamic_pointer_cast<HandOver>(made);
  if (!typed) {
    if constexpr (std::is_base_of_v<ui::ViewController, Made>) {
      handover_detail::reportMismatch(handover_detail::nameOf(*made), typeid(HandOver));
    } else {
      handover_detail::reportMismatch("view " + handover_detail::nameOf(typeid(*made)), typeid(HandOver));
    }
  }
  return typed;
}

// The screen of a scene, made from its storyboard as the app always makes one. A scene that
// nobody registered is a fault of the registrations as well: the error goes to the log and the
// answer is none.
//
//   if (auto screen = sceneNamed("MyVorn", "ScoreViewController")) navigation->pushViewController(screen, false);
std::shared_ptr<ui::ViewController> sceneNamed(const std::string& storyboard, const std::string& identifier);

}  // namespace vorn

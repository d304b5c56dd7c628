#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/ui/ViewController.h"

namespace vorn {

namespace handover_detail {
// Logs the error: `screen` does not take the hand-over `handOver`.
void reportMismatch(const ui::ViewController& screen, const std::type_info& handOver);
}  // namespace handover_detail

// The hand-over interface HandOver (see RoutedScreens.h) of a screen made from a scene, which its
// opener fills before it shows the screen. A screen that does not take it is a fault of the scene
// registrations, never a case to pass over: the error goes to the log (which fails the test that
// met it) and the answer is none, so the screen shows without what it would have been handed.
// None, without an error, for no screen (a missing scene is reported where it is made).
//
//   auto screen = ui::Storyboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("OrderViewController");
//   if (auto orders = handOverTo<OrderListScreen>(screen)) orders->setOrderType(orderType);
template <class HandOver>
std::shared_ptr<HandOver> handOverTo(const std::shared_ptr<ui::ViewController>& screen) {
  if (!screen) return nullptr;
  auto typed = std::dynamic_pointer_cast<HandOver>(screen);
  if (!typed) handover_detail::reportMismatch(*screen, typeid(HandOver));
  return typed;
}

// The screen of a scene, made from its storyboard as the app always makes one. A scene that
// nobody registered is a fault of the registrations as well: the error goes to the log and the
// answer is none.
//
//   if (auto screen = sceneNamed("MyVorn", "ScoreViewController")) navigation->pushViewController(screen, false);
std::shared_ptr<ui::ViewController> sceneNamed(const std::string& storyboard, const std::string& identifier);

}  // namespace vorn

#pragma once

#include <memory>
#include "platform/ui/Forward.h"

namespace vorn {

class OrderDetailModel;

// The way into the customer-service chat that the chat installs for the other subsystems
// (CustomerServiceChat): the app's one chat screen, kept by ChatManager, set to the order and
// its client state; then back to a chat already in the navigation stack, or the chat pushed.
// Main run loop only.
class ChatOpener {
 public:
  static void install();
  // The kept chat screen, its order cleared and, with an order, set with the type.
  static std::shared_ptr<ui::ViewController> chatViewControllerWithOrderDetailModel(
      const std::shared_ptr<OrderDetailModel>& model, long long orderType);
  // Pops `from`'s navigation stack back to the first chat screen in it (from the bottom), else
  // pushes `chat`; animated.
  static void showChat(ui::ViewController& from, const std::shared_ptr<ui::ViewController>& chat);
};

}  // namespace vorn

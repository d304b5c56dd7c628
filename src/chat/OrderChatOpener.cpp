/*
 * Prepares the chat screen for an order and brings it to the front. The screen is created once and
 * kept in the shared ChatManager, so later calls fill the same one again. Showing it goes back to
 * a chat already on the navigation stack before it pushes a new entry.
 */
#include "chat/OrderChatOpener.h"

#include "chat/ChatManager.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

std::shared_ptr<ui::ViewController> OrderChatOpener::chatViewControllerWithOrderDetailModel(
    const std::shared_ptr<OrderDetailModel>& model, long long orderType) {
  auto manager = ChatManager::shareManager();
  if (!manager->chatDetailController)
    manager->chatDetailController = UIKitHelper::getMessageStoryBoard()->instantiateViewControllerWithIdentifier("ChatDetailViewController");
  auto chat = manager->chatDetailController;
  if (auto screen = handOverTo<ChatDetailScreen>(chat)) {
    // Clears the order of an earlier opening first, since the screen is reused. Without a model it
    // stays cleared, and the order type is not touched.
    screen->setOrderDetailModel(nullptr);
    if (model) {
      screen->setOrderDetailModel(model);
      screen->setOrderType(orderType);
    }
  }
  return chat;
}

void OrderChatOpener::showChat(ui::ViewController& from, const std::shared_ptr<ui::ViewController>& chat) {
  auto navigation = from.navigationController();
  if (!navigation || !chat) return;
  for (const auto& screen : navigation->viewControllers()) {
    // Matches by type, so a chat screen deeper in the stack is returned to, and the screens above
    // it are popped.
    if (std::dynamic_pointer_cast<ChatDetailScreen>(screen)) {
      navigation->popToViewController(screen, true);
      return;
    }
  }
  navigation->pushViewController(chat, true);
}

}  // namespace vorn

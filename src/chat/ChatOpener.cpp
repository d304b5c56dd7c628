/*
 * Hands the other subsystems a set of callbacks into the chat and does the navigation to it.
 * Callbacks that need ChatManager ask for it when they run, so installing them does not create the
 * manager or start its login.
 */
#include "chat/ChatOpener.h"

#include "chat/ChatManager.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/ui/NavigationController.h"

namespace vorn {

void ChatOpener::install() {
  CustomerServiceChat::install({
      chatViewControllerWithOrderDetailModel,
      showChat,
      [](const std::string& account) { ChatManager::shareManager()->setCustomerChater(account); },
      [] { ChatManager::shareManager()->markAllMessageIsRead(); },
      [] { return ChatManager::shareManager()->getLastMsgConvertToMessageDataModel(); },
  });
}

std::shared_ptr<ui::ViewController> ChatOpener::chatViewControllerWithOrderDetailModel(
    const std::shared_ptr<OrderDetailModel>& model, long long orderType) {
  return ChatManager::shareManager()->getChatViewControllerWithOrderDetailModel(model, orderType);
}

// An open chat is recognised by its type, not by being `chat` itself. A null `chat` ends the call
// even if one is open.
void ChatOpener::showChat(ui::ViewController& from, const std::shared_ptr<ui::ViewController>& chat) {
  auto navigation = from.navigationController();
  if (!navigation || !chat) return;
  for (const auto& screen : navigation->viewControllers()) {
    if (std::dynamic_pointer_cast<ChatDetailScreen>(screen)) {
      // Return right after the pop, since it changes the stack being walked.
      navigation->popToViewController(screen, true);
      return;
    }
  }
  navigation->pushViewController(chat, true);
}

}  // namespace vorn

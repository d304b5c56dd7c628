#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chat/ChatDetailViewController.h"
#include "chat/ChatLoginModel.h"
#include "chat/ChatManager.h"
#include "chat/ChatScenes.h"
#include "chat/chatBaseMessageModel.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "foundation/widgets/WidgetNibs.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "session/SessionFixture.h"
#include "sim/methods/ChatService.h"

namespace vorn::test {

// The local marketplace with its messaging service, the chat's scenes, and a window whose root
// is a navigation stack, as the message centre's tab holds the chat.
class ChatTest : public SessionTest {
 protected:
  static constexpr const char* kAccount = "vornim10001";
  static constexpr const char* kAgent = "tester";

  void SetUp() override {
    SessionTest::SetUp();
    registerWidgetNibs();
    registerChatScenes();
    registerRoutedScenes();
    ui::Animations::clearLog();
    root = std::make_shared<ui::ViewController>();
    navigation = BaseNavigationController::withRoot(root);
    window = ui::Window::makeKeyWindowWithRoot(navigation);
    runPending();
  }
  void TearDown() override {
    window.reset();
    navigation.reset();
    root.reset();
    SessionTest::TearDown();
  }

  static std::shared_ptr<platform::outside::LocalInstantMessaging> messaging() {
    return platform::outside::LocalInstantMessaging::installed();
  }
  static std::shared_ptr<ChatManager> manager() { return ChatManager::shareManager(); }

  // Buyer01 logged in to the app and, through the chat manager, to the messaging service.
  void logInToChat() {
    logIn("10001");
    manager()->getChatUserWithSuccessLoginCallBack(nullptr, nullptr);
    ASSERT_TRUE(runUntil([] { return manager()->isChatReady(); }));
    ASSERT_TRUE(settle());
  }

  // The app's clock in milliseconds, `seconds` from now.
  long long stamp(double seconds = 0) const {
    return static_cast<long long>(std::floor((platform::Date::now().seconds + seconds) * 1000));
  }

  // The agent's message, handed to the client at once (as the service's push would).
  std::string agentSays(const std::string& text, std::optional<long long> time = std::nullopt,
                        const std::string& agent = kAgent, const std::string& to = kAccount) {
    std::string id;
    marketplace->withState([&](sim::MarketplaceState& state) {
      id = sim::chat::say(state, agent, to, text, time.value_or(stamp()), marketplace->now());
    });
    messaging()->syncNow();
    EXPECT_TRUE(settle());
    return id;
  }

  // The chat as an opener shows it: the kept screen, set to the order, pushed.
  std::shared_ptr<ChatDetailViewController> openChat(const std::shared_ptr<OrderDetailModel>& order = nullptr,
                                                     long long orderType = 0) {
    auto chat = CustomerServiceChat::chatViewControllerWithOrderDetailModel(order, orderType);
    CustomerServiceChat::showChat(*navigation->topViewController(), chat);
    runPending();
    EXPECT_TRUE(settle());
    return std::dynamic_pointer_cast<ChatDetailViewController>(chat);
  }

  // The rows of the chat, one line each: "time", "me: TEXT", "agent: TEXT", "me: [picture]",
  // "me: [card ORDERID]".
  static std::vector<std::string> rows(const ChatDetailViewController& chat) {
    std::vector<std::string> out;
    for (const auto& row : chat.dataArr) {
      const std::string who = row->isOwnMessage ? "me: " : "agent: ";
      switch (row->messageType) {
        case chatBaseMessageModel::kTime: out.push_back("time"); break;
        case chatBaseMessageModel::kImage: out.push_back(who + "[picture]"); break;
        case chatBaseMessageModel::kOrderCard: out.push_back(who + "[card " + row->orderId + "]"); break;
        default: out.push_back(who + row->chatTextContent); break;
      }
    }
    return out;
  }

  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<ui::Window> window;
};

}  // namespace vorn::test

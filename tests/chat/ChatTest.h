#pragma once

#include <cmath>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chat/ChatDetailViewController.h"
#include "chat/ChatLoginModel.h"
#include "chat/ChatManager.h"
#include "chat/ChatScenes.h"
#include "chat/chatBaseMessageModel.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/WidgetNibs.h"
#include "platform/core/BackgroundWork.h"
#include "platform/core/Home.h"
#include "platform/crypto/Crypto.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/NavigationController.h"
#include "session/SessionFixture.h"
#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/ChatService.h"
#include "support/ScreenTest.h"
#include "support/StandInScreens.h"
#include "support/WorkerGate.h"

namespace vorn::test {

// What the chat tests do with the messaging service and read of the chat: the agent speaking,
// the messages the service keeps, the marketplace's pictures, the chat's rows as text.
namespace chattest {

inline constexpr const char* kAccount = "vornim10001";
inline constexpr const char* kAgent = "tester";

inline std::shared_ptr<platform::outside::LocalInstantMessaging> messaging() {
  return platform::outside::LocalInstantMessaging::installed();
}
inline std::shared_ptr<ChatManager> manager() { return ChatManager::shareManager(); }

// The app's clock in milliseconds, `seconds` from now.
inline long long stamp(double seconds = 0) {
  return static_cast<long long>(std::floor((platform::Date::now().seconds + seconds) * 1000));
}

// The agent's message to the account, waiting on the service; its id.
inline std::string say(sim::Marketplace& market, const std::string& text, std::optional<long long> time = std::nullopt,
                       const std::string& agent = kAgent, const std::string& to = kAccount) {
  std::string id;
  market.withState([&](sim::MarketplaceState& state) { id = sim::chat::say(state, agent, to, text, time.value_or(stamp()), 0); });
  return id;
}

// The messages between two accounts as the service keeps them, oldest first.
inline std::vector<platform::Json> stored(sim::Marketplace& market, const std::string& a = kAccount,
                                          const std::string& b = kAgent) {
  std::vector<platform::Json> messages;
  market.withState([&](sim::MarketplaceState& state) { messages = sim::chat::messagesBetween(state, a, b); });
  return messages;
}

// The service's gateway fails the next `times` sends (HTTP 502): the service takes none of them.
inline void failSends(sim::Marketplace& market, int times) {
  sim::Fault fault;
  fault.httpStatus = 502;
  fault.times = times;
  market.setFault("/im/send", fault);
}

// A picture of the marketplace's images, as bytes.
inline std::string picture(sim::Marketplace& market, const char* name) {
  std::string bytes;
  market.withState([&](sim::MarketplaceState& state) { platform::readFile(state.dataFolder() / "images" / name, bytes); });
  return bytes;
}

// The bytes of a stored message's picture as the service keeps them.
inline std::string storedPicture(sim::Marketplace& market, const platform::Json& message) {
  std::string bytes;
  market.withState([&](sim::MarketplaceState& state) {
    const auto& file = state.collection("chatservice")["files"][message["bodies"][0]["file"].get<std::string>()];
    bytes = platform::crypto::base64Decode(file["data"].get<std::string>()).value_or("");
  });
  return bytes;
}

using vorn::test::WorkerGate;

// The rows of the chat, one line each: "time", "me: TEXT", "agent: TEXT", "me: [picture]",
// "me: [card ORDERID]", "notice: TEXT".
inline std::vector<std::string> rows(const ChatDetailViewController& chat) {
  std::vector<std::string> out;
  for (const auto& row : chat.dataArr) {
    const std::string who = row->isOwnMessage ? "me: " : "agent: ";
    switch (row->messageType) {
      case chatBaseMessageModel::kTime: out.push_back("time"); break;
      case chatBaseMessageModel::kNotice: out.push_back("notice: " + row->timeStr); break;
      case chatBaseMessageModel::kImage: out.push_back(who + "[picture]"); break;
      case chatBaseMessageModel::kOrderCard: out.push_back(who + "[card " + row->orderId + "]"); break;
      default: out.push_back(who + row->chatTextContent); break;
    }
  }
  return out;
}

}  // namespace chattest

// What every chat fixture adds to its base (SessionTest or ScreenTest): the accounts, the
// messaging client, the chat manager, and buyer01 logged in to the app and the chat.
template <class Base>
class ChatFixture : public Base {
 protected:
  static constexpr const char* kAccount = chattest::kAccount;
  static constexpr const char* kAgent = chattest::kAgent;

  void SetUp() override {
    Base::SetUp();
    registerWidgetNibs();
    registerChatScenes();
  }

  static std::shared_ptr<platform::outside::LocalInstantMessaging> messaging() { return chattest::messaging(); }
  static std::shared_ptr<ChatManager> manager() { return chattest::manager(); }
  static long long stamp(double seconds = 0) { return chattest::stamp(seconds); }

  // Buyer01 logged in to the app and, through the chat manager, to the messaging service.
  void logInToChat() {
    this->logIn("10001");
    manager()->getChatUserWithSuccessLoginCallBack(nullptr, nullptr);
    ASSERT_TRUE(this->runUntil([] { return manager()->isChatReady(); }));
    this->settle();
  }
};

// The chat manager and the messaging client against the local marketplace, without screens.
using ChatTest = ChatFixture<SessionTest>;

// The chat screen as the app shows it: pushed onto a navigation flow over the home screen.
class ChatScreenTestBase : public ChatFixture<ScreenTest> {
 protected:
  void SetUp() override {
    ChatFixture<ScreenTest>::SetUp();
    registerStandInScenes();
    root = std::make_shared<ui::ViewController>();
    present(root);
  }
  void TearDown() override {
    root.reset();
    ChatFixture<ScreenTest>::TearDown();
  }

  // The agent's message, handed to the client at once (as the service's push would).
  std::string agentSays(const std::string& text, std::optional<long long> time = std::nullopt,
                        const std::string& agent = kAgent) {
    auto id = chattest::say(*marketplace, text, time, agent);
    messaging()->syncNow();
    settle();
    return id;
  }
  // The chat as an opener shows it: the kept screen, set to the order, shown from the top screen.
  std::shared_ptr<ChatDetailViewController> openChat(const std::shared_ptr<OrderDetailModel>& order = nullptr,
                                                     long long orderType = 0) {
    auto chat = CustomerServiceChat::chatViewControllerWithOrderDetailModel(order, orderType);
    CustomerServiceChat::showChat(*flow()->topViewController(), chat);
    runPending();
    settle();
    return std::dynamic_pointer_cast<ChatDetailViewController>(chat);
  }

  std::shared_ptr<ui::ViewController> root;
};

}  // namespace vorn::test

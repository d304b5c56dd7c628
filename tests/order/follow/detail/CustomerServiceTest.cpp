/*
 * Follows the way from an order's detail to customer service, which is either a QQ contact or a
 * chat inside the app. One helper opens a detail from a list record, as the first screen or on top
 * of another, and the tests then call the detail's behaviour directly and look at the alerts and
 * the navigation stack. The QQ sender can be replaced, which lets a test see the number and choose
 * the result code.
 */
#include "chat/ChatManager.h"
#include "chat/ChatScenes.h"
#include "foundation/app/RoutedScreens.h"
#include "order/follow/OrderFollowTest.h"
#include "order/follow/detail/OrderDetailBehaviour.h"
#include "order/follow/detail/OrderDetailViewController.h"
#include "order/follow/records/OrderDetailModel.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Storyboard.h"

namespace vorn::test {
namespace {

class CustomerServiceTest : public OrderFollowTest {
 protected:
  // The chat scenes come on top of those the base fixture registers, since contacting the service
  // may open a chat screen.
  void SetUp() override {
    OrderFollowTest::SetUp();
    registerChatScenes();
  }
  // A null screen below starts a new flow; otherwise the detail is pushed onto the current one,
  // keeping what lies under it. The list record needs only the id and the service type, and is set
  // before the screen is shown.
  std::shared_ptr<OrderDetailViewController> openOver(const std::shared_ptr<ui::ViewController>& below,
                                                      const std::string& id, int serviceType) {
    auto screen = ui::Storyboard::storyboardWithName("Order")->instantiate<OrderDetailViewController>("OrderDetailViewController");
    auto listModel = std::make_shared<OrderListDataModel>();
    listModel->Id = id;
    listModel->ServiceType = serviceType;
    screen->setListModel(listModel);
    if (below) {
      flow()->pushViewController(screen, false);
      runPending();
    } else {
      present(screen);
    }
    settle();
    return screen;
  }
};

TEST_F(CustomerServiceTest, QQResultsAndTheConfiguredContact) {
  logIn();
  auto screen = openOver(nullptr, "ZH2601150005", 5);  // its customer service is reached by QQ
  auto behaviour = screen->orderDetailBehaviour;
  // Tried before a sender is set, when the contact ends in an alert that QQ is not installed.
  behaviour->connectionKefuPlus();
  settle();
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Error");
  EXPECT_EQ(alert->message(), "未安装手Q");
  ui::AlertStack::answer("取消");

  std::vector<std::string> numbers;
  // The 0 it returns counts as sent, so no alert follows.
  OrderDetailBehaviour::setQQSender([&](const std::string& qq) {
    numbers.push_back(qq);
    return 0;
  });
  behaviour->connectionKefuPlus();
  settle();
  EXPECT_EQ(numbers, std::vector<std::string>{"800012345"});
  EXPECT_FALSE(ui::AlertStack::top());
  struct Case {
    int code;
    const char* message;
  };
  // The codes go straight to the handler. Each alert is answered before the next code, so the top
  // alert is the one just caused.
  for (const Case& c : {Case{2, "API接口不支持"}, Case{4, "发送参数错误"}, Case{6, "App未注册"}, Case{-1, "发送失败"}}) {
    behaviour->handleSendResult(c.code);
    auto shown = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->message(), c.message);
    ui::AlertStack::answer("取消");
  }
  // A code without a message of its own, such as 9, passes silently.
  behaviour->handleSendResult(9);
  EXPECT_FALSE(ui::AlertStack::top());

  // The one-to-one in-app chat: the order's agent, the title, the order on the chat.
  auto inApp = openOver(screen, "ZH2601150004", 5);
  // This order has the same service type 5 as the QQ order above, yet it leads to the chat, so the
  // type in the list record does not decide alone.
  inApp->orderDetailBehaviour->connectionKefuPlus();
  settle();
  EXPECT_EQ(ChatManager::shareManager()->customerChater, "kefu3001");
  auto chat = flow()->topViewController();
  ASSERT_TRUE(std::dynamic_pointer_cast<ChatDetailScreen>(chat));
  EXPECT_EQ(chat->title(), "Vorn交易客服");
  EXPECT_EQ(std::dynamic_pointer_cast<ChatDetailScreen>(chat)->orderDetailModel->OrderId.stringValue(), "ZH2601150004");
}

TEST_F(CustomerServiceTest, ADetailOpenedFromTheChatGoesBackToIt) {
  logIn();
  auto first = openOver(nullptr, "DD2601150002", 1);
  first->orderDetailBehaviour->connectionKefu();
  runPending();
  auto chat = flow()->topViewController();
  ASSERT_TRUE(std::dynamic_pointer_cast<ChatDetailScreen>(chat));
  EXPECT_EQ(std::dynamic_pointer_cast<ChatDetailScreen>(chat)->orderType, 1);
  // The stack is now first detail, chat, second detail. Contacting the service from the last goes
  // back to the chat below instead of pushing another, which leaves two screens.
  auto second = openOver(chat, "DD2601150006", 2);
  second->orderDetailBehaviour->connectionKefu();
  runPending();
  EXPECT_EQ(flow()->topViewController(), chat);
  EXPECT_EQ(flow()->viewControllers().size(), 2u);
  // The reused chat takes over the type of the order it was reached from, 1 before and 2 now.
  EXPECT_EQ(std::dynamic_pointer_cast<ChatDetailScreen>(chat)->orderType, 2);
}

}  // namespace
}  // namespace vorn::test

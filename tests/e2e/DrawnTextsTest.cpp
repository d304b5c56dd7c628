// What the user reads on the screens, drawn by the painter as `vorn shot` draws them: the titles
// of the storyboards' and nibs' buttons stand out from what lies beneath them, a missing bubble
// picture keeps its name off the message, and labels that the phone sizes to their text show it
// whole. One case a screen, each reached as a user reaches it against the local marketplace.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "DrivenAppTest.h"
#include "platform/render/TextInk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Window.h"
#include "sim/methods/MeMethods.h"

namespace vorn::test {
namespace {

constexpr const char* kCardSecretsOrder = "2026121300107";  // buyer01's, paid, card secrets delivered
constexpr double kDrawnScale = 2;
// Large text a user can read stands out from its background by this ratio at the least.
constexpr double kReadableContrast = 3;

class DrawnTextsTest;
using DrawnTextsCase = AppCase<DrawnTextsTest>;

class DrawnTextsTest : public DrivenAppTest, public ::testing::WithParamInterface<DrawnTextsCase> {
 public:
  void logInAsBuyer() { run("tab 3; login; type userName buyer01; type userPwd Buyer#2026; tap loginButton; tab 0"); }
  // buyer01 draws the pattern twice on the me tab's gesture row: the lock is set up.
  void setGesture() {
    run("tab 3; select tableView 1 0");
    run("trace gesturePassWord gestureButton0 gestureButton1 gestureButton2 gestureButton5");
    run("trace gesturePassWord gestureButton0 gestureButton1 gestureButton2 gestureButton5");
  }
  void openChatOfAPaidOrder() { run("tab 3; tap orderButton201; tap 已付款; tap Row[2,0]/客服"); }

  // Each button the names give draws its title so that it can be read over what lies beneath it.
  void expectReadableTitles(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      SCOPED_TRACE(name);
      auto button = onScreen<ui::Button>(name);
      ASSERT_TRUE(button) << show();
      ASSERT_FALSE(button->currentTitle().empty());
      const auto ink = ui::measureTextInk(*button, kDrawnScale);
      ASSERT_TRUE(ink) << "\"" << button->currentTitle() << "\" shows none of its characters";
      EXPECT_GE(ink->contrast, kReadableContrast) << "\"" << button->currentTitle() << "\": " << ink->describe();
    }
  }
  // The label shows its whole text: as wide as its line, or as high as its lines at its width.
  static void expectWhole(const std::shared_ptr<ui::Label>& label) {
    ASSERT_TRUE(label);
    ui::Window::layoutAndDisplayAll();
    const ui::Rect frame = label->frame();
    SCOPED_TRACE("\"" + label->text() + "\" in " + std::to_string(frame.width()) + " x " + std::to_string(frame.height()));
    if (label->numberOfLines() == 1) {
      EXPECT_GE(frame.width() + 1e-6, ui::TextMetrics::layout(label->attributedText(), label->font(), 0, 1).size.width);
    } else {
      const auto layout = ui::TextMetrics::layout(label->attributedText(), label->font(), frame.width(), label->numberOfLines());
      EXPECT_GE(frame.height() + 1e-6, layout.size.height);
      EXPECT_GT(layout.lines.size(), 1u) << "the text needs more than one line";
    }
  }
};

TEST_P(DrawnTextsTest, IsLegible) { GetParam().run(*this); }

// ---- the titles of the storyboards' and nibs' buttons

void theTradePasswordSmsCheck(DrawnTextsTest& t) {
  t.logInAsBuyer();
  t.run("tab 3; select tableView 1 1; select tableView 1 0");  // a trade password is set: forgotten
  t.expectReadableTitles({"valBtn", "nextBtn"});
}

void theGestureLockAndItsChangeForm(DrawnTextsTest& t) {
  t.logInAsBuyer();
  t.setGesture();
  t.run("select tableView 1 0; select tableView 1 0");
  t.expectReadableTitles({"forgetBtn"});
  t.run("back; back; background; wait 61; active");
  t.expectReadableTitles({"forgotButton", "otherUserButton"});
}

void theSmsUnlock(DrawnTextsTest& t) {
  t.run("tab 3; login; type userName seller02; type userPwd Seller#2026; tap loginButton; background");
  t.run(R"(push {"aps":{"alert":{"title":"订单助手","body":"您的订单有人购买"}},"msgCategory":5,"msgId":"oa-drawn-1",)"
        R"("userId":"10002","unlockType":2,"orderId":"O20260115100022","gameName":"九霄云梦录","gameAccount":"acct10002"})");
  t.run("active; alert 确定");
  t.expectReadableTitles({"smsSendedButton"});
}

void theChat(DrawnTextsTest& t) {
  t.logInAsBuyer();
  t.openChatOfAPaidOrder();
  t.expectReadableTitles({"photoButton", "sendButton"});
}

void theFeedback(DrawnTextsTest& t) {
  t.run("tab 3; select tableView 0 1");
  t.expectReadableTitles({"sendButton"});
}

void theSignIn(DrawnTextsTest& t) {
  t.logInAsBuyer();
  t.run("tap 签到");
  t.expectReadableTitles({"creditGetButton", "allCreditButton"});
}

void theSettings(DrawnTextsTest& t) {
  t.logInAsBuyer();
  t.run("tab 3; select tableView 3 2");
  t.expectReadableTitles({"logOutBtn"});
}

void theHelpCentre(DrawnTextsTest& t) {
  t.run("tab 3; select tableView 0 0");
  t.expectReadableTitles({"groupButton101", "groupButton102", "groupButton103", "groupButton104"});
}

void thePhoneCreditAndDataPages(DrawnTextsTest& t) {
  t.logInAsBuyer();
  t.run("tap 话费充值");
  t.expectReadableTitles({"addressBookButton"});
  t.run("tap flowRechargeButton");
  t.expectReadableTitles({"flowAddressBookButton"});
}

void theCardSecretsAndTheOrderId(DrawnTextsTest& t) {
  t.logInAsBuyer();
  t.openOrder(kCardSecretsOrder, 1);
  t.run("alert 确定");
  t.expectReadableTitles({"Row[1,1]/orderIDCopyButton"});
  t.run("tap orderStatusButton");
  t.expectReadableTitles({"Row[0,0]/button", "Row[0,1]/button", "questionButton"});
}

void theQuestionnaire(DrawnTextsTest& t) {
  t.logInAsBuyer();
  t.run("tab 3; select tableView 2 1");
  t.expectReadableTitles({"AanswerBtn", "BanswerBtn", "CanswerBtn", "DanswerBtn"});
}

// ---- a missing picture under the message

void theChatBubblesNameStaysOffItsText(DrawnTextsTest& t) {
  t.logInAsBuyer();
  t.openChatOfAPaidOrder();
  t.run("type inputTextView 我的订单还没发货; tap sendButton");
  std::shared_ptr<ui::Label> text;
  for (const auto& cell : t.onScreen<ui::TableView>("chatTableView")->visibleCells()) {
    auto label = cell->find<ui::Label>("textLabel");
    if (label && label->text() == "我的订单还没发货") text = label;
  }
  ASSERT_TRUE(text) << t.show();
  // The bubble's picture is not among the app's pictures: a placeholder, whose grey lettering
  // ("chatBg_isOwn") must not run through the orange message.
  const auto ink = ui::measureTextInk(*text, kDrawnScale);
  ASSERT_TRUE(ink);
  EXPECT_LT(ink->busyBeneath, 0.01) << ink->describe();
}

// ---- labels the phone sizes to their text

void theMeTabsScoreAndStatuses(DrawnTextsTest& t) {
  t.change([](sim::MarketplaceState& state) { sim::me::scoreRecord(state, "10001")["Score"] = 1284600; });
  t.logInAsBuyer();
  t.run("tab 3");
  auto score = t.onScreen<ui::Label>("scoreLabel");
  ASSERT_TRUE(score);
  EXPECT_EQ(score->text(), "集分：1284600");
  t.expectWhole(score);
  // Its frame keeps to the header's right edge and holds it.
  auto wire = ui::Driver::findOnScreen("scoreWireView");
  ASSERT_TRUE(wire);
  EXPECT_NEAR(wire->convertRect(wire->bounds(), nullptr).maxX(), 320, 1e-6);
  EXPECT_LE(score->convertRect(score->bounds(), nullptr).maxX(), 320 + 1e-6);
  t.expectWhole(t.onScreen<ui::Label>("Row[1,0]/statusTypeLabel"));  // 未启用
  t.expectWhole(t.onScreen<ui::Label>("Row[1,1]/statusTypeLabel"));  // 已开启
}

void theOrderFormsTotalAndALongOfferName(DrawnTextsTest& t) {
  t.setOffer("YX26010016", "Title", "【官方直售】阿露娜远航 电信一区 星港码头 满级战士 全套顶级装备 附赠坐骑与稀有外观");
  t.logInAsBuyer();
  t.openOffer("YX26010016", 1);
  t.run("tap paymentButton; wait 1");
  auto bar = ui::Driver::findOnScreen("bottomBar");
  ASSERT_TRUE(bar) << t.show();
  std::shared_ptr<ui::Label> caption;
  for (const auto& view : bar->subviews()) {
    auto label = std::dynamic_pointer_cast<ui::Label>(view);
    if (label && label->text() == "合计：") caption = label;
  }
  t.expectWhole(caption);
  t.expectWhole(t.onScreen<ui::Label>("Row[0,0]/goodsInfoLabel"));
}

void anOrderMessageCardsDate(DrawnTextsTest& t) {
  t.logInAsBuyer();
  t.run("tab 2");
  t.run(R"(push {"aps":{"alert":{"title":"订单消息","body":"您的订单已付款"}},"msgCategory":2,"msgId":"drawn-order-1",)"
        R"("orderId":"O20260115100011","serverType":1,"type":2,"updateTime":"2026/12/13 10:00:00"})");
  t.run("select tableView 0 0");
  auto date = t.onScreen<ui::Label>("Row[0,0]/date");
  ASSERT_TRUE(date) << t.show();
  EXPECT_EQ(date->text(), "2026/12/13 10:00:00");
  t.expectWhole(date);
}

const DrawnTextsCase kDrawnTextsCases[] = {
    {"TheTradePasswordSmsCheck", theTradePasswordSmsCheck},
    {"TheGestureLockAndItsChangeForm", theGestureLockAndItsChangeForm},
    {"TheSmsUnlock", theSmsUnlock},
    {"TheChat", theChat},
    {"TheFeedback", theFeedback},
    {"TheSignIn", theSignIn},
    {"TheSettings", theSettings},
    {"TheHelpCentre", theHelpCentre},
    {"ThePhoneCreditAndDataPages", thePhoneCreditAndDataPages},
    {"TheCardSecretsAndTheOrderId", theCardSecretsAndTheOrderId},
    {"TheQuestionnaire", theQuestionnaire},
    {"TheChatBubblesNameStaysOffItsText", theChatBubblesNameStaysOffItsText},
    {"TheMeTabsScoreAndStatuses", theMeTabsScoreAndStatuses},
    {"TheOrderFormsTotalAndALongOfferName", theOrderFormsTotalAndALongOfferName},
    {"AnOrderMessageCardsDate", anOrderMessageCardsDate},
};

INSTANTIATE_TEST_SUITE_P(Screens, DrawnTextsTest, ::testing::ValuesIn(kDrawnTextsCases),
                         [](const ::testing::TestParamInfo<DrawnTextsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::test

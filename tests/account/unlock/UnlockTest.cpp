/*
 * Follows an order-assistant message from storage to the release answer the seller sends back. A
 * message is stored with its push keys, an unlock model is filled from it, and the screen picks
 * title, notice and panel by the model's type. The panel's button submits a release content
 * enciphered under a key made from the order number; once the server accepts, the screen closes
 * and the stored message loses its inEffect mark. The model must be set before the screen is
 * shown, and the tests themselves move the clock and pending work on.
 */
#include <memory>
#include <string>
#include <vector>

#include "account/SecurityTest.h"
#include "account/records/UserUnlockModel.h"
#include "account/security/SecurityScenes.h"
#include "foundation/widgets/TradePassWordTextFeild.h"
#include "account/unlock/MessageUserUnlockViewController.h"
#include "account/unlock/UserUnlockMobileView.h"
#include "foundation/kit/TopAlertView.h"
#include "account/unlock/UserUnlockPasswordView.h"
#include "account/unlock/UserUnlockZivozi007View.h"
#include "foundation/HandleHelp.h"
#include "foundation/widgets/BaseButton.h"
#include "messages/records/MessageDataModel.h"
#include "net/records/LoginUser.h"
#include "platform/core/DeploySettings.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageComposeViewController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Toast.h"
#include "store/CoreDataManager.h"

namespace vorn::test {
namespace {

constexpr const char* kSubmit = "zamet.security.submitsafemodereleaseinfo.post";

class UnlockTest : public SecurityTest {
 protected:
  void SetUp() override {
    SecurityTest::SetUp();
    registerSecurityScenes();
    logIn("10002");
  }

  // Stores an order-assistant message of the seller with these push keys and makes the unlock
  // model from it, as the message list does.
  std::shared_ptr<UserUnlockModel> storeMessage(long long type, const std::string& orderId = "O2026011510",
                                                const std::string& id = "m1") {
    // The keys are turned into text and nested in the record's parmeters, since the message keeps
    // them as a JSON string. inEffect starts true, and an accepted answer turns it false.
    platform::Json keys = {{"unlockType", type},
                           {"gameName", "九霄云梦录"},
                           {"bizOfferTypeName", "游戏帐号"},
                           {"phoneNumber", "139****0002"},
                           {"unlockWafeModeContent", "JS#8812"},
                           {"operatorNumber", "10690000"},
                           {"orderId", orderId},
                           {"gameAccount", "hero77"},
                           {"inEffect", true}};
    platform::Json record = {{"msgCategory", 5},     {"iD", id},
                             {"uid", "10002"},       {"title", "订单助手"},
                             {"content", "解除安全模式"}, {"time", platform::Date::now().timeIntervalSince1970()},
                             {"parmeters", platform::jsonText(keys)}};
    std::shared_ptr<MessageDataModel> stored;
    // The callback may hand over the list later, so runPending() has to run while stored, captured
    // by reference, is still in scope.
    CoreDataManager::shareManager()->insertMessagesWithDictArray(
        platform::Json::array({record}), [&](std::optional<CoreDataManager::Error>, CoreDataManager::Messages list) {
          if (!list.empty()) stored = list.front();
        });
    runPending();
    // A fatal assertion cannot be used in a function that returns a value. If storing fails, the
    // caller still gets an empty model rather than a null pointer.
    EXPECT_TRUE(stored);
    auto model = std::make_shared<UserUnlockModel>();
    if (stored) model->configUnlockModelWithMessageDataModel(*stored);
    return model;
  }
  std::shared_ptr<MessageDataModel> stored(const std::string& id = "m1") {
    std::shared_ptr<MessageDataModel> found;
    // Category 5 is the one storeMessage() writes. No match leaves a null pointer.
    CoreDataManager::shareManager()->getMessagesWithCategory(
        5, std::nullopt, [&](std::optional<CoreDataManager::Error>, CoreDataManager::Messages list) {
          for (const auto& message : list)
            if (message->iD() == id) found = message;
        });
    runPending();
    return found;
  }
  bool inEffect(const std::string& id = "m1") {
    auto message = stored(id);
    // A missing message becomes an empty text, which does not parse, and so reads as not in
    // effect, like a message without the flag.
    auto keys = platform::parseJson(message ? message->parmeters().value_or("") : "");
    return keys && keys->value("inEffect", false);
  }
  // The unlock screen made from its scene with the model, presented in a flow of its own.
  std::shared_ptr<MessageUserUnlockViewController> openUnlock(const std::shared_ptr<UserUnlockModel>& model) {
    auto screen = std::dynamic_pointer_cast<MessageUserUnlockViewController>(
        ui::Storyboard::storyboardWithName("Messages")->instantiateViewControllerWithIdentifier(
            "MessageUserUnlockViewController"));
    screen->setUnlockModel(model);
    present(screen);
    return screen;
  }
  // What the server was sent, deciphered as the marketplace reads it.
  std::vector<std::string> sentContents(const std::string& key) {
    // Contents come in the order the requests were logged. One that cannot be deciphered under the
    // key appears as a marker text, so a wrong key fails with a visible value.
    std::vector<std::string> out;
    for (const auto& body : received(kSubmit))
      out.push_back(HandleHelp::decryptionStr(body.value("SafeModeReleaseContent", ""), key).value_or("<bad>"));
    return out;
  }
  static std::string prefix() { return platform::DeploySettings::shared()->string("unlockKeyPrefix"); }
};

TEST_F(UnlockTest, TheReleaseKeyTakesTheOrdersLastThreeCharactersOrTheSharedFallback) {
  struct Case {
    const char* orderId;
    std::string key;
  };
  LoginUser user;
  user.UserID = "10002";
  // The last three characters of O2026011510 are 510. An order number of exactly three is used
  // whole, while 12 and the empty one are too short and take the configured fallback.
  const Case cases[] = {{"O2026011510", prefix() + "510"},
                        {"12", prefix() + platform::DeploySettings::shared()->string("unlockKeyFallback")},
                        {"", prefix() + platform::DeploySettings::shared()->string("unlockKeyFallback")},
                        {"987", prefix() + "987"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orderId);
    // Distinct message ids keep the rounds apart, and MessageId is checked against them below.
    auto model = storeMessage(3, c.orderId, std::string("m-") + c.orderId);
    EXPECT_EQ(model->releaseKey(), c.key);
    const auto params = model->postParameterRespondType(3, "123456", &user);
    EXPECT_EQ(HandleHelp::decryptionStr(params["SafeModeReleaseContent"].stringValue(), c.key), "123456");
    EXPECT_EQ(params["UserId"].stringValue(), "10002");
    EXPECT_EQ(params["SourceType"].json(), 5);
    EXPECT_EQ(params["SafeModeReleaseType"].json(), 3);
    EXPECT_EQ(params["MessageId"].stringValue(), std::string("m-") + c.orderId);
    EXPECT_EQ(params["GameAccount"].stringValue(), "hero77");
  }
  // No content means that nothing was typed, and the model then enciphers OK in its place.
  const auto none = storeMessage(4, "O2026011510", "m-none")->postParameterRespondType(4, std::nullopt, &user);
  EXPECT_EQ(HandleHelp::decryptionStr(none["SafeModeReleaseContent"].stringValue(), prefix() + "510"), "OK");
  // Without a user the answer names none.
  EXPECT_EQ(storeMessage(4, "O2026011510", "m-nobody")->postParameterRespondType(4, "1", nullptr)["UserId"].stringValue(), "");
}

TEST_F(UnlockTest, ASixDigitCodeIsSentAndClosesTheFlowAndTheMessage) {
  auto model = storeMessage(3);
  // The read mark is checked before opening as well, so the later true can be put down to the
  // screen.
  EXPECT_FALSE(stored()->isRead());
  auto screen = openUnlock(model);
  EXPECT_TRUE(stored()->isRead()) << "opening marks the message read";
  EXPECT_EQ(screen->navigationItem()->title(), "管家锁解锁");
  auto panel = screen->passwordView;
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->frame(), (ui::Rect{0, 0, 320, screen->view()->bounds().size.height})) << "no notice bar";
  EXPECT_EQ(panel->titleLable->text(), "请输入6位短信验证码");
  EXPECT_EQ(panel->describeTitle->text(), "管家锁解锁步骤");
  EXPECT_EQ(panel->verificationButton->currentTitle(), "提交");
  auto field = panel->passwordTextField;
  ASSERT_TRUE(field->isFirstResponder());

  EXPECT_TRUE(field->typeText("12345"));
  EXPECT_FALSE(panel->verificationButton->isEnabled());
  EXPECT_EQ(field->textLength(), 5);
  // insertText() reports success although the field drops the letter, which is why the text itself
  // is compared.
  ASSERT_TRUE(field->insertText("a"));
  EXPECT_EQ(field->text(), "12345") << "a letter cannot be typed";
  ASSERT_TRUE(field->insertText("6"));
  EXPECT_TRUE(panel->verificationButton->isEnabled());
  EXPECT_FALSE(field->isFirstResponder()) << "six digits put the keyboard away";
  // The sixth digit gave up the focus, so the field is focused again before the seventh is tried.
  EXPECT_TRUE(field->becomeFirstResponder());
  ASSERT_TRUE(field->insertText("7"));
  EXPECT_EQ(field->text(), "123456") << "nor a seventh digit";

  ASSERT_TRUE(panel->verificationButton->tap());
  settle();
  // The default order number ends in 510, hence this key.
  EXPECT_EQ(sentContents(prefix() + "510"), std::vector<std::string>{"123456"});
  EXPECT_FALSE(flow()) << "the coordinator's presentation is dismissed";
  EXPECT_FALSE(inEffect());
  ASSERT_TRUE(ui::Toast::current());
  EXPECT_EQ(ui::Toast::current()->text, "已提交");
}

TEST_F(UnlockTest, EachTypeShowsItsTitlePanelAndNotice) {
  struct Case {
    long long type;
    const char* title;
    const char* notice;
  };
  // A null notice means that no bar is expected. Type 5 has a panel but no bar, while 0 and 9
  // match no unlock type and get an empty title and no panel.
  const Case cases[] = {
      {1, "安全007修改密码解锁", "卖家您出售的九霄云梦录游戏帐号订单有人购买，但您的帐号因异地登入，触发了安全007模式。"},
      {2, "手机短信解锁", "卖家您出售的九霄云梦录游戏帐号订单有人购买，但触发安全模式，请您发送短信解锁。"},
      {4, "一键验证解锁", "卖家您出售的九霄云梦录游戏帐号订单有人购买，但触发安全模式。"},
      {5, "手机令牌解锁", nullptr},
      {0, "", nullptr},
      {9, "", nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Each round stores under its own id, t0 to t5, so stored(id) looks at the message of this
    // round.
    const std::string id = "t" + std::to_string(n++);
    auto screen = openUnlock(storeMessage(c.type, "O2026011510", id));
    EXPECT_EQ(screen->navigationItem()->title(), c.title);
    auto notice = screen->view()->find<TopAlertView>("noticeView");
    EXPECT_EQ(notice != nullptr, c.notice != nullptr);
    if (notice) {
      EXPECT_EQ(notice->message(), c.notice);
      // The bar takes 56 points at the top; the panel below starts there and is shorter by the
      // same 56.
      EXPECT_EQ(notice->frame(), (ui::Rect{0, 0, 320, 56}));
      std::shared_ptr<ui::View> panel;
      for (const auto& view : screen->view()->subviews())
        if (std::dynamic_pointer_cast<UserUnlockBaseView>(view)) panel = view;
      ASSERT_TRUE(panel);
      EXPECT_EQ(panel->frame(), (ui::Rect{0, 56, 320, screen->view()->bounds().size.height - 56}));
    }
    if (c.type == 0 || c.type == 9) {
      for (const auto& view : screen->view()->subviews())
        EXPECT_FALSE(std::dynamic_pointer_cast<UserUnlockBaseView>(view)) << "no panel";
    }
    if (c.type == 5) {
      EXPECT_EQ(screen->passwordView->describeContent->text(),
                "1.请您登陆九霄云梦录的“安全中心”（手机令牌）\n\n2.将6位动态密码填入输入框\n\n3."
                "完成以上操作，客服在10分钟内解除安全模式");
    }
    EXPECT_TRUE(stored(id)->isRead());
    screen->dismissViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(UnlockTest, AQuickVerificationNeedsNoCodeAndSendsOk) {
  auto screen = openUnlock(storeMessage(4));
  auto panel = screen->passwordView;
  // Type 4 has nothing to type, so the button is ready at once and the hidden field gives up its
  // height.
  EXPECT_TRUE(panel->verificationButton->isEnabled());
  EXPECT_EQ(panel->verificationButton->currentTitle(), "验证");
  EXPECT_TRUE(panel->passwordTextField->isHidden());
  EXPECT_EQ(panel->passwordTextLayoutHeight, 0);
  EXPECT_FALSE(panel->passwordTextField->isFirstResponder());
  ASSERT_TRUE(panel->verificationButton->tap());
  settle();
  EXPECT_EQ(sentContents(prefix() + "510"), std::vector<std::string>{"OK"});
  EXPECT_EQ(received(kSubmit)[0].value("SafeModeReleaseType", 0), 4);
}

TEST_F(UnlockTest, TheSmsPanelAnswersOnlyOnceTheTextWasSent) {
  auto screen = openUnlock(storeMessage(2));
  auto panel = screen->mobileView;
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->titleLable->text(), "请您使用 139****0002 的手机号\n\n发送内容 JS#8812 到号码 10690000");
  const auto& pieces = panel->titleLable->attributedText().pieces();
  // Indexes start at 0, so the fifth and the last of the seven pieces stand out in orange and blue
  // against the grey of the second.
  ASSERT_EQ(pieces.size(), 7u);
  EXPECT_EQ(pieces[4].color, ui::Color::rgb255(255, 102, 0));
  EXPECT_EQ(pieces[6].color, ui::Color::rgb255(0, 122, 255));
  EXPECT_EQ(pieces[1].color, ui::Color::rgb255(74, 74, 74));

  ASSERT_TRUE(panel->sendSmsButton->tap());
  runPending();
  auto composer = std::dynamic_pointer_cast<ui::MessageComposeViewController>(screen->presentedViewController());
  ASSERT_TRUE(composer);
  EXPECT_EQ(composer->recipients, std::vector<std::string>{"10690000"});
  EXPECT_EQ(composer->body, "JS#8812");
  // Cancelling must not report the SMS as sent: the seller gets a warning, nothing is submitted,
  // and the button can open the composer again.
  composer->finishWithResult(ui::MessageComposeResult::Cancelled);
  settle();
  EXPECT_EQ(warning(), "只有成功发送信息，客服才能解锁");
  EXPECT_TRUE(received(kSubmit).empty());
  EXPECT_FALSE(screen->presentedViewController());

  ASSERT_TRUE(panel->sendSmsButton->tap());
  runPending();
  composer = std::dynamic_pointer_cast<ui::MessageComposeViewController>(screen->presentedViewController());
  ASSERT_TRUE(composer);
  // The Sent result itself triggers the submission without another tap, with OK as content since
  // there is no code to pass on.
  composer->finishWithResult(ui::MessageComposeResult::Sent);
  settle();
  ASSERT_EQ(received(kSubmit).size(), 1u);
  EXPECT_EQ(received(kSubmit)[0].value("SafeModeReleaseType", 0), 2);
  EXPECT_EQ(sentContents(prefix() + "510"), std::vector<std::string>{"OK"});
  EXPECT_FALSE(flow());
}

TEST_F(UnlockTest, WithoutTextMessagesTheSellerIsToldAndCanStillReportTheSms) {
  // Support is switched off before the screen opens, so a tap on send brings an alert where the
  // composer would have come.
  ui::MessageComposeViewController::setCanSendText(false);
  auto screen = openUnlock(storeMessage(2));
  ASSERT_TRUE(screen->mobileView->sendSmsButton->tap());
  runPending();
  EXPECT_FALSE(screen->presentedViewController());
  ASSERT_TRUE(ui::AlertStack::top());
  EXPECT_TRUE(ui::AlertStack::answer("确定"));
  // This button submits without the composer, so the answer gets through even where the device
  // cannot send texts.
  ASSERT_TRUE(screen->mobileView->smsSendedButton->tap());
  settle();
  EXPECT_EQ(received(kSubmit).size(), 1u);
}

TEST_F(UnlockTest, ANewPasswordIsSentAsTypedUnlessItIsBlank) {
  auto screen = openUnlock(storeMessage(1));
  auto panel = screen->zivozi007View;
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->textField->isFirstResponder());
  // The second text holds an ideographic space, U+3000, which counts as blank just like the
  // ordinary one.
  for (const char* blank : {"   ", "\u3000 "}) {
    panel->textField->setText(blank);
    ASSERT_TRUE(panel->sendButton->tap());
    settle();
    EXPECT_EQ(warning(), "请正确填写提交密码");
    EXPECT_TRUE(received(kSubmit).empty());
    clock().advance(3);
    runPending();
  }
  // The spaces around the password arrive unchanged: blankness decides whether to send, but the
  // content is not trimmed.
  panel->textField->setText(" new pass ");
  ASSERT_TRUE(panel->sendButton->tap());
  settle();
  EXPECT_EQ(sentContents(prefix() + "510"), std::vector<std::string>{" new pass "});
}

TEST_F(UnlockTest, FromATabsListTheStackGoesBackToItsRootAndARefusalKeepsTheSeller) {
  auto list = std::make_shared<ui::ViewController>();
  auto stack = ui::NavigationController::withRoot(list);
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({stack});
  // The screen is pushed on a tab's stack here and not presented, so closing means going back to
  // the stack's root rather than dismissing a flow.
  window = ui::Window::makeKeyWindowWithRoot(tabs);
  runPending();

  auto model = storeMessage(5);
  auto screen = std::make_shared<MessageUserUnlockViewController>();
  screen->setUnlockModel(model);
  stack->pushViewController(screen, false);
  runPending();
  auto field = screen->passwordView->passwordTextField;
  ASSERT_TRUE(field->typeText("654321"));
  ASSERT_TRUE(screen->passwordView->verificationButton->tap());
  settle();
  EXPECT_EQ(stack->topViewController(), list);
  EXPECT_FALSE(inEffect());

  // The same message answered again: the marketplace refuses, the seller stays.
  auto again = std::make_shared<MessageUserUnlockViewController>();
  // The reused model stands for the same message as before. On the refusal the screen stays on the
  // stack and shows the reason as a warning.
  again->setUnlockModel(model);
  stack->pushViewController(again, false);
  runPending();
  ASSERT_TRUE(again->passwordView->passwordTextField->typeText("654321"));
  ASSERT_TRUE(again->passwordView->verificationButton->tap());
  settle();
  EXPECT_EQ(stack->topViewController(), again);
  EXPECT_EQ(warning(), "该条解锁消息已提交过");
}

}  // namespace
}  // namespace vorn::test

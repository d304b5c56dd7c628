/*
 * Shows the panel that fits the lock type of an order-assistant message and sends the seller's
 * answer to the server. viewDidLoad leads to configUI, which picks the panel, hands it the model
 * and marks the message read. The panel calls back as delegate, either with an answer that goes
 * straight to postUserRespondType or with a text and number for the SMS composer, whose Sent
 * result is posted as an answer of type 2. A successful reply ends in answered, which closes the
 * screen and marks the message invalid. The model must be set before the view loads, because
 * configUI reads it then.
 */
#include "account/unlock/MessageUserUnlockViewController.h"

#include "account/records/UserUnlockModel.h"
#include "account/unlock/NetOrderAssistantPostModel.h"
#include "account/unlock/UserUnlockMobileView.h"
#include "account/unlock/UserUnlockPasswordView.h"
#include "account/unlock/UserUnlockZivozi007View.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/TopAlertView.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "store/CoreDataManager.h"

namespace vorn {

namespace {

constexpr long long kOrderAssistantCategory = 5;
constexpr double kNoticeHeight = 56;

struct UnlockKind {
  long long type;
  const char* title;
  const char* notice;  // nullptr: no notice bar
};

// configUI looks rows up by type. A type without a row, including the 0 used for a missing model,
// gets no title, panel or notice.
const UnlockKind kKinds[] = {
    {1, "安全007修改密码解锁", "卖家您出售的%@%@订单有人购买，但您的帐号因异地登入，触发了安全007模式。"},
    {2, "手机短信解锁", "卖家您出售的%@%@订单有人购买，但触发安全模式，请您发送短信解锁。"},
    {3, "管家锁解锁", nullptr},
    {4, "一键验证解锁", "卖家您出售的%@%@订单有人购买，但触发安全模式。"},
    {5, "手机令牌解锁", nullptr},
};

// The notice with the game's name and then the kind of goods in place of its two "%@".
std::string notice(const char* format, const std::string& game, const std::string& goods) {
  // Each pass fills the first marker still left, so the order of the values matters: "%@%@订单" with
  // game "A" and goods "B" becomes "A%@订单" and then "AB订单". A format without markers comes back
  // unchanged.
  std::string text = format;
  for (const std::string* value : {&game, &goods}) {
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, *value);
  }
  return text;
}

// Runs a message-store change and saves the store when it reports success.
void saveOnSuccess(std::optional<CoreDataManager::Error>, bool success) {
  // A failed change is not saved, and its error is ignored, so the seller sees nothing of it.
  if (success) CoreDataManager::shareManager()->saveMessageContextWithError();
}

}  // namespace

void MessageUserUnlockViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::rgb255(245, 245, 245));
  configUI();
}

// The order matters here: the panel builds its views, goes on screen, makes room for the notice if
// its type has one, and takes the model last. Marking the message read comes after that and also
// happens when no panel matched.
void MessageUserUnlockViewController::configUI() {
  const long long type = unlockModel ? unlockModel->unlockType : 0;
  const UnlockKind* kind = nullptr;
  for (const auto& k : kKinds)
    if (k.type == type) kind = &k;
  if (kind) {
    navigationItem()->setTitle(kind->title);
    const ui::Rect frame(0, 0, ui::screenWidth(), view()->bounds().size.height);
    std::shared_ptr<UserUnlockBaseView> panel;
    if (type == 1) {
      panel = zivozi007View = std::make_shared<UserUnlockZivozi007View>(frame);
    } else if (type == 2) {
      panel = mobileView = std::make_shared<UserUnlockMobileView>(frame);
    } else {
      // Types 3, 4 and 5 share this panel, which tells them apart by the model's unlockType.
      panel = passwordView = std::make_shared<UserUnlockPasswordView>(frame);
    }
    panel->setName(type == 1 ? "zivozi007View" : type == 2 ? "mobileView" : "passwordView");
    // This has to come before setUnlockModel, which writes to the panel's subviews without
    // checking that they exist.
    panel->awakeFromNib();
    showCurrentView(panel);
    if (kind->notice) {
      // The notice has to follow showCurrentView, which clears the root view and would remove the
      // bar again.
      showPointViewWithMessage(notice(kind->notice, unlockModel->unlockGameName.stringValue(),
                                      unlockModel->unlockCommodityName.stringValue()),
                               kNoticeHeight);
    }
    panel->setUnlockModel(unlockModel);
  }
  std::optional<std::string> msgId;
  // The id stays empty when there is no model or the model carries no message id.
  if (unlockModel && !unlockModel->msgId.isNilOrNull()) msgId = unlockModel->msgId.stringValue();
  CoreDataManager::shareManager()->markAllMessagesReadedWithCategory(kOrderAssistantCategory, msgId, saveOnSuccess);
}

void MessageUserUnlockViewController::showCurrentView(const std::shared_ptr<UserUnlockBaseView>& panel) {
  auto root = view();
  UIKitHelper::removeAllSubViewsWithView(root);
  panel->setFrame(ui::Rect(0, 0, ui::screenWidth(), root->bounds().size.height));
  panel->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  // The screen holds the panel strongly and the panel holds the screen weakly, so the two do not
  // keep each other alive.
  panel->delegate = shared(this);
  root->addSubview(panel);
}

void MessageUserUnlockViewController::showPointViewWithMessage(const std::string& message, double viewHeight) {
  auto root = view();
  const double width = ui::screenWidth();
  // Moves the panel down by the bar's height and shortens it by the same amount. With a root 600
  // high and a bar of 56, the panel starts at 56 and is 544 high, so its bottom edge stays where
  // it was.
  for (const auto& subview : root->subviews()) {
    if (auto panel = std::dynamic_pointer_cast<UserUnlockBaseView>(subview)) {
      panel->setFrame(ui::Rect(0, viewHeight, width, root->bounds().size.height - viewHeight));
    }
  }
  auto bar = TopAlertView::topAlertViewWithFrame(ui::Rect(0, 0, width, viewHeight), 0, message);
  bar->setName("noticeView");
  root->addSubview(bar);
}

void MessageUserUnlockViewController::unlockEventRespondType(unsigned long long type,
                                                            const std::optional<std::string>& code) {
  postUserRespondType(type, code);
}

void MessageUserUnlockViewController::unlockEventRespondSendSmsContent(const std::string& content,
                                                                      const std::string& recipient) {
  std::vector<std::string> recipients;
  // Without a number the list stays empty instead of holding an empty recipient; the composer
  // still opens with the text.
  if (!recipient.empty()) recipients.push_back(recipient);
  showMessageView(recipients, content);
}

void MessageUserUnlockViewController::showMessageView(const std::vector<std::string>& recipients,
                                                      const std::string& body) {
  // A device that cannot send texts gets an alert and no composer, and nothing is posted to the
  // server.
  if (!ui::MessageComposeViewController::canSendText()) {
    UIKitHelper::showAlertViewWithTitle("抱歉", "该设备不支持短信功能");
    return;
  }
  auto composer = std::make_shared<ui::MessageComposeViewController>();
  composer->recipients = recipients;
  composer->body = body;
  composer->messageComposeDelegate = shared(this);
  presentViewController(composer, true);
}

void MessageUserUnlockViewController::didFinishWithResult(ui::MessageComposeViewController& controller,
                                                          ui::MessageComposeResult result) {
  controller.dismissViewControllerAnimated(true);
  switch (result) {
    case ui::MessageComposeResult::Sent:
      // The composer yields no code, so the answer is the type alone, the same one the mobile
      // panel gives for its "already sent" button. Cancelled and Failed post nothing and leave the
      // panel up for another try.
      postUserRespondType(2, std::nullopt);
      UIKitHelper::showWarningTopAlertNavViewOfMessage("信息已发送，正在处理", 2.0);
      break;
    case ui::MessageComposeResult::Cancelled:
      UIKitHelper::showWarningTopAlertNavViewOfMessage("只有成功发送信息，客服才能解锁", 2.0);
      break;
    case ui::MessageComposeResult::Failed:
      UIKitHelper::showWarningTopAlertNavViewOfMessage("信息发送失败,请尝试重新发送", 2.0);
      break;
  }
}

void MessageUserUnlockViewController::postUserRespondType(unsigned long long type,
                                                          const std::optional<std::string>& code) {
  // Without a model there is nothing to build the parameters from, so the answer is dropped
  // silently.
  if (!unlockModel) return;
  auto request = NetRestDoBaseModel::create<NetOrderAssistantPostModel>();
  request->ReTryCount = 3;
  request->view = view();
  auto user = NetCenter::defaultCenter()->loginUser();
  // With nobody logged in the token is empty and the parameters are built with a null user.
  request->pamaToken = user ? user->Token : "";
  startScreenRequest(
      *this, request, unlockModel->postParameterRespondType(type, code, user.get()),
      [](MessageUserUnlockViewController& self, const auto& request) {
        // On refusal the server's own message is shown and the screen stays open, so the seller
        // can answer again.
        if (request->IsSucceed.boolValue()) {
          self.answered();
        } else {
          UIKitHelper::showWarningTopAlertNavViewOfMessage(request->ErrorMessage.stringValue(), 2.0);
        }
      });
}

void MessageUserUnlockViewController::answered() {
  // Closing the screen may drop its last owner, and members are still used below, so this
  // reference keeps it alive to the end of the method.
  auto keep = shared(this);
  auto nav = navigationController();
  // Inside a tab's navigation stack the screen goes back to the root; otherwise it is treated as a
  // presented screen and closed as one.
  if (nav && nav->tabBarController()) {
    nav->popToRootViewControllerAnimated(true);
  } else {
    GlobalCoordinator::closePresentedScreen(keep, true);
  }
  // The model is read unchecked because postUserRespondType sends no request without one.
  changeMessageEffectWithMsgid(unlockModel->msgId.stringValue());
  UIKitHelper::showTopToastWithTitle("已提交", "", nullptr, nullptr);
}

void MessageUserUnlockViewController::changeMessageEffectWithMsgid(const std::string& msgId) {
  CoreDataManager::shareManager()->markOrderAssistantMessageInvalid(msgId, saveOnSuccess);
}

}  // namespace vorn

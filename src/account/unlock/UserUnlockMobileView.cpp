#include "account/unlock/UserUnlockMobileView.h"

#include "account/records/UserUnlockModel.h"
#include "foundation/widgets/BaseButton.h"
#include "foundation/widgets/LabelAttributedLable.h"
#include "platform/ui/Label.h"

namespace vorn {

void UserUnlockMobileView::awakeFromNib() {
  UserUnlockBaseView::awakeFromNib();
  const double width = bounds().size.width > 0 ? bounds().size.width : 320;
  titleLable = std::make_shared<ui::Label>(ui::Rect(15, 20, width - 30, 120));
  titleLable->setName("titleLable");
  titleLable->setNumberOfLines(0);
  addSubview(titleLable);
  sendSmsButton = std::make_shared<BaseButton>(ui::Rect(15, 160, width - 30, 44));
  sendSmsButton->setName("sendSmsButton");
  sendSmsButton->setTitle("发送短信");
  sendSmsButton->addTarget(this, &UserUnlockMobileView::sendSms, ui::ControlEvent::TouchUpInside);
  addSubview(sendSmsButton);
  smsSendedButton = ui::Button::outlet(ui::Rect(15, 214, width - 30, 44));
  smsSendedButton->setName("smsSendedButton");
  smsSendedButton->setTitle("我已发送短信");
  smsSendedButton->addTarget(this, &UserUnlockMobileView::smsSended, ui::ControlEvent::TouchUpInside);
  addSubview(smsSendedButton);
}

void UserUnlockMobileView::setUnlockModel(const std::shared_ptr<UserUnlockModel>& model) {
  UserUnlockBaseView::setUnlockModel(model);
  titleLable->setText("");
  const ui::Color grey = ui::Color::rgb255(74, 74, 74);
  const ui::Color orange = ui::Color::rgb255(255, 102, 0);
  const ui::Color blue = ui::Color::rgb255(0, 122, 255);
  auto text = [&](const platform::Value UserUnlockModel::*field) {
    return model ? ((*model).*field).stringValue() : std::string();
  };
  LabelAttributedLable::appendText(*titleLable, "请您使用 ", grey);
  LabelAttributedLable::appendText(*titleLable, text(&UserUnlockModel::unlockModelNumber), grey);
  LabelAttributedLable::appendText(*titleLable, " 的手机号\n\n", grey);
  LabelAttributedLable::appendText(*titleLable, "发送内容 ", grey);
  LabelAttributedLable::appendText(*titleLable, text(&UserUnlockModel::unlockSmsContent), orange);
  LabelAttributedLable::appendText(*titleLable, " 到号码 ", grey);
  LabelAttributedLable::appendText(*titleLable, text(&UserUnlockModel::unlockSmsRecipient), blue);
}

void UserUnlockMobileView::sendSms(ui::Control&) {
  auto screen = delegate.lock();
  if (!screen || !unlockModel) return;
  screen->unlockEventRespondSendSmsContent(unlockModel->unlockSmsContent.stringValue(),
                                           unlockModel->unlockSmsRecipient.stringValue());
}

void UserUnlockMobileView::smsSended(ui::Control&) { answer(2, std::nullopt); }

}  // namespace vorn

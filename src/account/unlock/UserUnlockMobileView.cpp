/*
 * Builds the SMS panel, fills in its instruction from the model and reports the seller's taps to
 * the screen. awakeFromNib must run first, since setUnlockModel writes to the label it creates.
 * New text changes the label's height, so setUnlockModel asks for a layout, and layoutSubviews
 * then stacks the controls below the measured text. The two buttons take different paths: one asks
 * the screen to open the composer, the other answers at once.
 */
#include "account/unlock/UserUnlockMobileView.h"

#include <algorithm>
#include <cmath>

#include "account/records/UserUnlockModel.h"
#include "foundation/widgets/BaseButton.h"
#include "foundation/widgets/LabelAttributedLable.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace vorn {

namespace {

constexpr double kMobileMargin = 15;
constexpr double kMobileInstructionTop = 20;
constexpr double kMobileInstructionHeight = 120;  // at least: the room the panel keeps for it
constexpr double kMobileButtonHeight = 44;

}  // namespace

void UserUnlockMobileView::awakeFromNib() {
  UserUnlockBaseView::awakeFromNib();
  contentScrollView = std::make_shared<ui::ScrollView>(bounds());
  contentScrollView->setName("contentScrollView");
  contentScrollView->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  addSubview(contentScrollView);
  titleLable = std::make_shared<ui::Label>();
  titleLable->setName("titleLable");
  titleLable->setNumberOfLines(0);
  contentScrollView->addSubview(titleLable);
  sendSmsButton = std::make_shared<BaseButton>();
  sendSmsButton->setName("sendSmsButton");
  sendSmsButton->setTitle("发送短信");
  sendSmsButton->addTarget(this, &UserUnlockMobileView::sendSms, ui::ControlEvent::TouchUpInside);
  contentScrollView->addSubview(sendSmsButton);
  smsSendedButton = ui::Button::outlet({});
  smsSendedButton->setName("smsSendedButton");
  smsSendedButton->setTitle("我已发送短信");
  smsSendedButton->addTarget(this, &UserUnlockMobileView::smsSended, ui::ControlEvent::TouchUpInside);
  contentScrollView->addSubview(smsSendedButton);
  // Places the new views right away, before the model's text is known; setUnlockModel requests
  // another pass.
  layoutSubviews();
}

void UserUnlockMobileView::layoutSubviews() {
  UserUnlockBaseView::layoutSubviews();
  // A layout pass may come before awakeFromNib has made the views.
  if (!contentScrollView) return;
  contentScrollView->setFrame(bounds());
  // The instruction as high as its text at the panel's width, the two controls below it.
  const double width = bounds().size.width > 0 ? bounds().size.width : 320;
  // Keeps the inner width from going negative when the panel is narrower than its two margins.
  const double inner = std::max(0.0, width - 2 * kMobileMargin);
  const double textHeight = titleLable->sizeThatFits({inner, 0}).height;
  // Rounded up so that a fractional text height does not cut the last line. At width 320 the inner
  // width is 290; a text 150.2 high gives 151, which puts the buttons at 191 and 245 and makes the
  // content 309 high. A short text keeps the minimum of 120, with the buttons at 160 and 214.
  const double instructionHeight = std::max(kMobileInstructionHeight, std::ceil(textHeight));
  titleLable->setFrame({kMobileMargin, kMobileInstructionTop, inner, instructionHeight});
  const double sendTop = kMobileInstructionTop + instructionHeight + 20;
  sendSmsButton->setFrame({kMobileMargin, sendTop, inner, kMobileButtonHeight});
  const double sentTop = sendTop + kMobileButtonHeight + 10;
  smsSendedButton->setFrame({kMobileMargin, sentTop, inner, kMobileButtonHeight});
  contentScrollView->setContentSize({width, sentTop + kMobileButtonHeight + 20});
}

void UserUnlockMobileView::setUnlockModel(const std::shared_ptr<UserUnlockModel>& model) {
  UserUnlockBaseView::setUnlockModel(model);
  // The pieces below are appended, so the old text must go first or a second model would add to
  // it.
  titleLable->setText("");
  const ui::Color grey = ui::Color::rgb255(74, 74, 74);
  const ui::Color orange = ui::Color::rgb255(255, 102, 0);
  const ui::Color blue = ui::Color::rgb255(0, 122, 255);
  // Reads one field of the model as text, or gives an empty string without a model, so the fixed
  // wording still appears.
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
  setNeedsLayout();
}

void UserUnlockMobileView::sendSms(ui::Control&) {
  auto screen = delegate.lock();
  // Does nothing once the screen is gone or before a model is set. A tap here posts no answer
  // itself; that follows from the composer's result.
  if (!screen || !unlockModel) return;
  screen->unlockEventRespondSendSmsContent(unlockModel->unlockSmsContent.stringValue(),
                                           unlockModel->unlockSmsRecipient.stringValue());
}

// Relies on the seller's word: the answer carries no code and does not depend on the composer
// having been opened.
void UserUnlockMobileView::smsSended(ui::Control&) { answer(2, std::nullopt); }

}  // namespace vorn

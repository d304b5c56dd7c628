#include "payment/cardsecret/CardSecretCell.h"

#include "payment/records/CardSecretModel.h"
#include "payment/requests/NetCardSecretInfoModel.h"
#include "payment/sheet/LoginToken.h"
#include "platform/core/Pasteboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace vorn {

CardSecretCell::CardSecretCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void CardSecretCell::awakeFromNib() {
  ui::TableViewCell::awakeFromNib();
  if (auto made = button.lock()) {
    made->setCornerRadius(5);
    made->setClipsToBounds(true);
    made->setBorderWidth(1);
    made->setBorderColor(ui::Color::blackColor());
  }
}

void CardSecretCell::setButtonAction(const std::string& title, void (CardSecretCell::*action)()) {
  auto made = button.lock();
  if (!made) return;
  made->setTitle(title);
  made->removeTarget(this);
  std::weak_ptr<ui::View> weak = weak_from_this();
  made->addTarget(
      [weak, action](ui::Control&) {
        if (auto self = std::static_pointer_cast<CardSecretCell>(weak.lock())) ((*self).*action)();
      },
      ui::ControlEvent::TouchUpInside, this);
}

void CardSecretCell::setModel(const std::shared_ptr<CardSecretModel>& card) {
  model = card;
  if (!card) return;
  auto made = button.lock();
  auto title = titleLabel.lock();
  auto info = cardSecretInfo.lock();
  if (made) made->setHidden(!card->isShowButton);
  if (title) title->setText(card->titleName);
  if (card->titleName == "卡号：") {
    if (info) info->setText(card->CardNumber.stringValue());
    if (made) made->setEnabled(true);
    setButtonAction("复制", &CardSecretCell::cardCopyClick);
  } else if (card->titleName == "有效期：") {
    if (info) info->setText(card->ExpireTime.stringValue());
  } else if (card->titleName == "密码：") {
    if (info) info->setText("");
    if (!card->cardSecret.empty()) {
      if (info) info->setText(card->cardSecret);
      if (made) made->setEnabled(true);
      setButtonAction("复制", &CardSecretCell::cardCopyClick);
    } else {
      if (made) {
        made->setEnabled(false);
        made->setTitle("获取中");
      }
      downloadCodeSecretWithCardId(card->CardId, card->OrderId.stringValue(), card->index);
    }
  }
}

void CardSecretCell::refreshTableView(std::function<void()> refresh, std::function<void()> promptUser) {
  refreBlock = std::move(refresh);
  promBlock = std::move(promptUser);
}

void CardSecretCell::downloadCodeSecretWithCardId(const platform::Value& cardId, const std::string& orderId,
                                                  long long section) {
  auto request = NetRestDoBaseModel::create<NetCardSecretInfoModel>();
  request->pamaToken = loginToken();
  // The reply keeps the cell alive until it comes: the password belongs to the card it was
  // asked for, whatever row the cell shows by then.
  auto self = std::static_pointer_cast<CardSecretCell>(shared_from_this());
  std::weak_ptr<NetCardSecretInfoModel> weakRequest = request;
  request->modelLoadInfoWithPamaInfo(
      NetCardSecretInfoModel::getCardSecretParaInfo(orderId, cardId), request->method,
      [self, weakRequest, section] {
        auto request = weakRequest.lock();
        if (auto made = self->button.lock()) made->setEnabled(true);
        if (!request || request->Status.intValue() != 0) {
          self->getCodeSecretFailed();
          return;
        }
        const std::string secret = request->FeedBackResult.stringValue();
        if (auto info = self->cardSecretInfo.lock()) info->setText(secret);
        self->setButtonAction("复制", &CardSecretCell::cardCopyClick);
        if (self->modelArr && section >= 0 && static_cast<std::size_t>(section) < self->modelArr->size()) {
          if (auto& card = (*self->modelArr)[static_cast<std::size_t>(section)]) card->cardSecret = secret;
        }
      },
      [self] {
        if (auto made = self->button.lock()) made->setEnabled(true);
        // The list is not reloaded after a failure: a reload would fetch the card again at
        // once, and go on doing so for as long as the failure lasts. The buyer retries with
        // "获取".
        self->getCodeSecretFailed();
      });
}

void CardSecretCell::cardCopyClick() {
  auto info = cardSecretInfo.lock();
  platform::Pasteboard::general()->setString(info ? info->text() : std::string());
  if (promBlock) promBlock();
}

void CardSecretCell::getCardSecretNext() {
  if (auto made = button.lock()) {
    made->setEnabled(false);
    made->setTitle("获取中");
  }
  if (model) downloadCodeSecretWithCardId(model->CardId, model->OrderId.stringValue(), model->index);
}

void CardSecretCell::getCodeSecretFailed() {
  if (auto info = cardSecretInfo.lock()) info->setText("获取失败，请重新获取");
  setButtonAction("获取", &CardSecretCell::getCardSecretNext);
}

}  // namespace vorn

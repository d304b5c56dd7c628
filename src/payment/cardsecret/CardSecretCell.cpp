#include "payment/cardsecret/CardSecretCell.h"

#include <algorithm>
#include <cmath>

#include "payment/records/CardSecretModel.h"
#include "payment/requests/NetCardSecretInfoModel.h"
#include "session/LoginToken.h"
#include "platform/core/Pasteboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace vorn {

namespace {

constexpr const char* kSecretFailedText = "获取失败，请重新获取";
// The room a text of more lines than the row holds keeps above and below it.
constexpr double kCardInfoMargin = 6;

}  // namespace

std::string CardSecretCell::infoTextOf(const CardSecretModel& card, const std::string& title) {
  if (title == kNumberTitle) return card.CardNumber.stringValue();
  if (title == kExpiryTitle) return card.ExpireTime.stringValue();
  if (title == kPasswordTitle) {
    if (!card.cardSecret.empty()) return card.cardSecret;
    if (card.secretFailed) return kSecretFailedText;
  }
  return "";
}

double CardSecretCell::rowHeightFor(const std::string& infoText) {
  // The label's font, wrapped as the label wraps.
  const double text = ui::TextMetrics::layout(infoText, ui::Font::systemFontOfSize(kInfoFontSize), kInfoWidth, 0,
                                              ui::LineBreakMode::WordWrapping)
                           .size.height;
  return text <= kRowHeight ? kRowHeight : std::ceil(text + 2 * kCardInfoMargin);
}

void CardSecretCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  // The text is centred in the row, however many lines it takes.
  if (auto info = cardSecretInfo.lock()) info->setFrame({kInfoX, 0, kInfoWidth, std::max(kRowHeight, bounds().height())});
}

void CardSecretCell::fitLateText() {
  auto info = cardSecretInfo.lock();
  if (info && rowHeightFor(info->text()) > bounds().height() + 1e-6 && refreBlock) refreBlock();
}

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
  shownTitle_ = card->titleName;
  auto made = button.lock();
  auto title = titleLabel.lock();
  auto info = cardSecretInfo.lock();
  if (made) made->setHidden(!card->isShowButton);
  if (title) title->setText(card->titleName);
  if (card->titleName == kNumberTitle) {
    if (info) info->setText(card->CardNumber.stringValue());
    if (made) made->setEnabled(true);
    setButtonAction("复制", &CardSecretCell::cardCopyClick);
  } else if (card->titleName == kExpiryTitle) {
    if (info) info->setText(card->ExpireTime.stringValue());
  } else if (card->titleName == kPasswordTitle) {
    if (info) info->setText("");
    if (!card->cardSecret.empty()) {
      if (info) info->setText(card->cardSecret);
      if (made) made->setEnabled(true);
      setButtonAction("复制", &CardSecretCell::cardCopyClick);
    } else if (card->secretFailed) {
      // A failed card waits for the buyer's "获取": showing it again asks nothing.
      if (made) made->setEnabled(true);
      getCodeSecretFailed();
    } else {
      if (made) {
        made->setEnabled(false);
        made->setTitle("获取中");
      }
      // One fetch per card at a time, however often its row is shown meanwhile.
      if (!card->secretFetching) downloadCodeSecretWithCardId(card->CardId, card->OrderId.stringValue(), card->index);
    }
  }
}

void CardSecretCell::refreshTableView(std::function<void()> refresh, std::function<void()> promptUser) {
  refreBlock = std::move(refresh);
  promBlock = std::move(promptUser);
}

bool CardSecretCell::showsPasswordOf(const std::shared_ptr<CardSecretModel>& card) const {
  // A cell waiting for reuse is off the table: it shows nothing any more.
  return card && model == card && shownTitle_ == kPasswordTitle && tableView();
}

void CardSecretCell::downloadCodeSecretWithCardId(const platform::Value& cardId, const std::string& orderId,
                                                  long long section) {
  std::shared_ptr<CardSecretModel> card;
  if (modelArr && section >= 0 && static_cast<std::size_t>(section) < modelArr->size())
    card = (*modelArr)[static_cast<std::size_t>(section)];
  if (card) {
    card->secretFetching = true;
    card->secretFailed = false;
  }
  auto request = NetRestDoBaseModel::create<NetCardSecretInfoModel>();
  request->pamaToken = loginToken();
  // The reply keeps the cell alive until it comes. The password belongs to the card it was
  // asked for: it is kept there, and shown by this cell only while it still shows that card's
  // password; otherwise the list is shown again, so that the row showing it now gets it.
  auto self = std::static_pointer_cast<CardSecretCell>(shared_from_this());
  std::weak_ptr<NetCardSecretInfoModel> weakRequest = request;
  const auto ended = [self, card](bool failed, const std::string& secret) {
    if (card) {
      card->secretFetching = false;
      card->secretFailed = failed;
      if (!failed) card->cardSecret = secret;
    }
    if (card && !self->showsPasswordOf(card)) {
      if (self->refreBlock) self->refreBlock();
      return;
    }
    if (auto made = self->button.lock()) made->setEnabled(true);
    if (failed) {
      self->getCodeSecretFailed();
    } else {
      if (auto info = self->cardSecretInfo.lock()) info->setText(secret);
      self->setButtonAction("复制", &CardSecretCell::cardCopyClick);
    }
    self->fitLateText();
  };
  request->modelLoadInfoWithPamaInfo(
      NetCardSecretInfoModel::getCardSecretParaInfo(orderId, cardId), request->method,
      [weakRequest, ended] {
        auto request = weakRequest.lock();
        if (!request || request->Status.intValue() != 0) ended(true, "");
        else ended(false, request->FeedBackResult.stringValue());
      },
      // The list is not reloaded after a failure of a row still shown: the card remembers the
      // failure, and the buyer retries with "获取".
      [ended] { ended(true, ""); });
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
  if (auto info = cardSecretInfo.lock()) info->setText(kSecretFailedText);
  setButtonAction("获取", &CardSecretCell::getCardSecretNext);
}

}  // namespace vorn

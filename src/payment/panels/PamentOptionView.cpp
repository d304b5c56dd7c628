#include "payment/panels/PamentOptionView.h"

#include "foundation/Money.h"
#include "payment/records/PaymentInfoModel.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"

namespace vorn {

namespace {

const ui::Color kGrey = ui::Color::rgba(0.604, 0.604, 0.604);
const ui::Color kOrange = ui::Color::rgba(1.0, 0.4, 0.0);

}  // namespace

void PamentOptionView::awakeFromNib() {
  ui::View::awakeFromNib();
  separaLineH1 = separaLineH2 = separaLineH3 = 0.5;
  setNeedsLayout();
  activityStartOrStop(false, kAccountBalance);
  activityStartOrStop(false, kAliPay);
  activityStartOrStop(false, kWeXinPay);
}

void PamentOptionView::layoutSubviews() {
  const double heights[] = {separaLineH1, separaLineH2, separaLineH3};
  for (int i = 0; i < 3; ++i) {
    if (auto line = find("separaLine" + std::to_string(i + 1))) {
      auto frame = line->frame();
      frame.size.height = heights[i];
      line->setFrame(frame);
    }
  }
}

void PamentOptionView::setPayInfoModel(const std::shared_ptr<PaymentInfoModel>& model) {
  if (!model) return;
  // Compared exactly; the balance is shown cut to the fen, so that it never reads as more than
  // there is. An amount or a balance that is no number leaves the balance unchosen.
  const auto total = model->amountDue();
  const auto balance = model->balance();
  if (auto label = TotalPriceLabel.lock()) label->setText(model->TotalPrice.stringValue());
  auto balanceLine = AvailMnyView.lock();
  if (balanceLine) {
    ui::AttributedString line = attributedTitle("账户可用余额：", ui::Font::systemFontOfSize(14), kGrey);
    line.append(attributedTitle(balance ? balance->truncatedToFen().text() : model->AvailMny.stringValue(),
                                ui::Font::boldSystemFontOfSize(14), kOrange));
    line.append(attributedTitle(" 元   ", ui::Font::systemFontOfSize(14), kGrey));
    balanceLine->setAttributedText(line);
  }
  auto button = accountButton.lock();
  if (!total || !balance || *total > *balance) {
    if (button) button->setEnabled(false);
    accountBalanceEnable = false;
    if (balanceLine) balanceLine->appendView(accountBalanceLower());
  } else {
    accountBalanceEnable = true;
    if (button) button->setEnabled(true);
  }
}

void PamentOptionView::activityStartOrStop(bool start, long paymentOptionType) {
  if (auto button = accountButton.lock()) button->setEnabled(accountBalanceEnable && !start);
  if (auto button = aLiPayButton.lock()) button->setEnabled(!start);
  std::shared_ptr<ui::ActivityIndicator> spinner;
  if (paymentOptionType == kAliPay) spinner = aLiPayActivity.lock();
  else if (paymentOptionType == kAccountBalance) spinner = accountActivity.lock();
  else return;
  if (!spinner) return;
  spinner->setHidden(!start);
  if (start) spinner->startAnimating();
  else spinner->stopAnimating();
}

ui::AttributedString PamentOptionView::attributedTitle(const std::string& title, const ui::Font& font,
                                                       const ui::Color& color) {
  return ui::AttributedString(title, font, color);
}

std::shared_ptr<ui::Label> PamentOptionView::accountBalanceLower() {
  auto badge = std::make_shared<ui::Label>(ui::Rect{0, 2, 60, 18});
  badge->setName("accountBalanceLower");
  badge->setText("余额不足");
  badge->setTextColor(ui::Color::whiteColor());
  badge->setTextAlignment(ui::TextAlignment::Center);
  badge->setFont(ui::Font::systemFontOfSize(12));
  badge->setBackgroundColor(kOrange);
  badge->setCornerRadius(3);
  badge->setClipsToBounds(true);
  return badge;
}

// The owner sets all four blocks before the panel shows; an unset one is skipped rather than
// called empty.
void PamentOptionView::accountBalanceClick() {
  if (accountBalancePay) accountBalancePay();
}
void PamentOptionView::aLiPayClick() {
  if (aLiPay) aLiPay();
}
void PamentOptionView::weXinPayClick() {
  if (weXinPay) weXinPay();
}
void PamentOptionView::closePaymentClick() {
  if (closePayment) closePayment();
}

}  // namespace vorn

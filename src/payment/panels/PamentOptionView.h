#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace vorn {

class PaymentInfoModel;

// The first panel of the payment sheet (nib "PamentOptionView", 220 points high): the amount
// due, the available balance, and the three ways to pay by option code: 222 the balance, 223
// Alipay, 224 WeChat, with a close control. It disables the balance choice, with the badge
// "余额不足", when the amount exceeds the balance; everything else goes to its owner through
// the four blocks. Main run loop only.
class PamentOptionView : public ui::View {
 public:
  static constexpr long kAccountBalance = 222;
  static constexpr long kAliPay = 223;
  static constexpr long kWeXinPay = 224;

  using ui::View::View;

  std::weak_ptr<ui::Label> TotalPriceLabel;
  std::weak_ptr<ui::AttributedLabel> AvailMnyView;
  std::weak_ptr<ui::ActivityIndicator> accountActivity;
  std::weak_ptr<ui::ActivityIndicator> aLiPayActivity;
  std::weak_ptr<ui::Button> accountButton;
  std::weak_ptr<ui::Button> aLiPayButton;
  // Heights of the three separator lines (the nib's constraints).
  double separaLineH1 = 1;
  double separaLineH2 = 1;
  double separaLineH3 = 1;
  bool accountBalanceEnable = false;
  std::function<void()> closePayment;
  std::function<void()> accountBalancePay;
  std::function<void()> aLiPay;
  std::function<void()> weXinPay;

  void awakeFromNib() override;
  void layoutSubviews() override;
  void setPayInfoModel(const std::shared_ptr<PaymentInfoModel>& model);
  void activityStartOrStop(bool start, long paymentOptionType);
  static ui::AttributedString attributedTitle(const std::string& title, const ui::Font& font, const ui::Color& color);
  static std::shared_ptr<ui::Label> accountBalanceLower();

  void accountBalanceClick();
  void aLiPayClick();
  void weXinPayClick();
  void closePaymentClick();
};

}  // namespace vorn

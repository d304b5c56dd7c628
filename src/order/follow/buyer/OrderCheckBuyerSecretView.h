#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace vorn {

class TradePassWordTextFeild;

// The buyer check's trade-password panel: six covered digits, handed on 0.1 s after the sixth.
// Nib "OrderCheckBuyerSecretView". Main run loop only.
class OrderCheckBuyerSecretView : public ui::View, public ui::TextFieldDelegate {
 public:
  static constexpr double kHeight = 220;

  explicit OrderCheckBuyerSecretView(const ui::Rect& frame = {});

  std::weak_ptr<TradePassWordTextFeild> textField;
  double separateLineHeight = 0.5;
  std::function<void()> closeSecretView;
  std::function<void(const std::string&)> verifyBuyerSecret;

  void awakeFromNib() override;
  void layoutSubviews() override;
  void textFieldEditingChanged(ui::TextField& field);
  void textFieldEndEditing();
  void closeSecretViewClick(ui::Button& sender);

  bool shouldChangeCharactersInRange(ui::TextField& field, ui::Range range, const std::string& text) override;

  static void registerNib();
};

}  // namespace vorn

#pragma once

#include <functional>
#include <memory>

#include <string>

#include "platform/core/Value.h"
#include "platform/ui/View.h"

namespace vorn {

class OrderCheckBuyerSecretView;
class OrderCheckBuyerSmsView;

// The buyer check's full-screen host: it slides the SMS panel (kind 0) or the trade-password
// panel (kind 1) up from its bottom edge, keeps the panel on the keyboard, and slides it away.
// Panels are loaded on first use and kept. Main run loop only.
class OrderCheckBuyerView : public ui::View {
 public:
  static constexpr double kPanelHeight = 220;

  explicit OrderCheckBuyerView(const ui::Rect& frame = {});
  ~OrderCheckBuyerView() override;

  std::shared_ptr<OrderCheckBuyerSmsView> smsView();
  std::shared_ptr<OrderCheckBuyerSecretView> secretView();
  std::function<void()> closeCheckBuyerView;
  std::function<void(long long kind, const std::string& code)> validateIdentity;

  void awakeFromNib() override;
  void didMoveToSuperview() override;
  void showValidateIdentityType(long long kind);
  void currentView(const std::shared_ptr<ui::View>& current, const std::shared_ptr<ui::View>& toView, double toViewHeight);
  void closeCurrentViewFinish(std::function<void()> finish);
  void closeCurrentViewAndCheckView();
  void keywordWillShow(const platform::Value& userInfo);
  void keywordWillHide(const platform::Value& userInfo);

 private:
  void connectPanels();
  std::shared_ptr<OrderCheckBuyerSmsView> smsView_;
  std::shared_ptr<OrderCheckBuyerSecretView> secretView_;
};

}  // namespace vorn

#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseViewController.h"
#include "platform/ui/Forward.h"
#include "platform/ui/ScrollView.h"

namespace vorn {

class FlowRechargeController;
class PhoneRechargeController;

// The mobile recharge screen (scene "MobileRechargeController" of "Main", "手机充值"): the
// phone-credit page on the left and the mobile-data page on the right of a horizontally paged
// scroll view, under a strip of two title buttons with a sliding marker. Whenever one page has
// come fully into view it posts "Notification_Recharge_TextField_Return" with the scroll offset,
// so that the page that went out of view gives up the keyboard. Main run loop only.
class MobileRechargeController : public BaseViewController, public ui::ScrollViewDelegate {
 public:
  static constexpr double kStripHeight = 44;

  std::string className() const override { return "MobileRechargeController"; }

  std::weak_ptr<ui::View> buttonView;
  std::weak_ptr<ui::Button> phoneRechargeButton;
  std::weak_ptr<ui::Button> flowRechargeButton;
  std::weak_ptr<ui::View> selectView;
  std::weak_ptr<ui::ScrollView> scrollView;
  double lineWidth = 0;
  double contentViewWidth = 0;
  // The two pages, embedded as the scene lays them out.
  std::shared_ptr<PhoneRechargeController> phonePage;
  std::shared_ptr<FlowRechargeController> flowPage;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // The pages take the height the view leaves them, and scroll sideways only.
  void viewDidLayoutSubviews() override;

  void titleButtonSelect(ui::Button& sender);
  void selectedViewMoveWithDestinationButton(ui::Button& button);
  void moveSelectView(double x);
  void setTitleButtonColorWithScrollPointx(double x);
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
};

}  // namespace vorn

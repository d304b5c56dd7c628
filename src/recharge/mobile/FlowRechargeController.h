#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "platform/ui/Forward.h"
#include "recharge/mobile/RechargePickerView.h"

namespace vorn {

class BaseButton;
class DataGameCategoryModel;
class MobileNumberEntry;

// The mobile-data page, the right page of the mobile recharge screen (scene
// "FlowRechargeController" of "Main"): a mobile number (typed, from the contacts or from the
// numbers the phone-credit page fetched), for which the server tells the usage ranges and data
// sizes it sells; a range and a size chosen in the bottom panels, whose offer and price it then
// looks up; and the recharge button that posts the card order and opens it to be paid. Every
// lookup names the number the field shows, and counts only for the number and size still chosen
// when it answers; a number's lookup that brings no lists (failed or empty) leaves none of the
// number before's; only an offer the reply names enables the button. Main run loop only.
class FlowRechargeController : public BaseTableViewController, public RechargePickerViewdDelegate {
 public:
  FlowRechargeController();
  ~FlowRechargeController() override;
  std::string className() const override { return "FlowRechargeController"; }

  std::weak_ptr<ui::TextField> phoneNumber;
  std::weak_ptr<ui::Label> rangeLabel;
  std::weak_ptr<ui::Label> flowLabel;
  std::weak_ptr<ui::Label> PriceView;
  std::weak_ptr<BaseButton> rechargeButton;
  std::shared_ptr<ui::View> phoneAreaView;
  std::shared_ptr<ui::Label> phoneAreaLabel;
  std::shared_ptr<ui::Label> validLabel;
  std::shared_ptr<RechargePickerView> flowPickerView;
  std::shared_ptr<RechargePickerView> rangePickerView;
  std::vector<platform::Value> flowPickerData;
  std::vector<platform::Value> rangePickerPickerData;
  // The bare number the last lookup was for.
  std::string phoneNum;
  std::string AreaId;
  std::string flowSize;
  std::string BizofferId;
  std::shared_ptr<DataGameCategoryModel> bizModel;
  std::shared_ptr<MobileNumberEntry> numberEntry;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void UIConfig();

  // The lookup: with no size the number's ranges and sizes, with a size its offer.
  void getBizofferIdWithPhoneNumber(const std::string& number, const std::optional<std::string>& size,
                                    const std::optional<std::string>& regionId);
  void clearUIData();
  // After a first lookup that failed or answered without sizes or ranges: the panels, lists,
  // choices and offer of the number before are all forgotten.
  void forgetLists();
  void hiddenPayPriceLabel();
  void tableViewSeletedNone();
  // The earlier numbers: offered under the field, the first filled in and looked up only while
  // the field is empty.
  void setHistoryPhoneNumber(const std::vector<std::string>& numbers);
  void rechargeClick();
  void downloadPhoneOrder();
  void pushPayViewController(const DataGameCategoryModel& made);
  void textEditingChanged();
  void addressBookClick();

  void sureButtonClick(const platform::Value& choice) override;
  void cancelButtonClick() override;

  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  // A fixed row is as tall as its value needs.
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;

 private:
  std::string bareNumber() const;
  void openPanel(RechargePickerView& panel, const std::vector<platform::Value>& list);
};

}  // namespace vorn

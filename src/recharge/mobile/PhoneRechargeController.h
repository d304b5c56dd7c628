#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "platform/ui/Forward.h"

namespace vorn {

class BaseButton;
class DataBizofferIdModel;
class DataGameCategoryModel;
class MobileNumberEntry;

// The phone-credit page, the left page of the mobile recharge screen (scene
// "PhoneRechargeController" of "Main"): a mobile number (typed, from the contacts or from the
// numbers recharged before, which it fetches the first time it shows and passes on to the
// mobile-data page), one of four face values whose offer it looks up for the number, and the
// recharge button that posts the card order and opens it to be paid. A lookup counts only for
// the number and face still chosen when it answers; the numbers recharged before fill the field
// only while it is empty. Main run loop only.
class PhoneRechargeController : public BaseTableViewController {
 public:
  static constexpr const char* kHistoryNotification = "Notification_History_PhoneNumber";
  static constexpr const char* kPageNotification = "Notification_Recharge_TextField_Return";
  static constexpr long kDefaultFace = 2;  // the 50 face

  ~PhoneRechargeController() override;
  std::string className() const override { return "PhoneRechargeController"; }

  std::weak_ptr<ui::TextField> phoneNumber;
  std::weak_ptr<ui::TableViewCell> phoneCell;
  std::array<std::weak_ptr<ui::TableViewCell>, 4> priceCells;  // priceCell2 to priceCell5
  std::array<std::weak_ptr<ui::Label>, 4> priceLabels;         // priceLabel2 to priceLabel5
  std::weak_ptr<BaseButton> rechargeButton;

  std::vector<std::string> priceArr;
  std::vector<std::shared_ptr<DataBizofferIdModel>> dataArr;
  std::string BizofferId;
  std::string AreaId;
  std::shared_ptr<ui::View> phoneAreaView;
  std::shared_ptr<ui::Label> phoneAreaLabel;
  bool isFirstAppear = false;
  std::shared_ptr<MobileNumberEntry> numberEntry;
  std::shared_ptr<DataGameCategoryModel> bizModel;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void downloadHistoryPhoneNumber();
  void getDownloadSinglePriceWithIndexRow(long face);
  void chooseFace(long face);
  void clearUIData();
  void tableViewSeletedNone();
  void rechargeClick();
  void downloadPhoneOrder();
  void pushPayViewController(const DataGameCategoryModel& made);
  void textEditingChanged();
  void addressBookClick();

  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;

 private:
  std::string bareNumber() const;
  void takeOffer(long face);
  // The face the user chose last, while the number stays (-1: none).
  long currentFace_ = -1;
};

}  // namespace vorn

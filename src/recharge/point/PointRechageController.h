#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/PickerView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Forward.h"
#include "recharge/pickers/CategoryChooseController.h"

namespace vorn {

class BaseButton;
class DataGameAreaModel;
class DataRechargeTypeModel;
class OrderListDataModel;

// The point-card recharge page (scene "PointRechageController" of "Main"): the user chooses a
// game (from the letter-indexed picker), one of its face values (in the bottom picker) and a
// recharge method (in an action sheet), sees the price and goes on to the quick-charge order
// form or the card-secret order page, which hand a made order back here to be paid. A home
// element that names a game preselects it. Main run loop only.
class PointRechageController : public BaseTableViewController,
                               public PointRechageScreen,
                               public CategoryChooseDelegate,
                               public PickerViewdDelegate,
                               public ui::ActionSheetDelegate {
 public:
  static constexpr const char* kNotChosen = "未选择";

  ~PointRechageController() override;
  std::string className() const override { return "PointRechageController"; }

  // indexModel: from PointRechageScreen.
  std::string gameID;
  std::string subCateId;
  std::vector<std::shared_ptr<DataRechargeTypeModel>> rechargeTypeArr;
  std::shared_ptr<DataRechargeTypeModel> rechargeTypeModel;
  std::shared_ptr<PickerView> pickerView;
  bool cancelEvent = false;

  std::weak_ptr<ui::Label> rechageGame;
  std::weak_ptr<ui::Label> rechageNum;
  std::weak_ptr<ui::Label> rechageType;
  std::weak_ptr<ui::TableViewCell> rechageNumCell;
  std::weak_ptr<ui::Label> priceView;
  std::weak_ptr<BaseButton> rechageBtn;

  void setIndexModel(const std::shared_ptr<IndexElementDataModel>& model) { indexModel = model; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void UIConfig();
  void hiddenPriceLabel();
  void downloadChooseRechageGame();
  void pushCategoryChooseViewController(const std::vector<std::shared_ptr<DataGameAreaModel>>& games);
  void chooseGame(const std::string& name, const platform::Value& gameId) override;
  void downloadChooseRechageNum();
  void sureSeleted(const std::shared_ptr<DataGameCategoryModel>& face);
  void setPickerViewOriginY();
  void downloadRechargeType();
  void chooseRechageType();
  void rechageBtnClick();

  // The face-value picker.
  void sureButtonClick(const PickerViewRow& choice) override;
  void cancelButtonClick() override;
  void QQsureButtonClick() override;
  // The recharge-method sheet.
  void clickedButtonAtIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;

  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  // A fixed row is as tall as its value needs.
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  void showChosen(const std::weak_ptr<ui::Label>& label, const std::string& text);
  void resetLabel(const std::weak_ptr<ui::Label>& label);
  bool isNotChosen(const std::weak_ptr<ui::Label>& label) const;
  // The order form or card-secret page hands a made order back: back to this page, then to the
  // order's detail to be paid.
  std::function<void(const std::shared_ptr<OrderListDataModel>&)> handOverToPayment();

  std::vector<std::shared_ptr<DataRechargeTypeModel>> sheetMethods_;
  std::shared_ptr<ui::ActionSheet> sheet_;
};

}  // namespace vorn

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/Money.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/LoadFailedView.h"
#include "foundation/widgets/PickerView.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

class DataGameCategoryModel;
class OrderListDataModel;

// The order form of a point card sold as automatic card secrets (scene "PointSecretController"
// of "Main"): the offer's name and price from its description, a quantity from 1 to the offer's
// limit and the buyer's mobile number; posts the card order, whose cards the paid order's detail
// shows. The made order goes to `pushPayVC` when the opener set one, else straight to its detail
// to be paid. Main run loop only.
class PointSecretController : public BaseTableViewController,
                              public PointSecretScreen,
                              public ui::TextFieldDelegate,
                              public PickerViewdDelegate,
                              public LoadFailedViewDelegate {
 public:
  static constexpr double kDescriptionDelay = 0.5;

  ~PointSecretController() override;
  std::string className() const override { return "PointSecretController"; }

  // rechargeModel: from PointSecretScreen; only its BizOfferId is read.
  std::function<void(const std::shared_ptr<OrderListDataModel>&)> pushPayVC;
  std::weak_ptr<ui::View> bottomView;
  std::weak_ptr<ui::Label> titleLabel;
  std::weak_ptr<ui::Label> priceLabel;
  std::weak_ptr<ui::Label> rechargeType;
  std::weak_ptr<ui::TextField> phoneNumText;
  std::weak_ptr<ui::TableViewCell> goodsNumberCell;
  std::weak_ptr<ui::Label> goodsNumberInfo;
  std::shared_ptr<PickerView> pickerView;
  std::shared_ptr<LoadFailedView> loadFailView;
  std::string phoneNum;
  std::vector<std::string> countArr;
  Money singlePrice;
  std::optional<std::string> numberStr;
  long sectionCount = 0;

  void setRechargeModel(const std::shared_ptr<DataRechargeTypeModel>& model) { rechargeModel = model; }
  void setPushPayVC(std::function<void(const std::shared_ptr<OrderListDataModel>&)> block) { pushPayVC = std::move(block); }

  void loadView() override;
  void viewDidLoad() override;

  void downloadBizDetail();
  void codeDataWith(const std::vector<std::shared_ptr<DataGameCategoryModel>>& items);
  void touchViewLoadDataAgain() override;
  void textEditingChanged();
  void payClick();
  void pushPayViewController(const platform::Value& orderId, const platform::Value& serviceType);

  void sureButtonClick(const PickerViewRow& choice) override;
  void cancelButtonClick() override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  // A fixed row is as tall as its value needs.
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  // Keeps the open quantity panel at the foot of the list's visible part.
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

 private:
  void showFailure(const std::string& text);

  platform::TimerHandle descriptionTimer_;
};

}  // namespace vorn

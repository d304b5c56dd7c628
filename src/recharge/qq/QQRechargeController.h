#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/app/FilledField.h"
#include "foundation/widgets/PickerView.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"
#include "foundation/widgets/NotesView.h"

namespace vorn {

class BaseButton;
class DataBizofferIdModel;
class DataGameCategoryModel;

// The QQ recharge page (scene "QQRechargeController" of "Main"): a QQ number (typed, or one
// recharged before for the chosen service type), a QQ service type and a face value chosen in
// the bottom panel, whose offer and price it looks up, and the recharge button that posts the
// card order and opens it to be paid. A reply counts only for the type and face still chosen when
// it answers; the numbers recharged before fill the number field only while it is empty or still
// holds the one they put there. Main run loop only.
class QQRechargeController : public BaseTableViewController,
                             public ui::TextFieldDelegate,
                             public NotesViewDelegate,
                             public PickerViewdDelegate {
 public:
  static constexpr double kFirstTypesDelay = 0.1;

  ~QQRechargeController() override;
  std::string className() const override { return "QQRechargeController"; }

  std::weak_ptr<ui::TextField> QQNumField;
  std::weak_ptr<ui::TableViewCell> serverCell;
  std::weak_ptr<ui::Label> serverTypeInfo;
  std::weak_ptr<ui::TableViewCell> rechargeCell;
  std::weak_ptr<ui::Label> rechargeMoney;
  std::weak_ptr<ui::Label> priceView;
  std::weak_ptr<BaseButton> rechargeButton;

  std::vector<std::shared_ptr<DataGameCategoryModel>> serverData;
  std::vector<std::shared_ptr<DataGameCategoryModel>> subCateData;
  std::string cateIDStr;
  std::string subCateIDStr;
  std::shared_ptr<DataBizofferIdModel> bizModel;
  std::shared_ptr<PickerView> pickerView;
  std::shared_ptr<NotesView> notesView;
  bool firstDownloadCate = false;

  void loadView() override;
  void viewDidLoad() override;

  void downloadQQServerCateTypeData();
  void downloadSuccessCate();
  void pickerViewCateShow();
  void downloadHistoryQQNumber();
  void ConfigNotesView(const std::vector<std::string>& numbers);
  void downlaodQQServerSubCateTypeData();
  void downloadSuccessSubCate();
  void downloadBizofferIdData();
  void hiddenPayPriceLabel();
  void cancelSeleted();
  void rechargeClick();
  void postBizInfo();
  void pushPayViewController(const DataGameCategoryModel& made);
  void textEditingChange();

  void sureButtonTypeClick(const PickerViewRow& choice) override;
  void sureButtonClick(const PickerViewRow& choice) override;
  void QQsureButtonClick() override;
  void cancelButtonClick() override;
  void chooseNum(const std::string& text) override;
  bool textFieldShouldBeginEditing(ui::TextField& textField) override;
  bool textFieldShouldEndEditing(ui::TextField& textField) override;
  bool textFieldShouldClear(ui::TextField& textField) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;
  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range, const std::string& replacement) override;

  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  // A fixed row is as tall as its value needs.
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  // The record at the panel's current row of `list`, else the list's first.
  std::shared_ptr<DataGameCategoryModel> shownOrFirst(const std::vector<std::shared_ptr<DataGameCategoryModel>>& list);
  void openPanel(bool types, const std::vector<std::shared_ptr<DataGameCategoryModel>>& rows);
  void showList();
  void hideList();
  bool takesTaps(const std::weak_ptr<ui::TableViewCell>& cell) const;

  platform::TimerHandle typesTimer_;
  FilledField number_;  // what the numbers recharged before put into QQNumField
};

}  // namespace vorn

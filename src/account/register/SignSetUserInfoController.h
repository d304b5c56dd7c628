#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"

namespace vorn {

class commitTable;

// Scene "SignSetUserInfoController" of "LoginAndSign", pushed by the phone step with the
// registration ticket, the accepted SMS code and the phone number: the new account's password
// (typed twice), user name, security question (from a picker) and answer. The registration
// (version "1.0") logs the new user in and closes the login flow; a refusal leaves the form as
// typed. Main run loop only.
class SignSetUserInfoController : public BaseTableViewController,
                                  public ui::TextFieldDelegate,
                                  public ui::PickerViewDataSource,
                                  public ui::PickerViewDelegate {
 public:
  static constexpr double kPickerRowHeight = 60;
  // The question label's text until a question is chosen.
  static constexpr const char* kNoQuestion = "请选择密码提示问题";

  SignSetUserInfoController() : BaseTableViewController(ui::TableViewStyle::Grouped) {}
  ~SignSetUserInfoController() override;

  std::string SignNo;
  std::string Code;
  std::string MobileNum;
  std::weak_ptr<ui::TextField> passWord;
  std::weak_ptr<ui::TextField> passWordAgain;
  std::weak_ptr<ui::TextField> userName;
  std::weak_ptr<ui::TextField> answerTextField;
  std::weak_ptr<ui::Label> questionLabel;
  std::weak_ptr<ui::PickerView> questionPickView;
  std::weak_ptr<ui::View> toolBar;
  std::weak_ptr<BaseButton> finishBtn;
  std::vector<std::string> pickDataArr;
  std::shared_ptr<commitTable> table;

  void loadView() override;
  void viewDidLoad() override;
  void uiConfig();
  void higherConfig();

  // Scene actions.
  void finishBtnClick(ui::Control& sender);
  void QaSelectClick(ui::Control& sender);
  void QaCancleClick(ui::Control& sender);

  void showPicker();
  void hidePicker();
  // The first failing check shows its text; true when all pass.
  bool checkTable();
  void backtoRootController();

  bool textFieldShouldReturn(ui::TextField& textField) override;

  long numberOfComponentsInPickerView(ui::PickerView& pickerView) override { return 1; }
  long numberOfRowsInComponent(ui::PickerView& pickerView, long component) override;
  double widthForComponent(ui::PickerView& pickerView, long component) override;
  double rowHeightForComponent(ui::PickerView& pickerView, long component) override { return kPickerRowHeight; }
  std::optional<std::string> titleForRow(ui::PickerView& pickerView, long row, long component) override;

  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::string className() const override { return "SignSetUserInfoController"; }

 private:
  std::string text(const std::weak_ptr<ui::TextField>& field) const;
  void resignFields();
};

}  // namespace vorn

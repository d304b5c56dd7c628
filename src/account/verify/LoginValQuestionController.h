#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"

namespace vorn {

class LoginValQuestionCell;
class NetLoginValidateQuestionModel;

// Scene "LoginValQuestionController" of "Main": the second step of a login held back until a
// phone is bound, for accounts proved by their security question. The user picks the question
// from a chooser and types the answer; both are sent enciphered with the sign-in ticket, and an
// accepted answer leads to the phone binding with the checked number, read-only. Main run loop
// only.
class LoginValQuestionController : public BaseTableViewController,
                                   public ui::TextFieldDelegate,
                                   public ui::PickerViewDataSource,
                                   public ui::PickerViewDelegate {
 public:
  ~LoginValQuestionController() override;

  std::weak_ptr<ui::Label> questionLabel;
  std::weak_ptr<ui::TextField> answerTextFeild;
  std::weak_ptr<ui::PickerView> QaPickView;
  std::weak_ptr<ui::View> toolBar;
  std::weak_ptr<BaseButton> nextBtn;
  std::vector<std::string> questionArr;
  std::string question;
  std::string SignNo;
  std::string phoneNum;
  std::shared_ptr<NetLoginValidateQuestionModel> valModel;

  void loadView() override;
  void viewDidLoad() override;
  void higherConfig();
  void uiConfig();
  void backtoRootController();

  void nextBtnClick(ui::Control& sender);
  void QaSelectClick(ui::Control& sender);
  void QaCancleClick(ui::Control& sender);

  // The secret as sent: enciphered under the password key, Base64, percent-escaped.
  static std::optional<std::string> encodingPassWordWithPwd(const std::string& pwd);

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override { return 2; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  long numberOfComponentsInPickerView(ui::PickerView& pickerView) override { return 1; }
  long numberOfRowsInComponent(ui::PickerView& pickerView, long component) override;
  double widthForComponent(ui::PickerView& pickerView, long component) override;
  double rowHeightForComponent(ui::PickerView& pickerView, long component) override { return 38; }
  std::shared_ptr<ui::View> viewForRow(ui::PickerView& pickerView, long row, long component,
                                       const std::shared_ptr<ui::View>& reusingView) override;

  std::string className() const override { return "LoginValQuestionController"; }

 private:
  void hideChooser();

  std::shared_ptr<LoginValQuestionCell> rows_[2];
};

}  // namespace vorn

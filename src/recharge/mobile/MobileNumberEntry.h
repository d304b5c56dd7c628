#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/app/FilledField.h"
#include "foundation/widgets/NotesView.h"
#include "platform/ui/Contacts.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

// The mobile-number entry the phone-credit and mobile-data pages share: the number field grouped
// 3-4-4 as it is typed (13 characters at most), the drop-down list of numbers recharged before,
// and a number picked from the device's contacts. Every edit that spoils a number clears the
// page; a whole valid number, a picked contact's and an earlier number are handed to the page.
// The first of the numbers recharged before fills the field only while it is empty or still holds
// what they put there. The contacts permission is asked without holding up the run loop. Main run
// loop only.
class MobileNumberEntry : public ui::TextFieldDelegate,
                          public NotesViewDelegate,
                          public ui::PeoplePickerNavigationControllerDelegate {
 public:
  static constexpr const char* kContactsRefused =
      "请在iPhone的“设置-隐私-通讯录”选项中,选择允许Vorn游戏交易访问你的通讯录.";

  // What the entry asks of its page.
  struct Page {
    std::function<void()> clearUIData;
    // A whole, valid number was typed or picked: its bare 11 digits.
    std::function<void(const std::string& bare)> numberTaken;
    // A row of the earlier numbers was chosen, as the row holds it.
    std::function<void(const std::string& number)> historyChosen;
    // The number is whole but no mobile number: the page marks it ("号码格式错误").
    std::function<void()> wrongNumber;
  };

  // The number row of both pages: the field (placeholder, number pad) and the contacts button.
  struct NumberRow {
    std::shared_ptr<ui::TableViewCell> cell;
    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<ui::Button> contacts;
  };
  static NumberRow makeNumberRow(const std::string& reuseId, const std::string& fieldName,
                                 const std::string& buttonName);

  MobileNumberEntry(Page page, std::weak_ptr<ui::ViewController> screen, std::weak_ptr<ui::TextField> field,
                    std::weak_ptr<ui::TableView> table);

  // The field's text after the last change, to tell typing from deleting.
  std::string phoneNum;
  std::shared_ptr<NotesView> notesView;

  // The field's editing-changed action.
  void textEditingChanged();
  // Shows a number in the field in the displayed form.
  void showNumber(const std::string& bare);
  // Shows the first of the numbers recharged before, unless the user typed or picked a number
  // (before they were asked or since): whether it was shown.
  bool fillFromHistory(const std::string& first);
  // Whether the numbers recharged before would fill the field now.
  bool takesHistory() const { return history_.takes(); }
  // The list of earlier numbers under the field (none for an empty list): 50 points a number, at
  // most 150, hidden until the field is empty and edited.
  void configNotesView(const std::vector<std::string>& numbers, const std::string& name);
  void showList();
  void hideList();
  // The contacts button: asks for access, then presents the people picker.
  void addressBookClick();

  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range, const std::string& replacement) override;
  bool textFieldShouldBeginEditing(ui::TextField& textField) override;
  bool textFieldShouldEndEditing(ui::TextField& textField) override;
  bool textFieldShouldClear(ui::TextField& textField) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;
  void chooseNum(const std::string& text) override;
  void didSelectPerson(ui::PeoplePickerNavigationController& picker, const ui::Contact& person,
                       const ui::ContactProperty& property) override;
  void peoplePickerNavigationControllerDidCancel(ui::PeoplePickerNavigationController& picker) override;

 private:
  void presentPeoplePicker();
  void setTableScrolls(bool scrolls);
  void wrongNumber();

  Page page_;
  std::weak_ptr<ui::ViewController> screen_;
  std::weak_ptr<ui::TextField> field_;
  std::weak_ptr<ui::TableView> table_;
  std::weak_ptr<MobileNumberEntry> self_;
  FilledField history_;  // what the numbers recharged before put into the field

 public:
  // The entry holds itself weakly for the callbacks that may outlive its page.
  static std::shared_ptr<MobileNumberEntry> make(Page page, std::weak_ptr<ui::ViewController> screen,
                                                 std::weak_ptr<ui::TextField> field, std::weak_ptr<ui::TableView> table);
};

}  // namespace vorn

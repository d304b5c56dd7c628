/*
 * Turns what happens in a phone-number field into calls on the page that owns it. Typing, a picked
 * contact or an earlier number changes the field first; the callbacks in page_ then clear old
 * results, take the new number or mark it wrong. phoneNum has to equal the field's text after each
 * change made here, because the next edit is compared with it. Showing the list stops the table's
 * scrolling and hiding it starts it again, so the two belong together. Screen, field and table are
 * held weakly, and a step whose object has gone is skipped.
 */
#include "recharge/mobile/MobileNumberEntry.h"

#include "foundation/HandleHelp.h"
#include "foundation/app/AskedFields.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/core/Text.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "recharge/common/PageHelp.h"
#include "recharge/common/PhoneNumberText.h"

namespace vorn {

namespace {

constexpr double kListTop = 62;

}  // namespace

// Everything is placed from the screen width: at 320 points the field runs from 15 to 225 and the
// button from 235 to 305, which leaves 15 points at either edge.
MobileNumberEntry::NumberRow MobileNumberEntry::makeNumberRow(const std::string& reuseId, const std::string& fieldName,
                                                              const std::string& buttonName) {
  const double width = ui::screenWidth();
  NumberRow row;
  row.cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, reuseId);
  row.cell->setFrame(ui::Rect(0, 0, width, 50));
  row.cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  row.field = std::make_shared<ui::TextField>(ui::Rect(15, 10, width - 110, 30));
  row.field->setName(fieldName);
  row.field->setPlaceholder("请输入充值手机号码");
  row.field->setKeyboardType(ui::KeyboardType::NumberPad);
  row.field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  row.cell->contentView()->addSubview(row.field);
  row.contacts = ui::Button::outlet(ui::Rect(width - 85, 10, 70, 30));
  row.contacts->setName(buttonName);
  row.contacts->setTitle("通讯录");
  row.cell->contentView()->addSubview(row.contacts);
  return row;
}

// history_ is built from the member field_, since the parameter has been moved from by then.
// Members are initialised in the order the class declares them, so field_ must stay declared ahead
// of history_.
MobileNumberEntry::MobileNumberEntry(Page page, std::weak_ptr<ui::ViewController> screen,
                                     std::weak_ptr<ui::TextField> field, std::weak_ptr<ui::TableView> table)
    : page_(std::move(page)),
      screen_(std::move(screen)),
      field_(std::move(field)),
      table_(std::move(table)),
      history_(AskedFields::textOf(field_)) {}

std::shared_ptr<MobileNumberEntry> MobileNumberEntry::make(Page page, std::weak_ptr<ui::ViewController> screen,
                                                           std::weak_ptr<ui::TextField> field,
                                                           std::weak_ptr<ui::TableView> table) {
  auto entry = std::make_shared<MobileNumberEntry>(std::move(page), std::move(screen), std::move(field), std::move(table));
  // Can only be set once a shared_ptr owns the entry. An entry built without make() has an empty
  // self_, so its contacts answer would be dropped and its list would get no delegate.
  entry->self_ = entry;
  return entry;
}

void MobileNumberEntry::setTableScrolls(bool scrolls) {
  if (auto table = table_.lock()) table->setScrollEnabled(scrolls);
}

void MobileNumberEntry::showList() {
  setTableScrolls(false);
  if (!notesView) return;
  if (auto parent = notesView->superview()) parent->bringSubviewToFront(notesView.get());
  notesView->setHidden(false);
}

void MobileNumberEntry::hideList() {
  if (notesView) notesView->setHidden(true);
  setTableScrolls(true);
}

void MobileNumberEntry::wrongNumber() {
  warnBriefly("手机号码格式不正确");
  if (page_.wrongNumber) page_.wrongNumber();
}

void MobileNumberEntry::showNumber(const std::string& bare) {
  auto field = field_.lock();
  if (!field) return;
  field->setText(PhoneNumberText::addSpacePhoneNum(bare));
  // Keeps the next edit comparable. Were phoneNum still empty after a 13-character number was
  // shown, deleting one character would compare 12 with 0 and pass for typing.
  phoneNum = field->text();
}

bool MobileNumberEntry::fillFromHistory(const std::string& first) {
  return history_.fill([&] { showNumber(first); });
}

// ---- typing

void MobileNumberEntry::textEditingChanged() {
  auto field = field_.lock();
  if (!field) return;
  const std::string text = field->text();
  const std::size_t length = platform::text::length(text);
  if (text.empty()) showList();
  if (length <= PhoneNumberText::kDisplayLength - 1 && page_.clearUIData) page_.clearUIData();
  if (!text.empty()) {
    // A text at least as long as the last one counts as typing and is regrouped; a shorter one
    // counts as deleting and is not, so that the separating spaces don't come back under the
    // user's finger.
    if (length >= platform::text::length(phoneNum)) {
      const std::string grouped = PhoneNumberText::getPhoneTextNumber(text);
      field->setText(grouped);
      phoneNum = grouped;
      if (platform::text::length(grouped) != PhoneNumberText::kDisplayLength) return;
      const std::string bare = PhoneNumberText::getMobleNumber(grouped);
      if (HandleHelp::isValidateMobile(bare)) {
        field->resignFirstResponder();
        // The clearing above ran only for 12 characters or fewer. A text that arrives whole at 13
        // is cleared here, before numberTaken starts choosing for the new number.
        if (page_.clearUIData) page_.clearUIData();
        if (page_.numberTaken) page_.numberTaken(bare);
      } else {
        wrongNumber();
      }
      return;
    }
    if (page_.clearUIData) page_.clearUIData();
    // Drops the separator a deletion leaves at the end: from "138 1" the user deletes the 1, the
    // field holds "138 " and is cut to "138".
    if (text.back() == ' ') field->setText(text.substr(0, text.size() - 1));
  }
  phoneNum = field->text();
}

bool MobileNumberEntry::shouldChangeCharactersInRange(ui::TextField& textField, ui::Range, const std::string& replacement) {
  // An empty replacement is a deletion and has to pass even when the field is full, or a whole
  // number could not be corrected.
  if (replacement.empty()) return true;
  if (platform::text::length(textField.text()) >= PhoneNumberText::kDisplayLength) return false;
  hideList();
  return true;
}

bool MobileNumberEntry::textFieldShouldBeginEditing(ui::TextField& textField) {
  if (textField.text().empty()) showList();
  return true;
}

bool MobileNumberEntry::textFieldShouldEndEditing(ui::TextField&) {
  hideList();
  return true;
}

bool MobileNumberEntry::textFieldShouldClear(ui::TextField&) {
  showList();
  if (page_.clearUIData) page_.clearUIData();
  return true;
}

bool MobileNumberEntry::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  return true;
}

// ---- earlier numbers

void MobileNumberEntry::configNotesView(const std::vector<std::string>& numbers, const std::string& name) {
  auto screen = screen_.lock();
  if (numbers.empty() || !screen) return;
  if (notesView) notesView->removeFromSuperview();
  // Up to three numbers get a row each and longer lists keep a fixed height: with rows of 50
  // points, two numbers give 100 and five give 150.
  const double height = numbers.size() <= 3 ? NotesView::kRowHeight * static_cast<double>(numbers.size()) : 150;
  notesView = NotesView::initWithFrame(ui::Rect(0, kListTop, ui::screenWidth(), height));
  notesView->setName(name);
  notesView->setDelegate(self_.lock());
  notesView->reloadData(numbers);
  notesView->setHidden(true);
  screen->view()->addSubview(notesView);
}

// Does not clear the page itself: the list opens on an empty field or one being emptied, and
// emptying the field already clears the page.
void MobileNumberEntry::chooseNum(const std::string& text) {
  showNumber(text);
  hideList();
  if (page_.historyChosen) page_.historyChosen(text);
}

// ---- contacts

void MobileNumberEntry::addressBookClick() {
  // The callback holds the entry weakly, so a page closed while the permission question is open is
  // not kept alive by it.
  std::weak_ptr<MobileNumberEntry> weak = self_;
  // The answer comes on a later turn of the run loop, which goes on meanwhile.
  ui::AddressBook::requestAccess([weak](bool granted) {
    auto entry = weak.lock();
    if (!entry || entry->screen_.expired()) return;
    if (!granted) {
      UIKitHelper::showAlertView(kContactsRefused);
      return;
    }
    entry->presentPeoplePicker();
  });
}

void MobileNumberEntry::presentPeoplePicker() {
  auto screen = screen_.lock();
  if (!screen) return;
  auto picker = ui::PeoplePickerNavigationController::make();
  picker->peoplePickerDelegate = self_;
  picker->setModalPresentationStyle(ui::ModalPresentationStyle::CurrentContext);
  picker->setModalTransitionStyle(ui::ModalTransitionStyle::CoverVertical);
  auto coordinator = GlobalCoordinator::sharedInstance();
  coordinator->setCurrentController(picker);
  std::shared_ptr<ui::ViewController> presenter = coordinator->MainTabBarController;
  // The tab bar presents it, unless it already presents the flow this page is in.
  if (!presenter || presenter->presentedViewController()) presenter = screen;
  presenter->presentViewController(picker, true);
}

void MobileNumberEntry::didSelectPerson(ui::PeoplePickerNavigationController& picker, const ui::Contact&,
                                        const ui::ContactProperty& property) {
  auto field = field_.lock();
  // Another kind of property, such as an e-mail address, changes neither the field nor the page,
  // and the picker is not dismissed here.
  if (property.kind != ui::ContactProperty::Kind::Phone) {
    warnBriefly("手机号码格式不正确");
    if (field) field->resignFirstResponder();
    return;
  }
  const std::string number = PhoneNumberText::cleanedContactNumber(property.value);
  // Comes before the page's callbacks because a page may read the number back from the field
  // instead of using the argument.
  showNumber(number);
  picker.dismissViewControllerAnimated(true);
  // The field now holds the picked number, valid or not: what was chosen for the number before
  // goes either way, so that a landline is never ordered with its price.
  if (page_.clearUIData) page_.clearUIData();
  if (HandleHelp::isValidateMobile(number)) {
    if (page_.numberTaken) page_.numberTaken(number);
  } else {
    wrongNumber();
  }
  if (field) field->resignFirstResponder();
}

void MobileNumberEntry::peoplePickerNavigationControllerDidCancel(ui::PeoplePickerNavigationController& picker) {
  picker.dismissViewControllerAnimated(true);
}

}  // namespace vorn

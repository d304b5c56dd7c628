/*
 * Plays the system's address book: it holds the permission and the people in one shared state,
 * asks the user in an alert and lists the people in a picker. requestAccess() either answers from
 * the kept status or queues the completion and has the alert shown, whose delegate records the
 * choice and answers the whole queue. Completions go through the main run loop. The picker's list
 * reads the shared contacts at each table callback and reports taps to the delegate of the
 * navigation controller that holds it.
 */
#include "platform/ui/Contacts.h"

#include <algorithm>

#include "platform/core/Bundle.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

namespace {

struct AddressBookState {
  ContactsAuthorizationStatus status = ContactsAuthorizationStatus::NotDetermined;
  std::vector<Contact> contacts;
  // Requests waiting for the user's answer to the permission alert.
  std::vector<std::function<void(bool)>> waiting;
  // Set from the moment the question is asked until it is answered; requestAccess() looks at it to
  // avoid asking twice.
  std::shared_ptr<AlertView> alert;
  std::shared_ptr<AlertViewDelegate> answer;
};

std::shared_ptr<AddressBookState> addressBookState() { return platform::sharedInstance<AddressBookState>(); }

// Posts even an answer already known, so that a caller's code after requestAccess() runs before
// its completion.
void answerLater(std::function<void(bool)> completion, bool granted) {
  platform::RunLoop::main().post([completion = std::move(completion), granted] { completion(granted); });
}

// The permission alert's buttons: 0 "不允许", 1 "好".
class PermissionAnswer : public AlertViewDelegate {
 public:
  void clickedButtonAtIndex(AlertView&, int buttonIndex) override {
    auto book = addressBookState();
    // Any index but 1 counts as a refusal.
    const bool granted = buttonIndex == 1;
    book->status = granted ? ContactsAuthorizationStatus::Authorized : ContactsAuthorizationStatus::Denied;
    // Takes the queue out of the shared state and leaves it empty, so that no request is answered
    // twice.
    auto waiting = std::move(book->waiting);
    book->waiting.clear();
    // `answer` is left in place, as this method is running on that object; the next alert replaces
    // it.
    book->alert.reset();
    for (auto& completion : waiting) answerLater(std::move(completion), granted);
  }
};

std::string kindName(const ContactProperty& property) {
  return property.label.empty() ? (property.kind == ContactProperty::Kind::Phone ? "电话" : "邮件") : property.label;
}

// A person's name heads the person's numbers: as the list's headers are set, a line of 22 points
// at least, 15 points in from each side.
constexpr double kNameInset = 15;
constexpr double kNameHeight = 22;
constexpr double kNameMargin = 6;
Font nameFont() { return Font::systemFontOfSize(14); }

// The picker's list of people.
class PeopleList : public TableViewController {
 public:
  PeopleList() : TableViewController(TableViewStyle::Plain) {}
  std::string className() const override { return "PeopleListController"; }

  void viewDidLoad() override {
    TableViewController::viewDidLoad();
    setTitle("通讯录");
    // The action ends up in this controller's own navigation item, so a strong pointer in it would
    // be a cycle that keeps the list alive.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto cancel = BarButtonItem::withTitle("取消", BarButtonItemStyle::Plain, [weak](BarButtonItem&) {
      auto list = std::static_pointer_cast<PeopleList>(weak.lock());
      auto keep = list ? list->picker() : nullptr;
      if (!keep) return;
      if (auto delegate = keep->peoplePickerDelegate.lock()) delegate->peoplePickerNavigationControllerDidCancel(*keep);
    });
    cancel->setName("cancel");
    navigationItem()->setRightBarButtonItem(cancel);
  }
  long numberOfSectionsInTableView(TableView&) override { return static_cast<long>(AddressBook::contacts().size()); }
  long numberOfRowsInSection(TableView&, long section) override {
    // Section and row index the lists unchecked, here and below: the table must ask only for
    // indexes that the current contacts have.
    return static_cast<long>(AddressBook::contacts()[static_cast<std::size_t>(section)].properties.size());
  }
  std::optional<std::string> titleForHeaderInSection(TableView&, long section) override {
    return AddressBook::contacts()[static_cast<std::size_t>(section)].name;
  }
  // A person's whole name, on as many lines as it takes: a user picks a person by it.
  double heightForHeaderInSection(TableView& table, long section) override {
    // A table 320 wide leaves 320 - 2 * 15 = 290 for the name; the floor of 1 covers a table that
    // has no width yet.
    const double width = std::max(1.0, table.bounds().width() - 2 * kNameInset);
    const auto& name = AddressBook::contacts()[static_cast<std::size_t>(section)].name;
    // Measured in the label's own font. Text 15 high gives 15 + 6 = 21, so the minimum of 22
    // holds; text 34 high gives 40.
    return std::max(kNameHeight, TextMetrics::layout(name, nameFont(), width, 0).size.height + kNameMargin);
  }
  std::shared_ptr<View> viewForHeaderInSection(TableView& table, long section) override {
    auto header = std::make_shared<TableViewHeaderFooterView>("PersonName");
    auto label = header->textLabel();
    label->setFont(nameFont());
    label->setNumberOfLines(0);
    label->setText(AddressBook::contacts()[static_cast<std::size_t>(section)].name);
    return header;
  }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath indexPath) override {
    auto cell = table.dequeueReusableCellWithIdentifier("PersonProperty");
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Value2, "PersonProperty");
    const auto& property = propertyAt(indexPath);
    // Both texts are set for every cell, so a reused one shows nothing of its former row.
    cell->textLabel()->setText(kindName(property));
    cell->detailTextLabel()->setText(property.value);
    return cell;
  }
  void didSelectRowAtIndexPath(TableView&, IndexPath indexPath) override {
    // Copies, because the delegate may change the address book during the call, which would leave
    // references into it dangling.
    const Contact person = AddressBook::contacts()[static_cast<std::size_t>(indexPath.section)];
    const ContactProperty property = propertyAt(indexPath);
    auto keep = picker();
    if (!keep) return;
    if (auto delegate = keep->peoplePickerDelegate.lock()) delegate->didSelectPerson(*keep, person, property);
  }

 private:
  // Null when the list is not inside a people picker; both callers then report nothing.
  std::shared_ptr<PeoplePickerNavigationController> picker() const {
    return std::dynamic_pointer_cast<PeoplePickerNavigationController>(navigationController());
  }
  const ContactProperty& propertyAt(IndexPath indexPath) const {
    return AddressBook::contacts()[static_cast<std::size_t>(indexPath.section)]
        .properties[static_cast<std::size_t>(indexPath.row)];
  }
};

}  // namespace

ContactsAuthorizationStatus AddressBook::authorizationStatus() { return addressBookState()->status; }

void AddressBook::setAuthorizationStatus(ContactsAuthorizationStatus status) { addressBookState()->status = status; }

void AddressBook::requestAccess(std::function<void(bool granted)> completion) {
  if (!completion) return;
  auto book = addressBookState();
  switch (book->status) {
    case ContactsAuthorizationStatus::Authorized:
      answerLater(std::move(completion), true);
      return;
    case ContactsAuthorizationStatus::Denied:
    case ContactsAuthorizationStatus::Restricted:
      answerLater(std::move(completion), false);
      return;
    case ContactsAuthorizationStatus::NotDetermined:
      break;
  }
  book->waiting.push_back(std::move(completion));
  // One alert serves all requests made while it is up: two calls give one question and two
  // completions with the same answer.
  if (book->alert) return;
  const std::string app = platform::Bundle::main()->objectForInfoDictionaryKey("CFBundleDisplayName").stringValue();
  book->answer = std::make_shared<PermissionAnswer>();
  book->alert = AlertView::make("“" + app + "”想访问您的通讯录", "", book->answer, "不允许", {"好"});
  book->alert->setRaisedIn(nullptr);  // the system's question, asked until it is answered
  book->alert->show();
}

// Refers to the live list: setContacts() and addContact() can invalidate references to its
// elements.
const std::vector<Contact>& AddressBook::contacts() { return addressBookState()->contacts; }

void AddressBook::setContacts(std::vector<Contact> contacts) { addressBookState()->contacts = std::move(contacts); }

void AddressBook::addContact(Contact contact) { addressBookState()->contacts.push_back(std::move(contact)); }

std::shared_ptr<PeoplePickerNavigationController> PeoplePickerNavigationController::make() {
  auto picker = std::make_shared<PeoplePickerNavigationController>();
  picker->setViewControllers({std::make_shared<PeopleList>()}, false);
  return picker;
}

}  // namespace ui

/*
 * Plays the user's part in the contacts permission prompt and the people picker, through the alert
 * stack, row taps and the cancel item, and checks what comes back to the caller. Permission
 * answers gather in the fixture's list and arrive only when the run loop is pumped, so
 * runPending() stands between a cause and its effect. The picker tests fill the address book
 * first, present the picker over a home screen in a key window, and reach its table through the
 * top controller of the picker's own navigation stack.
 */
#include <gtest/gtest.h>

#include "platform/core/Reset.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/Contacts.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using ui::AddressBook;
using ui::ContactsAuthorizationStatus;

class ContactsTest : public AppTest {
 protected:
  // One entry for each answered request, in order of arrival: 1 for granted, 0 for refused.
  std::vector<int> answers;
  void ask() {
    AddressBook::requestAccess([this](bool granted) { answers.push_back(granted ? 1 : 0); });
  }
};

TEST_F(ContactsTest, TheFirstRequestAsksTheUserAndTheAnswerIsKept) {
  EXPECT_EQ(AddressBook::authorizationStatus(), ContactsAuthorizationStatus::NotDetermined);
  ask();
  // Asked again while the first request is still undecided: it joins the same alert but gets an
  // answer of its own, hence two zeros below.
  ask();
  runPending();
  EXPECT_TRUE(answers.empty()) << "the loop goes on while the user decides";
  auto alert = ui::AlertStack::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->renderLine(), "alert: \"“Vorn”想访问您的通讯录\" \"\" [不允许] [好]");
  ASSERT_EQ(ui::AlertStack::shown().size(), 1u) << "one alert for both requests";
  ASSERT_TRUE(ui::AlertStack::answer("不允许"));
  EXPECT_TRUE(answers.empty()) << "the answer comes on a later turn";
  runPending();
  EXPECT_EQ(answers, (std::vector<int>{0, 0}));
  EXPECT_EQ(AddressBook::authorizationStatus(), ContactsAuthorizationStatus::Denied);
  ask();
  runPending();
  EXPECT_FALSE(ui::AlertStack::top()) << "a kept answer asks nobody";
  EXPECT_EQ(answers.back(), 0);

  // The status is set directly, with no alert, and the next request is answered from it.
  AddressBook::setAuthorizationStatus(ContactsAuthorizationStatus::Authorized);
  ask();
  // Still the two refusals from the alert and the one from the kept answer: a status already known
  // is also reported on a later turn, not inside the call.
  EXPECT_EQ(answers.size(), 3u);
  runPending();
  EXPECT_EQ(answers.back(), 1);
}

// Logs selections as "name:value" and a cancel as "cancel" in one list, so their order can be
// compared as well. It leaves the picker on the screen.
class Chosen : public ui::PeoplePickerNavigationControllerDelegate {
 public:
  std::vector<std::string> log;
  void didSelectPerson(ui::PeoplePickerNavigationController&, const ui::Contact& person,
                       const ui::ContactProperty& property) override {
    log.push_back(person.name + ":" + property.value);
  }
  void peoplePickerNavigationControllerDidCancel(ui::PeoplePickerNavigationController&) override { log.push_back("cancel"); }
};

TEST_F(ContactsTest, ThePickerListsThePeopleWithTheirPropertiesAndReportsATapOrACancel) {
  // Each person becomes a section and each of their properties a row: two sections, with two rows
  // in the first.
  AddressBook::setContacts({{"张三", {{ui::ContactProperty::Kind::Phone, "手机", "+86 139-1234-5678"},
                                     {ui::ContactProperty::Kind::Email, "", "zs@example.com"}}},
                            {"李四", {{ui::ContactProperty::Kind::Phone, "住宅", "010-12345678"}}}});
  auto home = std::make_shared<ui::ViewController>();
  auto window = ui::Window::makeKeyWindowWithRoot(home);
  auto picker = ui::PeoplePickerNavigationController::make();
  auto delegate = std::make_shared<Chosen>();
  picker->peoplePickerDelegate = delegate;
  ASSERT_TRUE(home->presentViewController(picker, false));
  runPending();
  auto list = std::dynamic_pointer_cast<ui::TableViewController>(picker->topViewController());
  ASSERT_TRUE(list);
  auto table = list->tableView();
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  EXPECT_EQ(table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0))->textLabel()->text(), "邮件");
  // A selection does not close the picker, so two rows and then the cancel item can be tapped on
  // the same list.
  ASSERT_TRUE(table->tapRow(ui::IndexPath::indexPathForRow(0, 0)));
  ASSERT_TRUE(table->tapRow(ui::IndexPath::indexPathForRow(1, 0)));
  ASSERT_TRUE(list->findItem("cancel")->tap());
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"张三:+86 139-1234-5678", "张三:zs@example.com", "cancel"}));
  EXPECT_EQ(home->presentedViewController(), picker) << "the delegate dismisses it";
  // The picker is still up after the cancel, so the test takes it down itself and lets the loop
  // finish before the window goes.
  home->dismissViewControllerAnimated(false);
  runPending();
  window.reset();
}

// A name longer than a line wraps in its header, whole, as the phone's list shows a person's name.
TEST_F(ContactsTest, APersonsLongNameShowsWholeAtTheHeadOfTheNumbers) {
  const std::string name = "阿露娜远航星港码头公会会长（华东华南西南三区合一大区）";
  AddressBook::setContacts({{name, {{ui::ContactProperty::Kind::Phone, "手机", "13912345678"}}},
                            {"李四", {{ui::ContactProperty::Kind::Phone, "住宅", "010-12345678"}}}});
  auto home = std::make_shared<ui::ViewController>();
  auto window = ui::Window::makeKeyWindowWithRoot(home);
  auto picker = ui::PeoplePickerNavigationController::make();
  ASSERT_TRUE(home->presentViewController(picker, false));
  runPending();
  auto list = std::dynamic_pointer_cast<ui::TableViewController>(picker->topViewController());
  ASSERT_TRUE(list);
  auto table = list->tableView();
  // Layout is forced so that the headers are in the table with their final bounds before they are
  // measured.
  table->layoutIfNeeded();
  std::vector<std::shared_ptr<ui::Label>> headers;
  // Headers are picked out from the table's direct subviews; cells and other views fail the cast
  // and are skipped.
  for (const auto& view : table->subviews())
    if (auto header = std::dynamic_pointer_cast<ui::TableViewHeaderFooterView>(view)) headers.push_back(header->textLabel());
  ASSERT_EQ(headers.size(), 2u);
  for (const auto& label : headers) {
    SCOPED_TRACE(label->text());
    // Measures the text at the width the label really has, with no limit on lines, which gives the
    // height it needs.
    const auto needed = ui::TextMetrics::layout(label->text(), label->font(), label->bounds().width(), 0);
    EXPECT_EQ(label->numberOfLines(), 0);
    // Half a point of slack absorbs rounding: a label 39.6 high passes for text that needs 40.
    EXPECT_GE(label->bounds().height() + 0.5, needed.size.height) << "its lines all fit";
  }
  EXPECT_EQ(headers[0]->text(), name);
  // Keeps the height check meaningful: a name that fitted on one line would pass it without any
  // wrapping.
  EXPECT_GT(ui::TextMetrics::layout(name, headers[0]->font(), headers[0]->bounds().width(), 0).lineCount, 1u)
      << "the long name takes more than one line";
  home->dismissViewControllerAnimated(false);
  runPending();
  window.reset();
}

}  // namespace
}  // namespace vorn::test

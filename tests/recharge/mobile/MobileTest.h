/*
 * Opens the mobile recharge screen with its phone and data pages and acts on them as a user would:
 * typing, deleting, tapping rows and picking contacts. Call open() first, because the other
 * helpers that touch a page use the pointers it sets. Helpers that can start a request settle
 * afterwards, except typeInto() and deleteFrom(), whose callers decide when to wait.
 */
#pragma once

#include <memory>
#include <string>

#include "foundation/widgets/BaseButton.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Contacts.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "recharge/RechargeTest.h"
#include "recharge/mobile/FlowRechargeController.h"
#include "recharge/mobile/MobileRechargeController.h"
#include "recharge/mobile/PhoneRechargeController.h"

namespace vorn::test {

// The mobile recharge screen pushed as the home page pushes it, with its two pages. Header only.
class MobileTest : public RechargeTest {
 protected:
  // The names requests are sent under, by which tests find them in the log and script or fail
  // their answers.
  static constexpr const char* kLookup = "Zamet.trade.order.card.fast.get";
  static constexpr const char* kFlowLookup = "zamet.vendor.card.flowsize.post";
  static constexpr const char* kPost = "Zamet.trade.order.card.post";

  // Can be called again within a test, and then points all three members at the new screen. The
  // pages are read after push(), which lets the screen load.
  void open() {
    screen = scene<MobileRechargeController>("MobileRechargeController");
    push(screen);
    phone = screen->phonePage;
    flow = screen->flowPage;
  }
  // Types into a field as the keyboard does, one character at a time.
  static void typeInto(const std::weak_ptr<ui::TextField>& weak, const std::string& text) {
    auto field = weak.lock();
    ASSERT_TRUE(field);
    // A field already being edited keeps its focus, so successive calls continue one piece of
    // typing. An empty text only takes the focus.
    if (!field->isEditing()) {
      ASSERT_TRUE(field->becomeFirstResponder());
    }
    field->typeText(text);
  }
  static void deleteFrom(const std::weak_ptr<ui::TextField>& weak, int count) {
    auto field = weak.lock();
    if (!field->isEditing()) field->becomeFirstResponder();
    // Deletes one character at a time, so the page regroups the number after each step.
    for (int i = 0; i < count; ++i) field->deleteBackward();
  }
  static std::string text(const std::weak_ptr<ui::TextField>& field) { return field.lock()->text(); }
  static std::string text(const std::weak_ptr<ui::Label>& label) { return label.lock()->text(); }
  static bool enabled(const std::weak_ptr<BaseButton>& button) { return button.lock()->isEnabled(); }
  // The faces are the rows of section 1, in the order of priceCells.
  ui::TableViewCellAccessoryType mark(long face) const { return phone->priceCells[face].lock()->accessoryType(); }
  void tapFace(long face) {
    ASSERT_TRUE(phone->tableView()->tapRow(ui::IndexPath::indexPathForRow(face, 1)));
    settle();
  }
  void tapFlowRow(long row) {
    ASSERT_TRUE(flow->tableView()->tapRow(ui::IndexPath::indexPathForRow(row, 1)));
    settle();
  }
  static void addContact(const std::string& name, const std::string& value,
                         ui::ContactProperty::Kind kind = ui::ContactProperty::Kind::Phone) {
    ui::AddressBook::addContact({name, {{kind, "手机", value}}});
  }
  // The people picker's row of the address book, tapped.
  void pickContact(long section, long row = 0) {
    // The picker has to be on screen already, so run the pending work after tapping the button
    // that opens it.
    auto picker = std::dynamic_pointer_cast<ui::PeoplePickerNavigationController>(presented());
    ASSERT_TRUE(picker) << "the people picker shows";
    auto list = std::dynamic_pointer_cast<ui::TableViewController>(picker->topViewController());
    ASSERT_TRUE(list->tableView()->tapRow(ui::IndexPath::indexPathForRow(row, section)));
    runPending();
    // A picked number may start a lookup, whose answer is waited for here.
    settle();
  }

  std::shared_ptr<MobileRechargeController> screen;
  std::shared_ptr<PhoneRechargeController> phone;
  std::shared_ptr<FlowRechargeController> flow;
};

}  // namespace vorn::test

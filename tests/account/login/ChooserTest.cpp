// The list chooser: one row per entry, the chosen entry handed back, then back.
#include "LoginFlowTest.h"

#include "account/login/ChooseOtherController.h"
#include "foundation/records/BaseDataModel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn::test {
namespace {

// These tests put a list chooser on the login flow and check its rows, the callback for a chosen
// entry and the way back. Each row comes from an entry with a name and an id, read through a
// property table that adds both to what the base record declares. The chooser is pushed with
// pushOntoLoginFlow, which opens the login screen first when no flow is up, so going back always
// lands on a known screen.
class Entry : public BaseDataModel {
 public:
  std::string Name;
  std::string Id;
  const platform::PropertyTable& propertyTable() const override {
    static const platform::PropertyTable table = platform::PropertyTable::of<Entry>()
                                                     .inherit(BaseDataModel::staticPropertyTable())
                                                     .add("Name", &Entry::Name)
                                                     .add("Id", &Entry::Id);
    return table;
  }
};

ChooseOtherController::Entry entry(const std::string& name, const std::string& id) {
  auto e = std::make_shared<Entry>();
  e->Name = name;
  e->Id = id;
  return e;
}

class Chooser : public LoginFlowTest {};

TEST_F(Chooser, ChoosingAnEntryHandsItBackAndGoesBack) {
  auto chooser = std::make_shared<ChooseOtherController>();
  chooser->setTitles("选择区服");
  chooser->setDataArr({entry("电信一区", "11"), entry("网通二区", "12")});
  std::vector<std::string> chosen;
  // The callback writes into the local vector by reference, so the vector has to outlive the tap
  // and the pending work below.
  chooser->selectedCategory([&](const std::string& name, const std::string& id) { chosen = {name, id}; });
  pushOntoLoginFlow(chooser);
  EXPECT_EQ(chooser->title(), "选择区服");
  auto table = chooser->tableView();
  ASSERT_EQ(table->numberOfRowsInSection(0), 2);
  EXPECT_EQ(table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0))->textLabel()->text(), "网通二区");
  std::string error;
  ASSERT_TRUE(table->tapRow(ui::IndexPath::indexPathForRow(1, 0), &error)) << error;
  runPending();
  EXPECT_EQ(chosen, (std::vector<std::string>{"网通二区", "12"}));
  // Only the login screen that pushOntoLoginFlow opened as the root is left.
  EXPECT_EQ(flow()->viewControllers().size(), 1u);
}

TEST_F(Chooser, AnEmptyListShowsNoRowsAndNoCallbackOnlyGoesBack) {
  auto empty = std::make_shared<ChooseOtherController>();
  pushOntoLoginFlow(empty);
  // No entries were set on this chooser, so the count comes from its untouched state.
  EXPECT_EQ(empty->tableView()->numberOfRowsInSection(0), 0);

  auto chooser = std::make_shared<ChooseOtherController>();
  chooser->setDataArr({entry("电信一区", "11")});
  // The flow is already up, so this one lands on top of the empty chooser; finding the empty one
  // on top after the tap shows that exactly one screen was popped.
  pushOntoLoginFlow(chooser);
  std::string error;
  ASSERT_TRUE(chooser->tableView()->tapRow(ui::IndexPath::indexPathForRow(0, 0), &error)) << error;
  runPending();
  EXPECT_EQ(top(), empty);
}

}  // namespace
}  // namespace vorn::test

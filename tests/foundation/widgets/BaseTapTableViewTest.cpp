/*
 * Checks the two hooks a table view offers its screen: one that runs after a touch has been
 * handled, and one that runs after a reload. Rows feeds the table and records selections; touches
 * come from the driver, and the rendered text of the screen shows what is visible. Showing or
 * removing the no-network header runs the reload hook as well.
 */
#include <gtest/gtest.h>

#include "WidgetsTest.h"
#include "foundation/kit/TopAlertView.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "platform/drive/Driver.h"
#include "platform/ui/TextField.h"

namespace vorn {
namespace {

// Data source and delegate in one. The rows are read afresh on each call, so a changed list shows
// after a reload.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  std::vector<std::string> rows{"订单一", "订单二"};
  std::vector<long> selected;
  long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(rows.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    cell->textLabel()->setText(rows[static_cast<std::size_t>(path.row)]);
    return cell;
  }
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) override { selected.push_back(path.row); }
};

class BaseTapTableViewTest : public test::WidgetsTest {
 protected:
  // The base comes first because it prepares the screen whose view() takes the table.
  void SetUp() override {
    WidgetsTest::SetUp();
    table = std::make_shared<BaseTapTableView>(ui::Rect{0, 0, 320, 300});
    table->setName("listTable");
    table->setDataSource(rows);
    table->setDelegate(rows);
    view()->addSubview(table);
    runPending();
  }
  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
  std::shared_ptr<BaseTapTableView> table;
};

TEST_F(BaseTapTableViewTest, ATouchOnTheTableIsHandledFirstThenTheScreensHookEndsEditing) {
  // Below the table and above the keyboard, where a chat's input stands while it is typed into.
  auto input = std::make_shared<ui::TextField>(ui::Rect{0, 305, 320, 40});
  input->setName("chatInput");
  view()->addSubview(input);
  ASSERT_TRUE(ui::Driver::type("chatInput", "你好"));
  ASSERT_TRUE(input->isFirstResponder());
  std::vector<std::string> order;
  table->callBack = [&] {
    // The count is read when the hook runs: 1 means the table had already reported the selection,
    // 0 would mean the hook came first.
    order.push_back("callBack, selected " + std::to_string(rows->selected.size()));
    view()->endEditing(true);
  };

  ASSERT_TRUE(ui::Driver::selectRow("listTable", 0, 1));
  EXPECT_EQ(rows->selected, (std::vector<long>{1}));
  EXPECT_EQ(order, (std::vector<std::string>{"callBack, selected 1"})) << "the table selects first";
  EXPECT_FALSE(input->isFirstResponder());

  // Without a hook a touch is just the table's.
  table->callBack = nullptr;
  ASSERT_TRUE(ui::Driver::selectRow("listTable", 0, 0));
  // The list still holds the 1 from before; the new 0 shows that selecting works with no hook set.
  EXPECT_EQ(rows->selected, (std::vector<long>{1, 0}));
}

TEST_F(BaseTapTableViewTest, EachReloadRunsTheRefreshHookAfterTheTableHasTheNewRows) {
  std::vector<long> seen;
  // Asks the table and not the list, so 3 proves that the reload had taken in the new row.
  table->refreshHandle = [&] { seen.push_back(table->numberOfRowsInSection(0)); };
  rows->rows.push_back("订单三");
  table->reloadData();
  EXPECT_EQ(seen, (std::vector<long>{3}));
  EXPECT_NE(shown().find("Row [0,2] \"订单三\""), std::string::npos) << shown();
}

TEST_F(BaseTapTableViewTest, WithoutNetworkTheNoticeIsTheHeaderAndItGoesWhenTheNetworkIsBack) {
  int reloads = 0;
  table->refreshHandle = [&] { ++reloads; };
  table->tableViewShowTableViewHeaderViewWithNetStatusIsConnected(false);
  auto notice = std::dynamic_pointer_cast<TopAlertView>(table->tableHeaderView());
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->type(), TopAlertView::kTypeNotice);
  EXPECT_EQ(notice->message(), "您当前网络状况不佳，无法访问页面");
  EXPECT_EQ(notice->frame(), (ui::Rect{0, 0, 320, 44}));
  EXPECT_EQ(reloads, 1);
  const auto text = shown();
  EXPECT_NE(text.find("notice: \"您当前网络状况不佳，无法访问页面\"\n"), std::string::npos) << text;
  EXPECT_LT(text.find("notice:"), text.find("Row [0,0] \"订单一\"")) << "above the rows";

  table->tableViewShowTableViewHeaderViewWithNetStatusIsConnected(true);
  EXPECT_EQ(table->tableHeaderView(), nullptr);
  // One run for the notice shown and one for it removed.
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(shown().find("notice:"), std::string::npos);
}

}  // namespace
}  // namespace vorn

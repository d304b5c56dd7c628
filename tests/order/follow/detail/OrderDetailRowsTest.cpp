/*
 * Feeds order models built from a few named fields to single cells of the order detail, or to the
 * builders that list its rows, and reads back labels, pictures, heights and class names. A model
 * is filled first, then a cell is woken, and setModel() puts the model's values on show. The
 * countdown tests also drive the clock by hand, because the remaining time changes only as timer
 * ticks and queued work are run. The close notification reaches a cell through the shared
 * notification center, without a call on the cell itself.
 */
#include "order/follow/detail/OrderDetailAccountStatusCell.h"
#include "order/follow/detail/OrderDetailCoordinater.h"
#include "order/follow/detail/OrderDetailPriceInfoCell.h"
#include "order/follow/detail/OrderDetailStatusCell.h"
#include "order/follow/records/OrderDetailModel.h"
#include "platform/core/Json.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "storefront/records/DataTCImagePathModel.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using platform::Json;

class OrderDetailRowsTest : public AppTest {
 protected:
  struct Reloads : OrderDetailCellDelegate {
    int count = 0;
    void reloadOrderDetailData() override { ++count; }
  };

  // Keys left out of the dictionary stay unset in the model, so a test names just the fields its
  // case depends on.
  static std::shared_ptr<OrderDetailModel> order(const Json& fields) {
    auto model = std::make_shared<OrderDetailModel>();
    model->setValuesForKeysWithDictionary(fields);
    return model;
  }
  template <class Cell>
  static std::shared_ptr<Cell> woken() {
    // make_shared loads no nib, so awakeFromNib() has to be called by hand before a test hands
    // over a model or reads an outlet such as orderDatedLabel.
    auto cell = std::make_shared<Cell>();
    cell->awakeFromNib();
    return cell;
  }
  static std::string dated(const OrderDetailStatusCell& cell) { return cell.orderDatedLabel.lock()->text(); }
  // One second of the timer and the main-queue work it hands on.
  void second() {
    // The clock goes first: that makes the tick due, and runPending() then carries out the label
    // change it queued.
    clock().advance(1);
    runPending();
  }
};

TEST_F(OrderDetailRowsTest, ThePayCountdownRunsOutAndAsksForAReload) {
  auto cell = woken<OrderDetailStatusCell>();
  auto reloads = std::make_shared<Reloads>();
  cell->delegate = reloads;
  // 61 seconds make both parts of the text count: 61 / 60 gives 1 minute and leaves 1 second.
  auto waiting = order({{"orderType", 0}, {"CancelUnPaidTime", 61}});
  cell->setModel(waiting);
  EXPECT_EQ(dated(*cell), "剩余时间：1分1秒");
  runPending();  // the first tick comes at once
  EXPECT_EQ(dated(*cell), "剩余时间：1分0秒");
  // A reload that sets the row again starts no second timer: the one timer counts from 61 again.
  cell->setModel(waiting);
  // No clock time has passed since the row was set again, so nothing may be due here. A second
  // timer would bring its own immediate first tick and show 1分0秒 instead of 1分1秒.
  runPending();
  EXPECT_EQ(dated(*cell), "剩余时间：1分1秒");
  second();
  EXPECT_EQ(dated(*cell), "剩余时间：1分0秒");
  // The label stands at 60 seconds, and 59 more ticks bring it to 1. The next tick takes the count
  // to 0 without writing it, and the one after writes 0分0秒 and asks for the reload, so the
  // delegate hears 62 clock seconds after the row was set again.
  for (int i = 0; i < 59; ++i) second();
  EXPECT_EQ(dated(*cell), "剩余时间：0分1秒");
  second();  // the count reaches 0; the label keeps its text
  EXPECT_EQ(dated(*cell), "剩余时间：0分1秒");
  EXPECT_EQ(reloads->count, 0);
  second();
  EXPECT_EQ(dated(*cell), "剩余时间：0分0秒");
  EXPECT_EQ(reloads->count, 1);
  second();
  EXPECT_EQ(reloads->count, 1);  // the timer is over for good
}

TEST_F(OrderDetailRowsTest, NoCountdownWithoutTimeLeftOrAfterTheScreenCloses) {
  // Zero, a negative number, JSON null and a zero sent as text must each count as no time left.
  for (const Json& left : {Json(0), Json(-5), Json(nullptr), Json("0")}) {
    SCOPED_TRACE(left.dump());
    auto cell = woken<OrderDetailStatusCell>();
    cell->setModel(order({{"orderType", 0}, {"CancelUnPaidTime", left}}));
    EXPECT_EQ(dated(*cell), "");
    // -1 marks a cell without a countdown, which keeps it apart from a count that has run down to
    // 0.
    EXPECT_EQ(cell->timeCount, -1);
    EXPECT_TRUE(cell->resumeTimeFirst);  // no timer started
  }
  auto cell = woken<OrderDetailStatusCell>();
  auto reloads = std::make_shared<Reloads>();
  cell->delegate = reloads;
  cell->setModel(order({{"orderType", 0}, {"CancelUnPaidTime", 3}}));
  // The immediate tick takes the count from 3 to 2, so the notification meets a countdown that is
  // really running.
  runPending();
  platform::NotificationCenter::defaultCenter().post(OrderDetailStatusCell::kCloseNotification);
  EXPECT_EQ(dated(*cell), "");
  // Five seconds outlast the rest of the count: from 2 it would reach 0 after two ticks and ask
  // for a reload on the third. A timer that survived the closing would therefore show up in
  // reloads->count.
  for (int i = 0; i < 5; ++i) second();
  EXPECT_EQ(dated(*cell), "");
  EXPECT_EQ(reloads->count, 0);
}

TEST_F(OrderDetailRowsTest, StatusTitlesAndPictures) {
  struct Case {
    Json fields;
    const char* image;
    const char* title;
  };
  // orderType picks the picture, and a flow status such as 请付款 takes the place of the standard
  // title. Among paid orders of BasicType 5 the CardType decides the title: 2 asks the buyer to
  // extract the card secrets, 1 says that delivery is awaited.
  const Case cases[] = {
      {{{"orderType", 0}}, "Order_WaitPay", "等待付款"},
      {{{"orderType", 0}, {"OrderFlowStatus", "请付款"}}, "Order_WaitPay", "请付款"},
      {{{"orderType", 1}, {"BasicType", 5}, {"CardType", 2}}, "Order_SuccessPay", "卖家已发货，请尽快提取卡密"},
      {{{"orderType", 1}, {"BasicType", 5}, {"CardType", 1}, {"OrderFlowStatus", ""}}, "Order_SuccessPay", "付款完成，等待发货"},
      {{{"orderType", 2}}, "Order_Success", "交易成功"},
      {{{"orderType", 3}}, "Order_Cancel", "交易取消"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    // A new cell for each case keeps a picture or title of the previous state from passing the
    // check.
    auto cell = woken<OrderDetailStatusCell>();
    cell->setModel(order(c.fields));
    EXPECT_EQ(cell->orderStatusImage.lock()->image()->name(), c.image);
    EXPECT_EQ(cell->orderStatusTitle.lock()->text(), c.title);
  }
}

TEST_F(OrderDetailRowsTest, LayoutsByKindOfOrder) {
  using Rows = std::vector<std::vector<std::string>>;
  struct Case {
    const char* name;
    Json fields;
    bool account;
    Rows rows;
  };
  // The outer list holds sections and the inner one the cell class names from top to bottom.
  // Without an OrderPrice the card secrets order loses its price row, while account orders keep
  // theirs. A paid account, orderType 1, gets the row with the steps; once finished, orderType 2,
  // it goes back to the plain status row.
  const Case cases[] = {
      {"gold", {{"orderType", 0}, {"OrderPrice", 3}}, false,
       {{"OrderDetailStatusCell", "OrderDetailBuyerInfoCell"},
        {"OrderDetailGoodsInfoCell", "OrderDetailOrderIDCell", "OrderDetailPriceInfoCell", "OrderDetailTotalPriceCell"}}},
      {"card secrets without a unit price", {{"orderType", 1}, {"CardType", 2}}, false,
       {{"OrderDetailStatusCell"}, {"OrderDetailGoodsInfoCell", "OrderDetailOrderIDCell", "OrderDetailTotalPriceCell"}}},
      {"paid account", {{"orderType", 1}}, true,
       {{"OrderDetailAccountStatusCell"},
        {"OrderDetailGoodsInfoCell", "OrderDetailOrderIDCell", "OrderDetailPriceInfoCell", "OrderDetailTotalPriceCell"}}},
      {"finished account", {{"orderType", 2}}, true,
       {{"OrderDetailStatusCell"},
        {"OrderDetailGoodsInfoCell", "OrderDetailOrderIDCell", "OrderDetailPriceInfoCell", "OrderDetailTotalPriceCell"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = order(c.fields);
    // The table names the builder for each case, so the model's fields decide the rows but not
    // which builder runs.
    auto sections = c.account ? OrderDetailCoordinater::getAccountDataSourceConfigWithModel(model)
                              : OrderDetailCoordinater::getNormalDataSourceConfigWithModel(model);
    Rows rows;
    for (const auto& section : sections) {
      rows.emplace_back();
      for (const auto& row : section) rows.back().push_back(row->classNameOfCell);
    }
    EXPECT_EQ(rows, c.rows);
    // A section's height is carried by its first row: 0 for the top section and 10 for the second.
    EXPECT_EQ(sections[0][0]->sectionHeight, 0);
    EXPECT_EQ(sections[1][0]->sectionHeight, 10);
  }
}

TEST_F(OrderDetailRowsTest, AccountStepsAndScreenshots) {
  auto cell = woken<OrderDetailAccountStatusCell>();
  auto ready = order({{"OrderFlowStatusValue", 112}});
  cell->setModel(ready);
  EXPECT_EQ(cell->orderStatusPromptContent.lock()->text(), "亲！点击提取帐号完成交易");
  EXPECT_EQ(cell->orderPoint2.lock()->text(), "✔︎");
  EXPECT_EQ(*cell->orderLine4.lock()->backgroundColor(), ui::Color::rgb255(255, 199, 162));
  EXPECT_TRUE(cell->orderStatusPromptNumImage.lock()->isHidden());  // no list yet

  // A missing list and an empty list differ: with none the count picture stays hidden, while an
  // empty one shows it with "0". The cell is given the same model again to pick up the change.
  ready->accountImagesList = DataTCImagePathModel::List{};
  cell->setModel(ready);
  EXPECT_FALSE(cell->orderStatusPromptNumImage.lock()->isHidden());
  EXPECT_EQ(cell->orderInfoSubscriptImageCountLabel->text(), "0");

  // A code of no sub-state changes only the base look and the title.
  auto other = order({{"OrderFlowStatusValue", 999}, {"OrderFlowStatus", "处理中"}});
  auto fresh = woken<OrderDetailAccountStatusCell>();
  // The prompt is copied before setModel(), so the later comparison is with the text the cell woke
  // up with and the test need not repeat that text.
  const std::string before = fresh->orderStatusPromptContent.lock()->text();
  fresh->setModel(other);
  EXPECT_EQ(fresh->orderStatusTitle.lock()->text(), "处理中");
  EXPECT_EQ(fresh->orderStatusPromptContent.lock()->text(), before);
  EXPECT_EQ(fresh->orderPoint2.lock()->text(), "2");
}

TEST_F(OrderDetailRowsTest, PriceRowHeightFollowsTheFeeLines) {
  // This cell works without awakeFromNib(), since it builds its labels from the fee list when the
  // model is set.
  OrderDetailPriceInfoCell cell;
  auto model = order({});
  model->serveFeeList = Json::array();
  cell.setModel(model);
  EXPECT_EQ(cell.cellHeight(), 22);
  EXPECT_TRUE(cell.contentView()->subviews().empty());
  // A second order works out the fee list, which is then lent to the first model. The reused cell
  // grows from 22 to 72 and holds four views, and the VipKefuFee of 5 is written with two decimals
  // as ￥5.00.
  model->serveFeeList = order({{"OrderPrice", 30}, {"Qty", 2}, {"VipKefuFee", 5}})->getServerFeeList();
  cell.setModel(model);
  EXPECT_EQ(cell.cellHeight(), 72);
  ASSERT_EQ(cell.contentView()->subviews().size(), 4u);
  EXPECT_EQ(cell.contentView()->find<ui::Label>("feePrice1")->text(), "￥5.00");
}

}  // namespace
}  // namespace vorn::test

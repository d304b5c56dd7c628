/*
 * Follows the order form of a point card offer from its description to the order and its payment.
 * The form is opened with an offer id, waits a short delay, asks for the description and turns the
 * answer into three sections: goods, choices and inputs. What the user picks and types is
 * collected in pointModel, checked when buying, and posted. The marketplace is simulated, so a
 * test can put another description or a refusal in place of the seeded answer, and must do so
 * before the step that asks for it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/widgets/LoadFailedView.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "recharge/RechargeTest.h"
#include "recharge/pickers/PointFilterGameInfoController.h"
#include "recharge/point/PointOrderFillCells.h"
#include "recharge/point/PointOrderFillController.h"
#include "recharge/records/PointOrderFillModel.h"
#include "support/WholeOnPage.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// The two calls the tests replace or count: the first brings the form's rows, the second makes the
// order.
constexpr const char* kDescriptionMethod = "Zamet.trade.order.card.desc";
constexpr const char* kPostMethod = "Zamet.trade.order.card.post";

// Builds one entry of a description's Items. The value is JSON, so a price can be text while a
// limit is a number.
json item(const char* name, const json& value, const char* title = "") {
  return {{"ItemName", name}, {"ItemTitle", title}, {"ItemValue", value}};
}

// The helpers below address rows by section: 0 for the goods and the quantity, 1 for the choices,
// 2 for the inputs. The row of an input depends on which inputs the offer asks for.
class PointOrderFillTest : public RechargeTest {
 protected:
  // The form of an offer, opened without a hand-over as the home dispatcher opens it, loaded.
  std::shared_ptr<PointOrderFillController> open(const std::string& offerId = "DK26010001", const std::string& game = "105") {
    auto form = scene<PointOrderFillController>("PointOrderFillController");
    auto order = std::make_shared<PointOrderFillModel>();
    order->BizOfferId = offerId;
    order->gameId = game;
    // The record goes in before the form is pushed, because the offer id in it tells the form
    // which description to ask for.
    form->setPointModel(order);
    push(form);
    // The description is asked for only after this delay; a form returned earlier would have no
    // rows to test.
    wait(PointOrderFillController::kDescriptionDelay);
    return form;
  }
  // A description of this offer in place of the seeded one.
  void describe(const json& items) { answer(kDescriptionMethod, {{"Status", 0}, {"FeedBackResult", ""}, {"Items", items}}); }

  // Scrolls first, so that a row outside the visible part has a cell to return. A cell belongs to
  // its row only until the next reload, so the tests call this again instead of keeping the
  // result.
  std::shared_ptr<ui::TableViewCell> cell(PointOrderFillController& form, long section, long row) {
    auto table = form.tableView.lock();
    const auto path = ui::IndexPath::indexPathForRow(row, section);
    table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
    return table->cellForRowAtIndexPath(path);
  }
  std::shared_ptr<ui::SegmentedControl> quantity(PointOrderFillController& form) {
    // The cast gives null when the third goods row is not the quantity row, and the caller then
    // gets null as well.
    auto row = std::dynamic_pointer_cast<PointOrderFillQtyCell>(cell(form, 0, 2));
    return row ? row->segmentQty.lock() : nullptr;
  }
  std::shared_ptr<ui::TextField> field(PointOrderFillController& form, long row) {
    auto input = std::dynamic_pointer_cast<PointOrderFillInCell>(cell(form, 2, row));
    return input ? input->fillInTextField.lock() : nullptr;
  }
  // The input of the row tapped as a finger taps it, the form's answer to the keyboard let run; none
  // when it is not being edited then.
  std::shared_ptr<ui::TextField> tapField(PointOrderFillController& form, long row) {
    auto input = field(form, row);
    if (!input || !input->tap()) return nullptr;
    wait(1);
    // Editing is checked after the wait, so a field that the form's own reaction has closed again
    // counts as not tapped.
    return input->isEditing() ? input : nullptr;
  }
  // Adds to what the field already holds, as a keyboard does; a test that wants another value has
  // to delete the old one first. A failed ASSERT in this void helper ends the helper, not the test
  // that called it.
  void type(PointOrderFillController& form, long row, const std::string& text) {
    auto input = tapField(form, row);
    ASSERT_TRUE(input);
    ASSERT_TRUE(input->typeText(text));
  }
  std::string total(PointOrderFillController& form) { return form.totalPriceLabel.lock()->text(); }
  void tapRow(PointOrderFillController& form, long section, long row) {
    ASSERT_TRUE(form.tableView.lock()->tapRow(ui::IndexPath::indexPathForRow(row, section)));
    // A tapped choice row may have to fetch its list, so everything under way is let finish before
    // the picker is looked for.
    settle();
  }
  // The list picker's row of that name, tapped.
  void pick(const std::string& name) {
    auto picker = std::dynamic_pointer_cast<PointFilterGameInfoController>(presentedTop());
    ASSERT_TRUE(picker) << "the list picker shows";
    // Looks in the first group alone, which is enough for the plain lists this form presents,
    // where a record's place in the group is also its row in the table.
    const auto& list = picker->dataSource.front();
    for (std::size_t r = 0; r < list.size(); ++r) {
      if (list[r]->Name.stringValue() != name) continue;
      ASSERT_TRUE(picker->tableView.lock()->tapRow(ui::IndexPath::indexPathForRow(long(r), 0)));
      runPending();
      return;
    }
    FAIL() << name << " is not offered";
  }
  void buy(PointOrderFillController& form) {
    ASSERT_TRUE(form.buyButton.lock()->tap());
    settle();
  }
  // Gives one string for each section, with a blank after each row's code. A section without rows
  // gives an empty string, so it still shows in the comparison.
  std::vector<std::string> rowCodes(PointOrderFillController& form) {
    std::vector<std::string> codes;
    for (const auto& section : form.dataSource) {
      std::string line;
      for (const auto& row : section) line += std::to_string(row->cellType) + " ";
      codes.push_back(line);
    }
    return codes;
  }
};

TEST_F(PointOrderFillTest, TheDescriptionLaysOutTheGoodsTheChoicesAndTheInputsOfTheOffer) {
  auto form = open();
  EXPECT_EQ(form->title(), "下单页");
  EXPECT_EQ(form->loadFailView->alpha(), 0) << "the cover fades once the rows are there";
  // The codes tell the kinds of row apart: three for the goods, four for the choices and three for
  // the inputs of this offer. The tests for single rows rely on this order.
  EXPECT_EQ(rowCodes(*form), (std::vector<std::string>{"101 102 103 ", "104 105 106 107 ", "108 109 111 "}));
  auto table = form->tableView.lock();
  EXPECT_EQ(table->rectForHeaderInSection(1).height(), 30);
  EXPECT_EQ(form->titleForHeaderInSection(*table, 1), "收货信息");
  EXPECT_EQ(table->rectForHeaderInSection(2).height(), 10);
  auto name = std::dynamic_pointer_cast<PointOrderFillGoodsInfoCell>(cell(*form, 0, 0));
  EXPECT_EQ(name->pointCommodityTitle.lock()->text(), "商品名称");
  EXPECT_EQ(name->pointCommodityInfo.lock()->text(), "幻境方舟 30元 点卡（客服快充）");
  auto price = std::dynamic_pointer_cast<PointOrderFillGoodsInfoCell>(cell(*form, 0, 1));
  EXPECT_EQ(price->pointCommodityInfo.lock()->text(), "￥28.50");
  EXPECT_EQ(total(*form), "28.50");
  auto area = cell(*form, 1, 0);
  EXPECT_EQ(area->textLabel()->text(), "游戏区");
  // Three blanks stand for a choice not made yet, and a choice that is forgotten later returns to
  // them.
  EXPECT_EQ(area->detailTextLabel()->text(), "   ") << "nothing chosen yet";
  EXPECT_EQ(std::dynamic_pointer_cast<PointOrderFillInCell>(cell(*form, 2, 1))->fillInTitle.lock()->text(), "角色名");
  EXPECT_EQ(std::dynamic_pointer_cast<PointOrderFillInCell>(cell(*form, 2, 2))->fillInTitle.lock()->text(), "手机号码");
  EXPECT_EQ(field(*form, 2)->placeholder(), "必填");
}

TEST_F(PointOrderFillTest, AnOfferWithoutChoicesHasNoChoiceSectionAndOnlyThePhoneInput) {
  // The description names no choices and no account or role, so those rows are missing. The choice
  // section stays in place though empty, which keeps the inputs at section 2, and the phone row is
  // there without being named.
  describe(json::array({item("BizOfferName", "点卡"), item("Price", "12.5"), item("BuyNum", 3)}));
  auto form = open();
  EXPECT_EQ(rowCodes(*form), (std::vector<std::string>{"101 102 103 ", "", "111 "}));
  auto table = form->tableView.lock();
  // The height is compared with a small bound rather than with zero, so a tiny header height
  // passes as none.
  EXPECT_LT(table->rectForHeaderInSection(1).height(), 0.1) << "an empty section has no header";
  EXPECT_EQ(form->titleForHeaderInSection(*table, 1), std::nullopt);

  // The quantity runs from 1 to the offer's limit, and the total follows it.
  auto segment = quantity(*form);
  // Segment 0 lowers the quantity, segment 1 shows it and segment 2 raises it. At 1 there is
  // nothing to lower, so segment 0 is off.
  EXPECT_FALSE(segment->isEnabledForSegmentAtIndex(0));
  ASSERT_TRUE(segment->tapSegment(2));
  ASSERT_TRUE(segment->tapSegment(2));
  EXPECT_EQ(segment->titleForSegmentAtIndex(1), "3");
  EXPECT_FALSE(segment->isEnabledForSegmentAtIndex(2));
  // Two taps went from 1 to the limit of 3, and 3 times 12.5 is 37.50. One step down makes 2 and
  // 25.00, and raising is possible again.
  EXPECT_EQ(total(*form), "37.50");
  ASSERT_TRUE(segment->tapSegment(0));
  EXPECT_TRUE(segment->isEnabledForSegmentAtIndex(2));
  EXPECT_EQ(total(*form), "25.00");
  ASSERT_TRUE(segment->tapSegment(0));
  EXPECT_FALSE(segment->isEnabledForSegmentAtIndex(0));
  EXPECT_EQ(form->pointModel->Quantity.json(), 1);
}

TEST_F(PointOrderFillTest, AReusedQuantityRowNeverRaisesPastTheLimit) {
  describe(json::array({item("BizOfferName", "点卡"), item("Price", "1"), item("BuyNum", 2)}));
  auto form = open();
  auto segment = quantity(*form);
  // One tap reaches the limit of 2, which turns the raising segment off.
  ASSERT_TRUE(segment->tapSegment(2));
  EXPECT_FALSE(segment->isEnabledForSegmentAtIndex(2));
  // The cell is given the record again (a reload), as a reused cell is.
  form->tableView.lock()->reloadData();
  // The control is fetched again, since the reload may have given the row another cell. The
  // quantity comes back from the record, and the limit must be applied to it anew, not just when a
  // segment is tapped.
  segment = quantity(*form);
  EXPECT_FALSE(segment->isEnabledForSegmentAtIndex(2)) << "still at the limit";
  EXPECT_EQ(form->pointModel->Quantity.json(), 2);
}

// A missing limit and a limit of 0 mean opposite things. Without BuyNum the whole control is off
// and the quantity stays 1; with 0 there is no upper bound.
TEST_F(PointOrderFillTest, ALimitOfNoneAllowsOneAndALimitOfZeroSetsNone) {
  describe(json::array({item("BizOfferName", "点卡"), item("Price", "1")}));
  auto form = open();
  auto segment = quantity(*form);
  EXPECT_FALSE(segment->isEnabled()) << "no limit given: one unit";
  EXPECT_EQ(form->pointModel->pointQty.json(), 1);

  describe(json::array({item("BizOfferName", "点卡"), item("Price", "1"), item("BuyNum", 0)}));
  auto unlimited = open();
  segment = quantity(*unlimited);
  // Twelve taps from 1 make 13, and raising is still possible.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(segment->tapSegment(2));
  EXPECT_EQ(segment->titleForSegmentAtIndex(1), "13");
  EXPECT_TRUE(segment->isEnabledForSegmentAtIndex(2));
}

TEST_F(PointOrderFillTest, ChoosingAnotherAreaForgetsTheServer) {
  auto form = open();
  // A server belongs to an area, so its row answers with a warning until an area is chosen.
  tapRow(*form, 1, 1);
  EXPECT_EQ(takeWarning(), "请选择区");
  tapRow(*form, 1, 0);
  auto picker = std::dynamic_pointer_cast<PointFilterGameInfoController>(presentedTop());
  ASSERT_TRUE(picker);
  EXPECT_FALSE(picker->isFilter);
  EXPECT_EQ(picker->title(), "游戏区");
  pick("双线一区");
  EXPECT_EQ(cell(*form, 1, 0)->detailTextLabel()->text(), "双线一区");
  tapRow(*form, 1, 1);
  // Takes whichever server comes first, because the test needs some server set and not a
  // particular one.
  pick(std::dynamic_pointer_cast<PointFilterGameInfoController>(presentedTop())->dataSource.front().front()->Name.stringValue());
  ASSERT_FALSE(form->pointModel->serverId.isNil());
  // Taken before the area changes, so the later comparison counts just the request that the new
  // area causes.
  const auto asked = received("zamet.lm.game.Server.get").size();

  tapRow(*form, 1, 0);
  EXPECT_EQ(received("zamet.lm.game.Area.get").size(), 1u) << "the areas are kept";
  pick("双线二区");
  // The old server would not belong to the new area, so both its id and the text in its row are
  // dropped. Keeping them would let an order go out with a pair that does not match.
  EXPECT_TRUE(form->pointModel->serverId.isNil());
  EXPECT_EQ(cell(*form, 1, 1)->detailTextLabel()->text(), "   ");
  tapRow(*form, 1, 1);
  EXPECT_EQ(received("zamet.lm.game.Server.get").size(), asked + 1) << "the servers of the new area are asked";
  // The request names the area by its id, 10502 for 双线二区, and carries the flag as the text "true".
  EXPECT_EQ(received("zamet.lm.game.Server.get").back(), (json{{"ga", "10502"}, {"isOnlyNotSuspent", "true"}}));
}

// A goods name of several lines in its tall row, and the unit price on its line of 48 points, after
// every choice (each ends in a reload that hands the rows' cells out again) at each phone width.
TEST_F(PointOrderFillTest, TheGoodsLinesStayInTheirRowsAfterEachReload) {
  const std::vector<std::string> names = {
      "幻境方舟 30元 点卡（客服快充）限时特惠 全区全服通用 充值后五分钟内到帐，请核对区服与角色后再下单",
      "幻境方舟 30元 点卡（客服快充）限时特惠 全区全服通用 充值后五分钟内到帐，如遇系统维护则顺延到维护结束后"
      "三十分钟内完成；请确认游戏帐号、区服与角色信息填写无误后再下单，因信息填写错误造成的损失由买家自行承担，"
      "如有疑问请先联系客服咨询",
  };
  for (const int width : {320, 414}) {
    for (const auto& name : names) {
      SCOPED_TRACE(std::to_string(width) + " " + name);
      // The width is set before the form opens, so the form is laid out for it from the start.
      showAtWidth(width);
      // The name is changed in the marketplace's own offers instead of through describe(), so the
      // choices and inputs of the seeded description remain and can be tapped below.
      marketplace->withState([&](sim::MarketplaceState& state) {
        for (auto& offer : state.collection("pointcards")["Offers"])
          for (auto& entry : offer["Items"])
            if (entry["ItemName"] == "BizOfferName") entry["ItemValue"] = name;
      });
      auto form = open();
      // Run once after the description and once after each choice. The cells are fetched inside,
      // so each run measures those the latest reload handed out.
      const auto checkGoodsLines = [&](const char* after) {
        SCOPED_TRACE(after);
        const std::pair<long, std::string> rows[] = {{0, name}, {1, "￥28.50"}};
        for (const auto& [row, text] : rows) {
          auto line = std::dynamic_pointer_cast<PointOrderFillGoodsInfoCell>(cell(*form, 0, row));
          ASSERT_TRUE(line);
          // Layout is forced before measuring, since frames read straight after a reload could
          // still be the old ones.
          ui::Window::layoutAndDisplayAll();
          auto info = line->pointCommodityInfo.lock();
          EXPECT_EQ(info->text(), text);
          // An empty result means that no part of the text is cut off.
          EXPECT_EQ(page::cutOf(*info), "") << row;
          EXPECT_TRUE(page::within(*info, *line))
              << "row " << row << ": " << page::rectText(page::inWindow(*info)) << " in the row "
              << page::rectText(page::inWindow(*line));
          EXPECT_TRUE(page::within(*line->pointCommodityTitle.lock(), *line)) << row;
          if (row == 0) {
            // Guards the test itself: if the name fitted on one or two lines, the tall row would
            // not be put to use.
            EXPECT_GE(ui::textLinesOf(*info).needed, 3u) << "a name of three lines or more";
          }
        }
      };
      checkGoodsLines("the description");
      // Rows 2 and 3 of the choices are the charge type and the user type. Each pick closes the
      // list and reloads the form.
      tapRow(*form, 1, 2);
      pick("直充");
      checkGoodsLines("the charge type chosen");
      tapRow(*form, 1, 3);
      pick("老用户");
      checkGoodsLines("the user type chosen");
    }
  }
}

// The field's caption the offer names has two lines beside its field in the row's 48 points: a
// short one shows whole, a longer one ends in "…" on its second line, at each phone width.
TEST_F(PointOrderFillTest, AnInputsTitleTakesTwoLinesOfItsRowAndEndsInAnEllipsis) {
  // One caption with the number of lines it must show and whether all of it must be readable; the
  // same result is expected at both widths.
  struct Case {
    const char* title;
    std::size_t lines;  // the lines it shows
    bool whole;
  };
  const Case cases[] = {
      {"游戏帐号", 1, true},
      {"游戏角色名称", 2, true},
      {"游戏帐号（注册时填写的邮箱或手机号）", 2, false},
  };
  for (const int width : {320, 414}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(width) + " " + c.title);
      showAtWidth(width);
      marketplace->withState([&](sim::MarketplaceState& state) {
        for (auto& offer : state.collection("pointcards")["Offers"])
          for (auto& entry : offer["Items"])
            if (entry["ItemName"] == "AccountCard") entry["ItemTitle"] = c.title;
      });
      // A new form is opened for each caption, because the caption reaches the form with its
      // description.
      auto form = open();
      auto row = std::dynamic_pointer_cast<PointOrderFillInCell>(cell(*form, 2, 0));
      ASSERT_TRUE(row);
      ui::Window::layoutAndDisplayAll();
      auto title = row->fillInTitle.lock();
      EXPECT_EQ(title->text(), c.title);
      const auto lines = ui::textLinesOf(*title);
      EXPECT_EQ(lines.shown, c.lines) << lines.describe();
      // The lines shown do not tell a caption that fits from one that is cut: the second and third
      // cases both show 2. The cut and the ellipsis are therefore checked separately.
      EXPECT_EQ(lines.cut(), !c.whole) << lines.describe();
      if (!c.whole) {
        EXPECT_TRUE(lines.marked) << "ends in \"…\"";
      }
      EXPECT_EQ(row->bounds().height(), 48);
      EXPECT_TRUE(page::within(*title, *row)) << page::rectText(page::inWindow(*title));
      // Both edges are taken in window coordinates, which makes them comparable whichever views
      // hold the two. The right edge of the caption must not pass the left edge of the field.
      EXPECT_LE(page::inWindow(*title).maxX(), page::inWindow(*row->fillInTextField.lock()).minX()) << "beside its field";
    }
  }
}

// The checks run in a fixed order: area, server, charge type, user type, the offer's own inputs,
// then the phone number. Each step below supplies one thing and expects the next warning, so a
// changed order would break the test.
TEST_F(PointOrderFillTest, TheBuyCheckNamesTheFirstThingMissing) {
  auto form = open();
  buy(*form);
  EXPECT_EQ(takeWarning(), "请选择游戏区");
  // The ids of area and server are written straight into the record, since the check reads them
  // there; the pickers have their own test.
  form->pointModel->areaId = "10501";
  buy(*form);
  EXPECT_EQ(takeWarning(), "请选择游戏服");
  form->pointModel->serverId = "1050101";
  buy(*form);
  EXPECT_EQ(takeWarning(), "请选择充值类型");
  tapRow(*form, 1, 2);
  pick("代充");
  buy(*form);
  EXPECT_EQ(takeWarning(), "请选择用户类型");
  tapRow(*form, 1, 3);
  pick("老用户");
  buy(*form);
  EXPECT_EQ(takeWarning(), "请完善信息");
  type(*form, 0, "hero");
  type(*form, 1, "角色");
  // A field edited and emptied again holds nothing.
  auto name = tapField(*form, 1);
  ASSERT_TRUE(name);
  // The range covers both characters of 角色, so one deletion empties the field. An input once
  // filled and then emptied must count as missing.
  name->setSelectedRange({0, 2});
  ASSERT_TRUE(name->deleteBackward());
  buy(*form);
  EXPECT_EQ(takeWarning(), "请完善信息");
  type(*form, 1, "角色");
  buy(*form);
  EXPECT_EQ(takeWarning(), "请输入手机号");
  // Seven digits are a number begun but not whole, which has a warning of its own, different from
  // that for an untouched field.
  type(*form, 2, "1380013");
  buy(*form);
  EXPECT_EQ(takeWarning(), "请检查手机号码是否正确");
  auto phone = tapField(*form, 2);
  ASSERT_TRUE(phone);
  // The field shows "138 0013", seven digits and one blank, so the range of 8 takes in everything.
  phone->setSelectedRange({0, 8});
  ASSERT_TRUE(phone->deleteBackward());
  buy(*form);
  EXPECT_EQ(takeWarning(), "请检查手机号码是否正确") << "edited and emptied again: a wrong number, not a missing one";
  // None of the refused attempts above may have reached the marketplace.
  EXPECT_TRUE(received(kPostMethod).empty());
}

TEST_F(PointOrderFillTest, ThePhoneNumberIsGroupedAsItIsTypedAndCheckedWhenWhole) {
  auto form = open();
  auto phone = tapField(*form, 2);
  ASSERT_TRUE(phone);
  ASSERT_TRUE(phone->typeText("1380"));
  EXPECT_EQ(phone->text(), "138 0");
  // The second piece brings the digits to eleven, 13800138000, and the check runs by itself at
  // that point without a tap on the buy button.
  ASSERT_TRUE(phone->typeText("0138000"));
  EXPECT_EQ(phone->text(), "138 0013 8000");
  EXPECT_FALSE(phone->isEditing()) << "a valid number ends the editing";
  // The record keeps the number as shown, with its blanks; they are taken out when the order is
  // posted.
  EXPECT_EQ(form->pointModel->userPhoneNumberValue, "138 0013 8000");
  // The valid number ended the editing, so the field has to be tapped again before anything can be
  // deleted.
  phone = tapField(*form, 2);
  ASSERT_TRUE(phone);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(phone->deleteBackward());
  EXPECT_EQ(phone->text(), "138 0013") << "the blank before a deleted digit goes with it";
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(phone->deleteBackward());
  // Eleven digits again, so the check runs, but 12345678901 is no mobile number and the warning
  // comes while typing.
  ASSERT_TRUE(phone->typeText("12345678901"));
  EXPECT_EQ(takeWarning(), "手机号码格式不对");

  // Selecting a row ends any editing first, the field's row scrolled out of view on the way.
  phone = tapField(*form, 2);
  ASSERT_TRUE(phone);
  tapRow(*form, 0, 0);
  EXPECT_FALSE(phone->isEditing());
}

TEST_F(PointOrderFillTest, AFormOpenedWithoutAHandOverOpensItsOrderToBePaid) {
  logIn();
  auto form = open();
  // The four choices are set in the record directly, which keeps this test about the posting and
  // what follows it.
  form->pointModel->areaId = "10501";
  form->pointModel->serverId = "1050101";
  form->pointModel->chargeType = "直充";
  form->pointModel->userType = "新用户";
  ASSERT_TRUE(quantity(*form)->tapSegment(2));
  type(*form, 0, "hero01");
  type(*form, 1, "青岚");
  type(*form, 2, "13800138000");
  buy(*form);
  const auto post = received(kPostMethod);
  ASSERT_EQ(post.size(), 1u);
  // The phone number goes out without the blanks the field shows, and the quantity as a number,
  // while the ids stay text.
  EXPECT_EQ(post.front(), (json{{"bizofferId", "DK26010001"}, {"AreaId", "10501"}, {"ServerId", "1050101"}, {"BuyNum", 2},
                                {"ChargeType", "直充"}, {"UserType", "新用户"}, {"Tel", "13800138000"},
                                {"AccountCard", "hero01"}, {"GameUserName", "青岚"}}));
  auto detail = std::dynamic_pointer_cast<OrderDetailScreen>(top());
  ASSERT_TRUE(detail) << "a made order never waits unpaid with nothing on the screen";
  // No block was set to take the order over, so the form itself pushes the detail, and the payment
  // is presented above it.
  auto payment = std::dynamic_pointer_cast<PaymentScreen>(presented());
  ASSERT_TRUE(payment) << "the detail opens the payment at once";
  EXPECT_EQ(detail->listModel->BasicType.json(), 5);
  EXPECT_EQ(detail->listModel->ServiceType.json(), 4);
  const std::string orderId = detail->listModel->Id.stringValue();
  // Two units at 28.50 make 57.00. The buyer's role in the order is the account typed in the first
  // input, hero01, not the role name 青岚.
  EXPECT_EQ(order(orderId)["TotalPrice"], "57.00");
  EXPECT_EQ(order(orderId)["BuyerGameRole"], "hero01");
  const auto sent = events();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "pointRechargeKuFuOrderClick"), sent.end());
}

TEST_F(PointOrderFillTest, AHandOverTakesTheOrderAndARefusalShowsItsText) {
  logIn();
  // With this description the phone number is the sole input, so it sits in row 0 of the input
  // section instead of row 2.
  describe(json::array({item("BizOfferName", "点卡"), item("Price", "1"), item("BuyNum", 2)}));
  auto form = open();
  std::vector<std::shared_ptr<OrderListDataModel>> handed;
  form->setPushPayVC([&](const std::shared_ptr<OrderListDataModel>& order) { handed.push_back(order); });
  type(*form, 0, "13800138000");
  // The refusal comes first and must not call the block: a single order is in the list after both
  // attempts.
  answer(kPostMethod, {{"Status", 1}, {"FeedBackResult", "库存不足"}});
  buy(*form);
  EXPECT_EQ(takeWarning(), "库存不足");
  answer(kPostMethod, {{"Status", 0}, {"Key", 123}, {"ServiceType", 2}});
  buy(*form);
  ASSERT_EQ(handed.size(), 1u);
  // The answer's Key is the number 123, but the record carries it as the text "123"; the service
  // type stays a number.
  EXPECT_EQ(handed.front()->Id.json(), "123");
  EXPECT_EQ(handed.front()->ServiceType.json(), 2);
  EXPECT_EQ(top(), form) << "the opener decides where the order goes";
}

TEST_F(PointOrderFillTest, AFailedDescriptionShowsItsTextAndATapAsksAgain) {
  answer(kDescriptionMethod, {{"Status", 1}, {"FeedBackResult", "商品不存在或已下架"}, {"Items", nullptr}});
  auto form = open();
  // The failure view has to show its contents with the marketplace's text, and no rows may be left
  // beneath it.
  EXPECT_FALSE(form->loadFailView->subViewHidden);
  EXPECT_EQ(form->loadFailView->statusTitle.lock()->text(), "商品不存在或已下架");
  EXPECT_TRUE(form->dataSource.empty());
  // Brings the seeded description back. The retry is called directly, as a tap on the failure view
  // would, and then yields the usual three sections and hides the view.
  marketplace->clearFault(kDescriptionMethod);
  form->touchViewLoadDataAgain();
  settle();
  EXPECT_EQ(form->dataSource.size(), 3u);
  EXPECT_EQ(form->loadFailView->alpha(), 0);
}

TEST_F(PointOrderFillTest, AClosedFormIsGoneAndItsLateDescriptionDoesNothing) {
  // Built by hand instead of with open(), because open() waits until the description has been
  // asked for, and here the form has to be closed before that.
  auto form = scene<PointOrderFillController>("PointOrderFillController");
  auto order = std::make_shared<PointOrderFillModel>();
  order->BizOfferId = "DK26010001";
  form->setPointModel(order);
  push(form);
  std::weak_ptr<PointOrderFillController> weak = form;
  // The test gives up its own pointer and then takes the form off the stack, so anything still
  // keeping it alive, such as a pending timer, would show in the expiry check.
  form.reset();
  nav->popViewControllerAnimated(false);
  runPending();
  // Lets the full delay pass after the form is closed; a request that was still scheduled would go
  // out now and be counted.
  wait(PointOrderFillController::kDescriptionDelay);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(received(kDescriptionMethod).empty()) << "the delayed request went with the form";
}

}  // namespace
}  // namespace vorn::test

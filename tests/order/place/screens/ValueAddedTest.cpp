// The value-added services of an account trade: the service form (its long texts shown whole),
// and the total of the order form with services and insurance, in whole fen.
#include "order/place/PlaceScreenTest.h"
#include "order/place/cells/OrderFillIndemnityCell.h"
#include "order/place/increment/OrderFillIncrementViewController.h"
#include "order/place/records/OrderFillCoordinate.h"
#include "order/place/records/OrderIdIncrementModel.h"
#include "platform/core/Text.h"
#include "platform/drive/Driver.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/WholeOnPage.h"

namespace vorn::test {
namespace {

using platform::Json;

// An account offer of 2529.00 yuan with three services: "角色分离" 20 (two items), "修改战网" 10
// and "找回包赔" 12.50 (one item each). Its insurance (5 %) is capped at 100.
constexpr const char* kValueAddedOffer = "YX26010002";

// The tests drive the form as a buyer would, through switches, fields and buttons, and then read
// both the labels and the form's model. Section 1 of the form's table holds the insurance in row 0
// and the offered services after it, in the order of IncrementConfigArray.
class ValueAddedTest : public PlaceScreenTest {
 protected:
  // Logs in as well as opening the form, so a test that calls this in a loop has to log out and
  // bring the flow back before the next round.
  void openOrder() {
    logIn();
    openForm(kValueAddedOffer, 5, "101", "10101", "1010101", "0");
  }
  std::shared_ptr<ui::TableView> formTable() { return form->tableView.lock(); }
  // Takes the service's place in IncrementConfigArray and skips the insurance row: service 2 is
  // row 3 of section 1.
  std::shared_ptr<OrderFillIndemnityCell> serviceRow(long index) {
    return cellOf<OrderFillIndemnityCell>(formTable(), 1, index + 1);
  }
  std::string total() { return form->totalPriceLabel.lock()->text(); }
  // The order form opened afresh on a phone of that width.
  void openOrderAtWidth(int width) {
    // The form that is open goes first, then the width changes, and only then is a new window made
    // around the same home screen, with a fresh root and navigation for the flow. No login happens
    // here, so the caller must have logged in before.
    home->dismissViewControllerAnimated(false);
    runPending();
    ASSERT_TRUE(ui::Screen::mainScreen().setWidth(width));
    window = ui::Window::makeKeyWindowWithRoot(home);
    root = std::make_shared<ui::ViewController>();
    nav = present(root);
    openForm(kValueAddedOffer, 5, "101", "10101", "1010101", "0");
  }
  // Switches the service on, answers every item and confirms it.
  void confirmService(long index) {
    auto row = serviceRow(index);
    ASSERT_TRUE(row);
    // The tap alone chooses nothing. It opens the service's own form, and the service counts in
    // the total only after that form's confirm button.
    ASSERT_TRUE(row->indemnitySwitch.lock()->tap());
    runPending();
    auto screen = top<OrderFillIncrementViewController>();
    ASSERT_NE(screen, nullptr) << "the switch opens the service's form";
    auto table = screen->tableView.lock();
    // The answers are "答0", "答1" and so on, one for each row, because the form refuses to confirm
    // while an item is blank. A field must hold the focus before text can be typed into it.
    for (long item = 0; item < table->numberOfRowsInSection(0); ++item) {
      auto cell = cellOf<OrderFillIncrementCell>(table, 0, item);
      ASSERT_TRUE(cell);
      auto field = cell->strTextField.lock();
      ASSERT_TRUE(field->becomeFirstResponder());
      std::string error;
      ASSERT_TRUE(field->typeText("答" + std::to_string(item), &error)) << error;
    }
    // The return key puts the keyboard away from over the button.
    ASSERT_TRUE(ui::Driver::pressReturn());
    auto tapped = ui::Driver::tap("sureButton");
    ASSERT_TRUE(tapped) << tapped.error;
    runPending();
    // A confirmation that was accepted closes the service's form and lands on the same order form
    // object, so the callers can go on reading its total and model.
    ASSERT_EQ(nav->topViewController(), form);
  }
  void switchOff(long index) {
    auto row = serviceRow(index);
    ASSERT_TRUE(row);
    auto toggle = row->indemnitySwitch.lock();
    // A tap on a switch that is off would open the service's form rather than switch the service
    // off. Putting it on first makes the tap an "off", even for a service that was never
    // confirmed, which the total must survive without losing a price it never gained.
    if (!toggle->isOn()) toggle->setOn(true);  // as if the buyer saw it on
    ASSERT_TRUE(toggle->tap());
    runPending();
  }
};

// The risk here is a running total that adds or subtracts once too often. Each case therefore
// repeats, reverses or mixes choices and checks the shown text and the model's sum of services
// against each other.
TEST_F(ValueAddedTest, TheTotalCountsEachChosenServiceOnceInWholeFen) {
  struct Case {
    const char* name;
    std::vector<long> confirmed;
    std::vector<long> switchedOff;
    bool insurance;
    bool confirmedAgain;  // the form reports the last confirmed service a second time
    const char* total;
    // The services' part alone, without price or insurance: with the capped insurance the total is
    // 2529.00 + 10.00 + 100.00 = 2639.00, while this stays 1000.
    std::int64_t servicesFen;
  };
  // The numbers in confirmed and switchedOff are service indexes with prices 20.00, 10.00 and
  // 12.50. Two services {0, 2} give 2000 + 1250 = 3250 fen, so 2561.50; switching 2 off again
  // leaves 2000 fen and 2549.00.
  const Case cases[] = {
      {"nothing chosen", {}, {}, false, false, "2529.00", 0},
      {"a price with fen", {2}, {}, false, false, "2541.50", 1250},
      {"two services", {0, 2}, {}, false, false, "2561.50", 3250},
      {"one switched off again", {0, 2}, {2}, false, false, "2549.00", 2000},
      {"a service never chosen switched off", {1}, {0}, false, false, "2539.00", 1000},
      {"with the capped insurance", {1}, {}, true, false, "2639.00", 1000},
      {"a confirmation told twice", {0}, {}, false, true, "2549.00", 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openOrder();
    ASSERT_EQ(form->model->IncrementConfigArray.size(), 3u);
    EXPECT_EQ(serviceRow(2)->indemnityPriceLabel.lock()->text(), "找回包赔：￥12.50");
    for (long index : c.confirmed) confirmService(index);
    // Calls the form's delegate method directly, as the service's form would on confirming, for a
    // service already counted. Adding blindly would show 2569.00 instead of 2549.00. The flag
    // needs at least one confirmed service, since back() is taken from that list.
    if (c.confirmedAgain) form->SetOrderFillIncrementInfoDelegate(form->model->IncrementConfigArray[c.confirmed.back()]);
    for (long index : c.switchedOff) switchOff(index);
    if (c.insurance) {
      auto insurance = cellOf<OrderFillIndemnityCell>(formTable(), 1, 0);
      ASSERT_TRUE(insurance->indemnitySwitch.lock()->tap());
      // 5 % of 2529.00 would be 126.45, so the row must show the cap of 100.00 instead.
      EXPECT_EQ(insurance->indemnityPriceLabel.lock()->text(), "交易保险：￥100.00");
    }
    EXPECT_EQ(total(), c.total);
    EXPECT_EQ(form->model->IncrementPrice, Money::fromFen(c.servicesFen));
    // Ends the round with nothing carried over: the order form is popped, and the buyer logged out
    // because openOrder logs in again.
    nav->popToRootViewControllerAnimated(false);
    runPending();
    NetCenter::defaultCenter()->LoginOut();
    runPending();
    // The logout closed the form's flow and brought the login: the next case opens the flow again.
    home->dismissViewControllerAnimated(false);
    runPending();
    ASSERT_TRUE(home->presentViewController(nav, false));
    runPending();
  }
}

// Both entries carry the same Id, so they are one service shown in two rows. Confirming it gives
// 100 + 20 = 120.00, not 140.00, and either row can switch it off for both.
TEST_F(ValueAddedTest, AServiceOfferedTwiceIsChargedOnce) {
  logIn();
  Json config = {{"IsSucceed", 1}, {"BizOferName", "满级 术士"}, {"Price", 100}, {"BaoXianRate", 5},
                 {"BaoXianMinMoney", 1}, {"BaoXianMaxMoney", 100}};
  const Json service = {{"Id", "1"}, {"Name", "角色分离"}, {"Price", "20"}, {"NeedInfo", Json::array({{{"Key", "角色名"}}})}};
  config["IncrementConfigs"] = Json::array({service, service});
  // Has to be set before the form opens, because the form builds its list of services from this
  // answer while opening.
  answer("zamet.trade.id.orderconfig.get", config);
  openForm(kValueAddedOffer, 5, "101", "10101", "1010101", "0");
  ASSERT_EQ(form->model->IncrementConfigArray.size(), 2u);
  confirmService(0);
  EXPECT_EQ(total(), "120.00");
  EXPECT_TRUE(serviceRow(1)->indemnitySwitch.lock()->isOn()) << "both rows of the service are on";
  // Switched off through the second row although it was confirmed through the first; the price
  // comes off once, back to 100.00.
  switchOff(1);
  EXPECT_EQ(total(), "100.00");
}

// Table cells are reused, so a switch must take its state from the service its row stands for and
// not keep what the cell showed before. A stale switch would let the buyer take off a price that
// was never added, or add one twice.
TEST_F(ValueAddedTest, ARowShowsTheChoiceOfItsOwnServiceWhenItsCellIsReused) {
  openOrder();
  confirmService(0);
  auto cell = serviceRow(0);
  ASSERT_TRUE(cell->indemnitySwitch.lock()->isOn());
  // The same cell handed to another service's row, and back.
  cell->setCellTag(OrderFillCoordinate::kFirstIncrementTag + 1);
  // The tag is set before the model: the model is the same for all the rows, and the tag picks the
  // service within it, here the second one at 10.00.
  cell->setModel(form->model);
  EXPECT_FALSE(cell->indemnitySwitch.lock()->isOn());
  EXPECT_EQ(cell->indemnityPriceLabel.lock()->text(), "修改战网：￥10.00");
  cell->setCellTag(OrderFillCoordinate::kFirstIncrementTag);
  cell->setModel(form->model);
  EXPECT_TRUE(cell->indemnitySwitch.lock()->isOn());
  // A reload keeps every switch as its service is.
  formTable()->reloadData();
  runPending();
  for (long i = 0; i < 3; ++i) EXPECT_EQ(serviceRow(i)->indemnitySwitch.lock()->isOn(), i == 0) << i;
  // So switching off takes the price off once and the total stays right.
  switchOff(0);
  EXPECT_EQ(total(), "2529.00");
}

TEST_F(ValueAddedTest, TheServiceFormAsksEveryItemAndConfirmsOnlyWhenAllAreGiven) {
  openOrder();
  ASSERT_TRUE(serviceRow(0)->indemnitySwitch.lock()->tap());
  runPending();
  EXPECT_FALSE(serviceRow(0)->indemnitySwitch.lock()->isOn()) << "off until confirmed";
  auto screen = top<OrderFillIncrementViewController>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->title(), "角色分离");
  auto table = screen->tableView.lock();
  ASSERT_EQ(table->numberOfRowsInSection(0), 2);
  EXPECT_EQ(cellOf<OrderFillIncrementCell>(table, 0, 1)->titleLabel.lock()->text(), "接收帐号");
  // The service is the object that the open form writes its answers into, so the test can follow
  // each keystroke's effect here without confirming.
  auto service = form->model->IncrementConfigArray[0];

  auto field = cellOf<OrderFillIncrementCell>(table, 0, 0)->strTextField.lock();
  ASSERT_TRUE(field->becomeFirstResponder());
  ASSERT_TRUE(field->typeText("   "));
  auto other = cellOf<OrderFillIncrementCell>(table, 0, 1)->strTextField.lock();
  ASSERT_TRUE(other->becomeFirstResponder());
  ASSERT_TRUE(other->typeText("buyer01"));
  ASSERT_TRUE(ui::Driver::pressReturn());
  ASSERT_TRUE(ui::Driver::tap("sureButton"));
  runPending();
  EXPECT_EQ(warning(), "请完善资料信息并检查填写信息是否有误") << "blanks are no answer";
  EXPECT_EQ(nav->topViewController(), screen);
  dismissWarning();
  ASSERT_TRUE(field->becomeFirstResponder());
  // Selects the three blanks typed before, so that one backspace empties the field.
  field->setSelectedRange({0, 3});
  ASSERT_TRUE(field->deleteBackward());
  EXPECT_TRUE(service->NeedInfo[0]->Value.isNil()) << "a cleared field is no answer, not an empty one";

  // Back without confirming: nothing chosen, the total as it was.
  ASSERT_TRUE(ui::Driver::back());
  runPending();
  EXPECT_FALSE(service->isSeletedIncrement);
  EXPECT_EQ(total(), "2529.00");
  EXPECT_EQ(service->NeedInfo[1]->Value.stringValue(), "buyer01") << "kept until the next opening";
  ASSERT_TRUE(serviceRow(0)->indemnitySwitch.lock()->tap());
  runPending();
  // Opening the form again clears the answers through the model it is given, so what was typed and
  // abandoned earlier cannot be confirmed by accident.
  EXPECT_TRUE(service->NeedInfo[1]->Value.isNil()) << "every opening starts empty";
}

TEST_F(ValueAddedTest, ExplanationsAndSharedAnswers) {
  auto service = [](const char* name, std::vector<const char*> keys) {
    auto model = std::make_shared<OrderIdIncrementModel>();
    model->Id = name;
    model->Name = name;
    model->PageHint = "提示";
    model->BuyerExplain = "说明";
    for (const char* key : keys) {
      auto item = std::make_shared<OrderIdIncrementNeedInfoModel>();
      item->Key = key;
      // An old answer is planted in each item so that the check after SetIdIncrementModel proves
      // it was cleared, not merely never set.
      item->Value = "旧的";
      model->NeedInfo.push_back(item);
    }
    return model;
  };
  struct Case {
    const char* name;
    const char* upper;
    const char* lower;
  };
  // The service's name decides what goes where: "角色分离" has a fixed question above and the
  // explanation below, "修改战网" the explanation above and the hint below, "找回包赔" the hint above and
  // the explanation below.
  const Case cases[] = {{"角色分离", "什么是角色分离服务？", "说明"}, {"修改战网", "说明", "提示"}, {"找回包赔", "提示", "说明"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = ui::Storyboard::storyboardWithName("Main")->instantiate<OrderFillIncrementViewController>(
        "OrderFillIncrementViewController");
    // The first and third items share a key on purpose: typing in row 0 must fill items 0 and 2
    // and leave item 1 nil.
    auto model = service(c.name, {"角色名", "接收帐号", "角色名"});
    screen->SetIdIncrementModel(model);
    for (const auto& item : model->NeedInfo) EXPECT_TRUE(item->Value.isNil());
    nav->pushViewController(screen, false);
    runPending();
    // The two labels are told apart by position, not by content: pageHintLable is the upper one
    // and buyerExplainLable the lower one, whichever text each is given.
    EXPECT_EQ(screen->pageHintLable.lock()->text(), c.upper);
    EXPECT_EQ(screen->buyerExplainLable.lock()->text(), c.lower);
    // Items of one name share the answer.
    auto field = cellOf<OrderFillIncrementCell>(screen->tableView.lock(), 0, 0)->strTextField.lock();
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(field->typeText("风"));
    EXPECT_EQ(model->NeedInfo[2]->Value.stringValue(), "风");
    EXPECT_TRUE(model->NeedInfo[1]->Value.isNil());
    nav->popToRootViewControllerAnimated(false);
    runPending();
  }
}

// A seller's long service name leaves each row's price whole at every phone width: the name gives
// way, cut short before the price, and no row's line runs under its switch or past its cut.
TEST_F(ValueAddedTest, ALongServiceNameGivesWayToThePriceAtEveryWidth) {
  const std::string kLongName = "角色分离（含角色名与仓库物品一并转移）";
  // The name is changed in the marketplace's own data before any form opens, so the long text
  // reaches the row the way a seller's would.
  marketplace->withState([&](sim::MarketplaceState& state) {
    for (auto& offer : state.collection("increments")) {
      if (offer["OfferNo"] != kValueAddedOffer) continue;
      for (auto& service : offer["Services"])
        if (service["Name"] == "角色分离") service["Name"] = kLongName;
    }
  });
  logIn();
  for (const int width : {320, 375, 414}) {
    SCOPED_TRACE(width);
    using namespace page;
    openOrderAtWidth(width);
    // A failed ASSERT inside openOrderAtWidth returns only from that helper, so the test must stop
    // here itself before it uses a form that may not have opened.
    if (HasFatalFailure()) return;
    ASSERT_EQ(form->model->IncrementConfigArray.size(), 3u);
    // The insurance row, then each service's.
    const char* const prices[] = {"：￥100.00", "：￥20.00", "：￥10.00", "：￥12.50"};
    for (long row = 0; row < 4; ++row) {
      auto cell = cellOf<OrderFillIndemnityCell>(formTable(), 1, row);
      ASSERT_TRUE(cell) << row;
      ui::Window::layoutAndDisplayAll();
      auto label = cell->indemnityPriceLabel.lock();
      const std::string& text = label->text();
      const std::string price = prices[row];
      // The size check demands that something of the name is left in front of the price; a row
      // with the price alone would fail.
      EXPECT_TRUE(text.size() > price.size() && text.ends_with(price)) << text;
      EXPECT_EQ(cutOf(*label), "") << text;
      EXPECT_LE(inWindow(*label).maxX(), inWindow(*cell->indemnitySwitch.lock()).minX()) << text << " beside its switch";
    }
    const std::string shown = serviceRow(0)->indemnityPriceLabel.lock()->text();
    // The "…" is part of the label's text, so the row shortens the name itself and then appends
    // the price. Had the label cut the whole line at its end, the price would have been lost
    // first.
    EXPECT_TRUE(shown.starts_with("角色分离（含") && shown.ends_with("…：￥20.00")) << shown;
    EXPECT_EQ(serviceRow(2)->indemnityPriceLabel.lock()->text(), "找回包赔：￥12.50") << "a short name stays whole";
  }
}

// A service's long explanations and item names show whole at each phone width: the explanation
// of 171 characters to its refund terms, and each of two names that begin alike, wrapping in rows
// that grow with them; the page scrolls to whatever lies past its foot.
TEST_F(ValueAddedTest, LongExplanationsAndItemNamesShowWholeAtEveryWidth) {
  const std::string kExplain =
      "修改战网服务说明：交易完成后，客服将在一个工作日内为您把帐号绑定的战网通行证改为您填写的新通行证，并同步修改密保问题"
      "与答案。修改期间请勿登录游戏或更改帐号资料，以免影响办理进度。若因卖家原因无法完成修改，本服务费用将在三个工作日内"
      "全额退还到您的帐户余额；若因您填写的信息有误导致修改失败，或您在修改完成后自行改动资料，则本项服务费用恕不退还。";
  // Guards the sample itself: an edit that shortened the text would make the test easier without
  // anyone noticing.
  ASSERT_EQ(platform::text::length(kExplain), 171u);
  const std::string kHint = "客服将在交易完成后的一个工作日内联系您，请保持预留手机畅通，并在收到短信验证码后的十分钟内回复客服。";
  const std::vector<std::string> kKeys = {"新战网通行证（邮箱或手机号）", "新战网通行证的密保问题与答案", "角色名"};
  marketplace->withState([&](sim::MarketplaceState& state) {
    for (auto& offer : state.collection("increments")) {
      if (offer["OfferNo"] != kValueAddedOffer) continue;
      for (auto& service : offer["Services"]) {
        if (service["Name"] != "修改战网") continue;
        service["BuyerExplain"] = kExplain;
        service["PageHint"] = kHint;
        // The offer's own items are dropped first, so the form has exactly the three of kKeys.
        service["NeedInfo"] = Json::array();
        for (const auto& key : kKeys) service["NeedInfo"].push_back({{"Key", key}});
      }
    }
  });
  logIn();
  for (const int width : {320, 414}) {
    SCOPED_TRACE(width);
    using namespace page;
    openOrderAtWidth(width);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(serviceRow(1)->indemnitySwitch.lock()->tap());
    runPending();
    auto screen = top<OrderFillIncrementViewController>();
    ASSERT_NE(screen, nullptr);
    ui::Window::layoutAndDisplayAll();
    // "修改战网" shows its explanation above the rows and its hint below them.
    auto upper = screen->pageHintLable.lock();
    auto lower = screen->buyerExplainLable.lock();
    EXPECT_EQ(upper->text(), kExplain);
    EXPECT_EQ(lower->text(), kHint);
    auto table = screen->tableView.lock();
    ASSERT_EQ(table->numberOfRowsInSection(0), static_cast<long>(kKeys.size()));
    // Carries the bottom edge of whatever was placed last, first the upper text and then each row,
    // so that a row which failed to grow with its wrapped name shows up as an overlap.
    double above = inWindow(*upper).maxY();
    for (long row = 0; row < static_cast<long>(kKeys.size()); ++row) {
      auto cell = cellOf<OrderFillIncrementCell>(table, 0, row);
      ASSERT_TRUE(cell);
      EXPECT_TRUE(shownOnceScrolledTo(*cell)) << "row " << row << " " << rectText(inWindow(*cell));
      auto title = cell->titleLabel.lock();
      EXPECT_EQ(title->text(), kKeys[static_cast<std::size_t>(row)]);
      EXPECT_EQ(cutOf(*title), "") << title->text();
      EXPECT_TRUE(within(*title, *cell)) << title->text() << " " << rectText(inWindow(*title)) << " in its row "
                                         << rectText(inWindow(*cell));
      EXPECT_TRUE(within(*cell->strTextField.lock(), *cell)) << "the field beside " << title->text();
      EXPECT_GE(inWindow(*cell).minY(), above) << "row " << row << " below what is above it";
      above = inWindow(*cell).maxY();
    }
    EXPECT_GE(inWindow(*lower).minY(), above) << "the hint below the rows";
    for (const auto& label : {upper, lower}) {
      EXPECT_EQ(cutOf(*label), "") << label->name();
      EXPECT_TRUE(shownOnceScrolledTo(*label)) << label->name() << " " << rectText(inWindow(*label)) << " on the page "
                                               << rectText(pageOf(*label));
    }
    // The confirm button stays at the foot, over none of the page.
    auto sure = screen->sureButton.lock();
    EXPECT_TRUE(within(inWindow(*sure), ui::Window::keyWindow()->bounds()));
    // Half a point is allowed for rounding between the end of the scrolling page and the top of
    // the button.
    EXPECT_GE(inWindow(*sure).minY(), pageOf(*upper).maxY() - 0.5) << "the page ends above the confirm button";
  }
}

}  // namespace
}  // namespace vorn::test

/*
 * Drives the data page of the mobile recharge screen against the simulated marketplace. A number
 * that is typed, picked from the earlier ones or taken from a contact starts a lookup whose answer
 * fills the ranges and sizes. Confirming a range and then a size starts a second lookup, which
 * brings the offer and its price, and the button then posts the order. Several tests script, fail
 * or hold back one of these answers to check that nothing stale stays on the page or gets ordered.
 * Lookups need a login, so the tests that expect an answer log in before they open the screen.
 */
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "recharge/mobile/MobileNumberEntry.h"
#include "foundation/widgets/NotesView.h"
#include "sim/MarketplaceState.h"
#include "support/WholeOnPage.h"
#include "MobileTest.h"

namespace vorn::test {
namespace {

using nlohmann::json;

class FlowRechargeTest : public MobileTest {
 protected:
  // The number typed into the data page, whose first lookup then answers.
  void typeNumber(const std::string& digits = "13800138000") {
    // Typing adds to what the field already holds. A filled field has to be emptied first, for
    // which 13 deletes are enough: 11 digits and 2 blanks. The lookup starts with the digit that
    // completes the number, so a single digit can be enough here.
    typeInto(flow->phoneNumber, digits);
    settle();
  }
  // Without a row the wheel stays where the panel opened, which is the first row or the one
  // confirmed last. The closing settle() waits for the lookup that a confirmed size starts, so a
  // test that holds that answer back must tap the panel's button itself.
  void confirm(RechargePickerView& panel, long row = -1) {
    if (row >= 0) {
      ASSERT_TRUE(panel.pickerView.lock()->spinToRow(row, 0));
    }
    ASSERT_TRUE(panel.successBtn.lock()->tap());
    settle();
  }
};

TEST_F(FlowRechargeTest, ARangeAndASizeOfTheNumberLeadToTheOfferAndItsPrice) {
  // This account opens with an empty field, so the number can be typed straight away. The default
  // login opens with its first earlier number already filled in.
  logIn("10002");
  open();
  dismissWarning();
  typeNumber();
  EXPECT_EQ(received(kFlowLookup).back(), (json{{"Mobile", "13800138000"}}));
  EXPECT_EQ(flow->phoneAreaLabel->text(), "浙江移动");
  EXPECT_EQ(flow->validLabel->text(), "当月有效");
  EXPECT_EQ(flow->phoneNum, "13800138000");
  EXPECT_EQ(flow->flowPickerData.size(), 4u);

  // Row 0 of the page's section is the range and row 1 is the size.
  tapFlowRow(1);
  EXPECT_EQ(takeWarning(), "请选择使用范围") << "a size needs a range first";
  tapFlowRow(0);
  ASSERT_FALSE(flow->rangePickerView->isHidden());
  EXPECT_EQ(flow->rangePickerView->pickerView.lock()->titleForRow(1, 0), "全国通用");
  // The second range has the id 2, which becomes the AreaId sent with the order.
  confirm(*flow->rangePickerView, 1);
  EXPECT_TRUE(flow->rangePickerView->isHidden());
  EXPECT_EQ(text(flow->rangeLabel), "全国通用");
  EXPECT_EQ(flow->AreaId, "2");
  tapFlowRow(1);
  ASSERT_FALSE(flow->flowPickerView->isHidden());
  // The third size is 500M with the id CM500. That id goes out as FlowSize and comes back inside
  // the offer's id, LL2601CM500.
  confirm(*flow->flowPickerView, 2);
  EXPECT_EQ(text(flow->flowLabel), "500M");
  EXPECT_EQ(received(kFlowLookup).back(), (json{{"Mobile", "13800138000"}, {"FlowSize", "CM500"}}))
      << "never a RegionId";
  EXPECT_EQ(flow->BizofferId, "LL2601CM500");
  EXPECT_EQ(text(flow->PriceView), "售价:￥29.40");
  EXPECT_TRUE(enabled(flow->rechargeButton));

  // Another range forgets the size, the price and the offer.
  tapFlowRow(0);
  // No row is turned to, so this confirms the same range again. That alone is enough to clear the
  // size, the price and the offer.
  confirm(*flow->rangePickerView);
  EXPECT_EQ(text(flow->flowLabel), "未选择");
  EXPECT_EQ(text(flow->PriceView), "");
  EXPECT_FALSE(enabled(flow->rechargeButton));
  EXPECT_EQ(flow->rangePickerView->selectIndex, 1) << "the panel opened on the row confirmed last";
}

TEST_F(FlowRechargeTest, AReplyThatNamesNoOfferLeavesTheButtonOff) {
  logIn("10002");
  open();
  typeNumber();
  tapFlowRow(0);
  confirm(*flow->rangePickerView);
  tapFlowRow(1);
  // Scripted only now, after the number's own lookup has been answered, so that it is the size's
  // lookup that gets this reply. It has a price but no offer id, and the price alone must not
  // switch the button on.
  answer(kFlowLookup, {{"Province", "浙江"}, {"Operators", "移动"}, {"Price", "29.40"}});
  confirm(*flow->flowPickerView);
  EXPECT_FALSE(enabled(flow->rechargeButton));
  EXPECT_EQ(flow->BizofferId, "");
  ASSERT_TRUE(flow->rechargeButton.lock()->tap() || true);
  EXPECT_TRUE(received(kPost).empty());

  // A first answer without ranges shows nothing of it.
  answer(kFlowLookup, {{"Province", "广东"}, {"Operators", "联通"}, {"Flow", json::array({{{"number", "1G"}, {"id", "x"}}})},
                       {"Range", json::array()}});
  deleteFrom(flow->phoneNumber, 13);
  typeNumber("18600001111");
  EXPECT_EQ(flow->phoneAreaLabel->text(), "");
  // The number is taken over only along with usable lists, so this still names the one before.
  EXPECT_EQ(flow->phoneNum, "13800138000");
}

TEST_F(FlowRechargeTest, ALateAnswerCountsOnlyForTheNumberAndSizeStillChosen) {
  logIn("10002");
  open();
  typeNumber();
  tapFlowRow(0);
  confirm(*flow->rangePickerView);
  tapFlowRow(1);
  // Set before the size is confirmed, so that the 100M request is the one held.
  auto hundredM = holdNext(kFlowLookup);
  // 100M, late (confirmed without the settling of confirm(), which would wait for its answer)
  ASSERT_TRUE(flow->flowPickerView->pickerView.lock()->spinToRow(0, 0));
  ASSERT_TRUE(flow->flowPickerView->successBtn.lock()->tap());
  ASSERT_TRUE(held(hundredM));
  // While it runs, 1G is chosen in the panel.
  flow->flowPickerView->setHidden(false);
  // Called directly, as the panel would report a confirmed choice, since confirm() would settle
  // and wait for the held answer.
  flow->sureButtonClick(json{{"number", "1G"}, {"id", "CM1G"}});
  // Waits for the one result that matters, because the 100M request is still open.
  ASSERT_TRUE(runUntil([&] { return flow->BizofferId == "LL2601CM1G"; }));
  hundredM.release();
  settle();
  EXPECT_EQ(flow->BizofferId, "LL2601CM1G") << "the earlier size's offer is not taken";
  EXPECT_EQ(text(flow->PriceView), "售价:￥49.00");

  // The first answer for a number that has left the field is dropped.
  auto oldNumber = holdNext(kFlowLookup);
  flow->numberEntry->showNumber("18600001111");
  // showNumber() only fills the field, so each lookup is started by hand. That fixes the order:
  // the request for 186 is held first, and the one for 133 then overtakes it.
  flow->getBizofferIdWithPhoneNumber("18600001111", std::nullopt, std::nullopt);
  ASSERT_TRUE(held(oldNumber));
  flow->numberEntry->showNumber("13300001111");
  flow->clearUIData();
  flow->getBizofferIdWithPhoneNumber("13300001111", std::nullopt, std::nullopt);
  // Lets everything but the held request finish, so the answer for 133 is on the page before the
  // older one is released.
  settle(oldNumber);
  oldNumber.release();
  settle();
  EXPECT_EQ(flow->phoneNum, "13300001111");
  // 联通 is the operator of the 186 number, so finding it here would mean the late answer had been
  // shown.
  EXPECT_EQ(flow->phoneAreaLabel->text().find("联通"), std::string::npos);
}

// A lookup that brings the new number no lists (answered without them, failed on the way or
// refused) leaves nothing of the number before, however the number was entered.
TEST_F(FlowRechargeTest, ANumberWhoseLookupBringsNoListsLeavesNothingOfTheNumberBefore) {
  // The marketplace sells no data for 170 numbers: their lookup answers empty lists.
  constexpr const char* kNone = "17012345678";
  // Each way starts from a page that already shows another number with its offer, and must end
  // with kNone in the field and its lookup answered.
  struct Way {
    const char* way;
    std::function<void()> enter;
  };
  const Way ways[] = {
      {"typed",
       [this] {
         deleteFrom(flow->phoneNumber, 13);
         typeNumber(kNone);
       }},
      {"from the earlier numbers",
       [this] {
         deleteFrom(flow->phoneNumber, 13);
         // The fifth row is the number added to the history further down. It depends on the sample
         // data holding four earlier numbers before it.
         ASSERT_TRUE(flow->numberEntry->notesView->notesTableView.lock()->tapRow(ui::IndexPath::indexPathForRow(4, 0)));
         settle();
       }},
      {"from the contacts",
       [this] {
         // The address book outlives a round, so it is emptied first. The one contact added is
         // then in section 0 each time.
         ui::AddressBook::setAuthorizationStatus(ui::ContactsAuthorizationStatus::Authorized);
         ui::AddressBook::setContacts({});
         addContact("流量卡", "170-1234-5678");
         ASSERT_TRUE(flow->find("flowAddressBookButton")->tap());
         runPending();
         pickContact(0);
       }},
  };
  struct Answer {
    const char* answer;
    std::optional<sim::Fault> fault;
    bool warned;  // the request layer tells why
  };
  sim::Fault serverError;
  serverError.httpStatus = 500;
  // One failure is enough, as each round expects a single lookup for the new number.
  serverError.times = 1;
  sim::Fault refused;
  refused.status = 3;
  refused.times = 1;
  const Answer answers[] = {{"empty lists", std::nullopt, false}, {"HTTP 500", serverError, true}, {"refused", refused, true}};
  marketplace->withState([&](sim::MarketplaceState& state) {
    // The history has to hold the number before the first open(), because the page shows the list
    // it got when it was opened.
    state.collection("mobilerecharge")["PhoneHistory"][0]["Numbers"].push_back(kNone);
  });
  logIn();
  // Three answers times three ways make nine rounds, each on a freshly opened screen.
  for (const auto& a : answers) {
    for (const auto& w : ways) {
      SCOPED_TRACE(std::string(a.answer) + ", " + w.way);
      open();
      // The first earlier number, 138 0013 8000, with a range, a size and its offer.
      ASSERT_EQ(text(flow->phoneNumber), "138 0013 8000");
      tapFlowRow(0);
      confirm(*flow->rangePickerView);
      tapFlowRow(1);
      confirm(*flow->flowPickerView);
      ASSERT_EQ(flow->BizofferId, "LL2601CM100");
      // Drops the lookups made for the number before, so that the counts below cover only the new
      // number.
      marketplace->clearRequestLog();
      dismissWarning();

      // Set after the first number has its offer, as the fault would otherwise hit one of that
      // number's lookups.
      if (a.fault) marketplace->setFault(kFlowLookup, *a.fault);
      w.enter();
      EXPECT_EQ(text(flow->phoneNumber), "170 1234 5678");
      EXPECT_EQ(received(kFlowLookup), (std::vector<platform::Json>{{{"Mobile", kNone}}}));
      EXPECT_EQ(!takeWarning().empty(), a.warned);
      EXPECT_TRUE(flow->rangePickerPickerData.empty());
      EXPECT_TRUE(flow->flowPickerData.empty());
      EXPECT_EQ(text(flow->rangeLabel), "未选择");
      EXPECT_EQ(text(flow->flowLabel), "未选择");
      EXPECT_EQ(flow->phoneAreaLabel->text(), "");
      EXPECT_EQ(text(flow->PriceView), "");
      EXPECT_FALSE(enabled(flow->rechargeButton));
      // Neither row offers anything, so nothing more is looked up or ordered.
      tapFlowRow(0);
      EXPECT_TRUE(flow->rangePickerView->isHidden());
      tapFlowRow(1);
      EXPECT_TRUE(flow->flowPickerView->isHidden());
      // Calls the handler itself, past the disabled button, to show that it posts nothing without
      // an offer.
      flow->rechargeClick();
      settle();
      EXPECT_EQ(received(kFlowLookup).size(), 1u);
      EXPECT_TRUE(received(kPost).empty());

      marketplace->clearFaults();
      // Takes the screen off the stack, so the next round's open() pushes onto the same bare
      // container.
      nav->popViewControllerAnimated(false);
      runPending();
    }
  }
}

TEST_F(FlowRechargeTest, AfterAFailedLookupTheNumberEnteredAgainLeadsToItsOffer) {
  logIn("10002");
  open();
  typeNumber();
  tapFlowRow(0);
  confirm(*flow->rangePickerView);
  deleteFrom(flow->phoneNumber, 13);
  sim::Fault serverError;
  serverError.httpStatus = 500;
  serverError.times = 1;
  marketplace->setFault(kFlowLookup, serverError);
  typeNumber("13300001111");
  EXPECT_FALSE(takeWarning().empty());
  EXPECT_TRUE(flow->rangePickerPickerData.empty()) << "nothing of 138 0013 8000 is offered";

  // The same number entered again: its own lists, then its offer, shown and ordered.
  deleteFrom(flow->phoneNumber, 1);
  // Only the last digit is deleted and typed again, which gives 13300001111 once more. A number
  // whose lookup failed must be asked for again, even though it is the same one.
  typeNumber("1");
  EXPECT_EQ(received(kFlowLookup).back(), (json{{"Mobile", "13300001111"}}));
  EXPECT_EQ(flow->phoneNum, "13300001111");
  ASSERT_FALSE(flow->rangePickerPickerData.empty());
  tapFlowRow(0);
  confirm(*flow->rangePickerView);
  tapFlowRow(1);
  confirm(*flow->flowPickerView);
  EXPECT_EQ(received(kFlowLookup).back(), (json{{"Mobile", "13300001111"}, {"FlowSize", "CT100"}}));
  EXPECT_EQ(flow->BizofferId, "LL2601CT100");
  EXPECT_EQ(text(flow->PriceView), "售价:￥9.90");
  ASSERT_TRUE(enabled(flow->rechargeButton));
  ASSERT_TRUE(flow->rechargeButton.lock()->tap());
  settle();
  ASSERT_EQ(received(kPost).size(), 1u);
  // Both the number and the offer must belong to the second number: an offer left from the first
  // would carry a CM size instead of CT100.
  EXPECT_EQ(received(kPost).back()["AccountCard"], "13300001111");
  EXPECT_EQ(received(kPost).back()["BizOfferId"], "LL2601CT100");
}

TEST_F(FlowRechargeTest, WithoutALoginALookupAsksForItAndEmptiesTheNumber) {
  open();
  typeInto(flow->phoneNumber, "13800138000");
  runPending();
  ASSERT_TRUE(presentedTop());
  EXPECT_EQ(presentedTop()->className(), "MeLoginController");
  EXPECT_EQ(text(flow->phoneNumber), "");
  EXPECT_TRUE(received(kFlowLookup).empty());
}

TEST_F(FlowRechargeTest, AnEarlierNumberIsLookedUpWithoutACheckAndTheRowsCheckTheNumber) {
  logIn();
  open();
  auto list = flow->numberEntry->notesView;
  ASSERT_TRUE(list) << "the phone page's history reached this page";
  EXPECT_EQ(list->frame().height(), 150);
  tapFlowRow(0);
  tapFlowRow(0);
  confirm(*flow->rangePickerView);
  // Ten digits are left, so the tap on the row below warns about the number instead of opening the
  // panel.
  deleteFrom(flow->phoneNumber, 1);
  tapFlowRow(0);
  EXPECT_EQ(takeWarning(), "请正确输入手机号码");
  EXPECT_EQ(text(flow->rangeLabel), "未选择") << "the edit cleared the choices";
  // With the delete above this makes 13, which empties the field and brings the list of earlier
  // numbers back.
  deleteFrom(flow->phoneNumber, 12);
  EXPECT_FALSE(list->isHidden());
  list->notesTableView.lock()->tapRow(ui::IndexPath::indexPathForRow(1, 0));
  settle();
  EXPECT_EQ(text(flow->phoneNumber), "139 1234 5678");
  EXPECT_EQ(received(kFlowLookup).back(), (json{{"Mobile", "13912345678"}}));
  typeInto(flow->phoneNumber, "");
  deleteFrom(flow->phoneNumber, 13);
  // Ten digits, then the eleventh: 12800138000 is long enough to be checked, but 128 is no mobile
  // prefix. The typing warns at once, and the row tapped afterwards gives a warning of its own.
  typeInto(flow->phoneNumber, "1280013800");
  typeInto(flow->phoneNumber, "0");
  EXPECT_EQ(takeWarning(), "手机号码格式不正确");
  EXPECT_EQ(flow->phoneAreaLabel->text(), "号码格式错误");
  tapFlowRow(0);
  EXPECT_EQ(takeWarning(), "请检查手机号码");
}

TEST_F(FlowRechargeTest, TheMadeOrderOpensToBePaid) {
  logIn("10002");
  open();
  typeNumber("18600001111");
  tapFlowRow(0);
  confirm(*flow->rangePickerView);
  tapFlowRow(1);
  // The second size is 500M here, while it was the third for the 138 number: the sizes on offer
  // depend on the operator.
  confirm(*flow->flowPickerView, 1);
  ASSERT_TRUE(flow->rechargeButton.lock()->tap());
  settle();
  EXPECT_EQ(received(kPost).back(), (json{{"AreaId", "1"}, {"BizOfferId", "LL2601CU500"}, {"AccountCard", "18600001111"}}));
  auto detail = std::dynamic_pointer_cast<OrderDetailScreen>(top());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->listModel->BasicType.json(), 9);
  EXPECT_EQ(order(detail->listModel->Id.stringValue())["Name"], "北京联通 500M 省内通用流量");
}

TEST_F(FlowRechargeTest, TheContainerSwitchesPagesAndTheHiddenPageGivesUpTheKeyboard) {
  open();
  auto pages = screen->scrollView.lock();
  auto marker = screen->selectView.lock();
  EXPECT_EQ(marker->frame().origin.x, 15);
  // The marker covers its half of the screen less the left margin. At 320 points it is 145 wide,
  // starting at 15 for the phone page and at 160 for the data page.
  EXPECT_EQ(marker->frame().width(), ui::screenWidth() / 2 - 15);
  ASSERT_TRUE(phone->phoneNumber.lock()->becomeFirstResponder());
  ASSERT_TRUE(screen->flowRechargeButton.lock()->tap());
  runPending();
  EXPECT_EQ(pages->contentOffset().x, ui::screenWidth());
  EXPECT_EQ(marker->frame().origin.x, ui::screenWidth() / 2);
  EXPECT_EQ(screen->flowRechargeButton.lock()->currentTitleColor(), ui::Color::rgba(1.0, 0.4, 0.0));
  EXPECT_FALSE(phone->phoneNumber.lock()->isEditing()) << "the phone page went out of view";
  ASSERT_TRUE(flow->phoneNumber.lock()->becomeFirstResponder());
  // A small move that stops far short of either page, so neither page counts as hidden and the
  // keyboard stays.
  pages->setContentOffset(ui::Point{20, 0});
  EXPECT_TRUE(flow->phoneNumber.lock()->isEditing()) << "nothing is posted in between";
  EXPECT_EQ(marker->frame().origin.x, ui::screenWidth() / 2) << "nor does the marker move below 30";
  ASSERT_TRUE(screen->phoneRechargeButton.lock()->tap());
  runPending();
  EXPECT_EQ(marker->frame().origin.x, 15);
  EXPECT_FALSE(flow->phoneNumber.lock()->isEditing());
}

TEST_F(FlowRechargeTest, TheRangePanelReportsTheRowTurnedToOrTheOneConfirmedLast) {
  open();
  auto& panel = *flow->rangePickerView;
  // Records the id of each choice the panel reports, in order.
  struct Answer : RechargePickerViewdDelegate {
    std::vector<std::string> got;
    void sureButtonClick(const platform::Value& choice) override { got.push_back(choice["id"].stringValue()); }
  };
  auto answers = std::make_shared<Answer>();
  panel.delegate = answers;
  panel.pickerData = {json{{"Area", "a"}, {"id", "1"}}, json{{"Area", "b"}, {"id", "2"}}, json{{"Area", "c"}, {"id", "3"}}};
  panel.pickerView.lock()->reloadAllComponents();
  panel.showPickView();
  // Nothing has been turned yet, so the first row is reported: id 1.
  ASSERT_TRUE(panel.successBtn.lock()->tap());
  // Turning to the third row reports id 3 and makes index 2 the row confirmed last.
  ASSERT_TRUE(panel.pickerView.lock()->spinToRow(2, 0));
  ASSERT_TRUE(panel.successBtn.lock()->tap());
  // Forgets the turned row, so the panel has only the last confirmed index to go by. Index 2 is
  // past the end of a list of one, and the first row, id 1, is reported instead.
  panel.seletedData.reset();
  panel.pickerData.resize(1);  // a shorter list than the row confirmed last
  panel.pickerView.lock()->reloadAllComponents();
  panel.showPickView();
  ASSERT_TRUE(panel.successBtn.lock()->tap());
  EXPECT_EQ(answers->got, (std::vector<std::string>{"1", "3", "1"}));
  panel.modelType = "Other";
  EXPECT_EQ(panel.pickerView.lock()->titleForRow(0, 0), std::nullopt) << "another kind shows empty rows";
}

// The chosen range shows whole, its row as tall as it needs and the size's row below it, at each
// phone width; a short range keeps the row's 48 points.
TEST_F(FlowRechargeTest, TheRangeRowGrowsWithTheChosenRange) {
  const std::string ranges[] = {
      "全国通用",
      "全国通用（流量当月有效，不可跨月结转，国内漫游可用，港澳台及国际漫游除外，如有疑问请联系在线客服）",
  };
  logIn("10002");
  for (const int width : {320, 414}) {
    for (const auto& range : ranges) {
      SCOPED_TRACE(std::to_string(width) + " " + range);
      // Must come before open(), since it replaces the window and the container that open() pushes
      // onto.
      showAtWidth(width);
      // The ranges arrive with the number's lookup, so the text has to be in the marketplace
      // before the number is typed.
      marketplace->withState([&](sim::MarketplaceState& state) {
        for (auto& entry : state.collection("mobilerecharge")["FlowRanges"])
          if (entry["id"] == "2") entry["Area"] = range;
      });
      open();
      dismissWarning();
      typeNumber();
      tapFlowRow(0);
      ASSERT_FALSE(flow->rangePickerView->isHidden());
      confirm(*flow->rangePickerView, 1);
      // The row gets its new height in the layout pass, so that has to run before anything is
      // measured.
      ui::Window::layoutAndDisplayAll();
      page::expectGrownRow(*flow->tableView(), ui::IndexPath::indexPathForRow(0, 1), ui::IndexPath::indexPathForRow(1, 1),
                           flow->rangeLabel.lock().get(), range, range == ranges[0] ? 0 : 3);
    }
  }
}

}  // namespace
}  // namespace vorn::test

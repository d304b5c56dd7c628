/*
 * Drives the mobile recharge page as a user would, with typed digits, tapped faces and picked
 * contacts, and checks the prices, marks, warnings and requests that follow. The number and the
 * chosen face together decide the offer; its id lands in BizofferId, its price beside the face,
 * and the recharge button becomes usable. Requests go to a simulated marketplace whose answers a
 * test can replace or hold back, so late and refused answers come on demand. Work started by a
 * step must be let run, with settle() or runPending(), before its result is read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "order/follow/records/OrderListDataModel.h"
#include "recharge/mobile/MobileNumberEntry.h"
#include "recharge/records/DataBizofferIdModel.h"
#include "foundation/widgets/NotesView.h"
#include "MobileTest.h"

namespace vorn::test {
namespace {

using nlohmann::json;
using Mark = ui::TableViewCellAccessoryType;

// Adds nothing to MobileTest, which supplies the page, the marketplace and the helpers; the class
// gives these tests a suite name of their own.
class PhoneRechargeTest : public MobileTest {};

// logIn() has to come before open(): the history is asked for as the page opens, and without a
// login it is not asked for at all. The latest number then fills the field and is priced with no
// typing.
TEST_F(PhoneRechargeTest, TheNumbersRechargedBeforeFillBothPagesAndPriceThe50Face) {
  logIn();
  open();
  EXPECT_EQ(screen->title(), "手机充值");
  EXPECT_EQ(text(phone->phoneNumber), "138 0013 8000");
  EXPECT_EQ(mark(2), Mark::Checkmark);
  EXPECT_EQ(text(phone->priceLabels[2]), "￥49.50");
  EXPECT_EQ(phone->phoneAreaLabel->text(), "浙江移动");
  EXPECT_TRUE(enabled(phone->rechargeButton));
  // The offer id depends on the number as well as the face: with the 50 face, 138 0013 8000 leads
  // to HF2601CM50 here, while 186 0000 1111 leads to HF2601CU50 at the end of this test.
  EXPECT_EQ(phone->BizofferId, "HF2601CM50");
  // The list of the four earlier numbers waits under the field; the data page has them too.
  ASSERT_TRUE(phone->numberEntry->notesView);
  EXPECT_TRUE(phone->numberEntry->notesView->isHidden());
  EXPECT_EQ(phone->numberEntry->notesView->frame().height(), 150);
  EXPECT_EQ(text(flow->phoneNumber), "138 0013 8000");
  EXPECT_EQ(flow->phoneAreaLabel->text(), "浙江移动");
  EXPECT_EQ(flow->validLabel->text(), "当月有效");
  // One request serves both pages, so the recharge page and the data page show the same number
  // without asking twice.
  EXPECT_EQ(received("zamet.trade.card.mobilehistory.get").size(), 1u);
  const auto sent = events();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "phoneRechargeClick"), 1);

  // The list drops down while the field is empty, and a row chosen from it is priced.
  deleteFrom(phone->phoneNumber, 13);
  // Thirteen is the length of "138 0013 8000" with its two blanks, so the field is empty at this
  // point. The table behind stops scrolling for as long as the list is down.
  EXPECT_FALSE(phone->numberEntry->notesView->isHidden());
  EXPECT_FALSE(phone->tableView()->isScrollEnabled());
  EXPECT_EQ(mark(2), Mark::None) << "an emptied number forgets its offers";
  EXPECT_FALSE(enabled(phone->rechargeButton));
  // Row 2 is the third of the four numbers. The choice sets off a lookup, so settle() has to run
  // before the offer id is read.
  phone->numberEntry->notesView->notesTableView.lock()->tapRow(ui::IndexPath::indexPathForRow(2, 0));
  settle();
  EXPECT_EQ(text(phone->phoneNumber), "186 0000 1111");
  EXPECT_TRUE(phone->numberEntry->notesView->isHidden());
  EXPECT_TRUE(phone->tableView()->isScrollEnabled());
  EXPECT_EQ(phone->BizofferId, "HF2601CU50");
}

TEST_F(PhoneRechargeTest, WithoutALoginNothingIsFetchedAndAnEmptyHistorySaysSo) {
  open();
  EXPECT_TRUE(received("zamet.trade.card.mobilehistory.get").empty());
  EXPECT_EQ(text(phone->phoneNumber), "");
  // The page is left before the login, so that the second open() runs with an account, 10002, that
  // has no earlier numbers.
  nav->popViewControllerAnimated(false);
  runPending();
  logIn("10002");
  open();
  EXPECT_EQ(takeWarning(), "请输入充值手机号码");
  // With an empty history the list view is not merely hidden, it does not exist. Code that reaches
  // through notesView has to check it first.
  EXPECT_FALSE(phone->numberEntry->notesView);
}

TEST_F(PhoneRechargeTest, TypingGroupsTheNumberAndTheEleventhDigitPricesThe50Face) {
  open();
  typeInto(phone->phoneNumber, "1380");
  EXPECT_EQ(text(phone->phoneNumber), "138 0");
  typeInto(phone->phoneNumber, "0138");
  EXPECT_EQ(text(phone->phoneNumber), "138 0013 8");
  // Eight digits are in the field by now; a lookup waits for the eleventh.
  EXPECT_TRUE(received(kLookup).empty());
  typeInto(phone->phoneNumber, "000");
  settle();
  EXPECT_EQ(text(phone->phoneNumber), "138 0013 8000");
  EXPECT_FALSE(phone->phoneNumber.lock()->isEditing()) << "the keyboard goes";
  // The request carries the number without the blanks shown in the field, and the face as text,
  // "50", not as a number.
  EXPECT_EQ(received(kLookup).back(), (json{{"mobile", "13800138000"}, {"subCateValue", "50"}}));
  EXPECT_EQ(mark(2), Mark::Checkmark);
  EXPECT_EQ(text(phone->priceLabels[2]), "￥49.50");
  EXPECT_TRUE(enabled(phone->rechargeButton));

  typeInto(phone->phoneNumber, "9");
  EXPECT_EQ(text(phone->phoneNumber), "138 0013 8000") << "a fourteenth character is refused";
  // "138 0013 800" is one digit short, so everything derived from the whole number goes at once:
  // price, mark, area and the use of the button.
  deleteFrom(phone->phoneNumber, 1);
  EXPECT_EQ(text(phone->priceLabels[2]), "");
  EXPECT_EQ(mark(2), Mark::None);
  EXPECT_EQ(phone->phoneAreaLabel->text(), "");
  EXPECT_FALSE(enabled(phone->rechargeButton));
  // Taking 8, 0 and 0 off "138 0013 800" would leave a blank at the end; the field drops that as
  // well and holds 8 characters.
  deleteFrom(phone->phoneNumber, 3);
  EXPECT_EQ(text(phone->phoneNumber), "138 0013") << "the blank before a deleted digit goes with it";
}

TEST_F(PhoneRechargeTest, AFaceNeedsAWholeValidNumber) {
  open();
  // Three warnings are told apart here: a face tapped with seven digits, the eleventh digit
  // completing 12800138000, which has no valid form, and a face tapped while that wrong number
  // stands. The number is judged on the page, so none of the three sends a lookup.
  typeInto(phone->phoneNumber, "1280013");
  tapFace(0);
  EXPECT_EQ(takeWarning(), "请正确输入手机号码");
  typeInto(phone->phoneNumber, "8000");
  EXPECT_EQ(takeWarning(), "手机号码格式不正确");
  EXPECT_EQ(phone->phoneAreaLabel->text(), "号码格式错误");
  tapFace(0);
  EXPECT_EQ(takeWarning(), "请检查手机号码");
  EXPECT_TRUE(received(kLookup).empty());
}

TEST_F(PhoneRechargeTest, AnotherFaceMovesTheMarkAndAKnownOfferIsTakenWithoutARequest) {
  open();
  typeInto(phone->phoneNumber, "13800138000");
  settle();
  tapFace(0);
  EXPECT_EQ(mark(0), Mark::Checkmark);
  EXPECT_EQ(mark(2), Mark::None);
  EXPECT_EQ(phone->BizofferId, "HF2601CM20");
  EXPECT_EQ(text(phone->priceLabels[0]), "￥19.90");
  // The 50 face was priced when the number became whole, so its offer is already held. Counting
  // the lookups before and after the tap shows that going back to it asks nothing.
  const auto asked = received(kLookup).size();
  tapFace(2);
  EXPECT_EQ(received(kLookup).size(), asked) << "its offer is known";
  EXPECT_EQ(mark(2), Mark::Checkmark);
  EXPECT_EQ(mark(0), Mark::None);
  EXPECT_EQ(phone->BizofferId, "HF2601CM50");
  EXPECT_TRUE(enabled(phone->rechargeButton));
}

// Two kinds of late answer are covered: one for a face no longer chosen, which is kept for that
// face, and one for a number no longer in the field, which leaves no trace. Each hold has to be
// set up before the call that sends the lookup it is meant to catch.
TEST_F(PhoneRechargeTest, ALateAnswerCountsOnlyForTheNumberAndFaceStillChosen) {
  open();
  typeInto(phone->phoneNumber, "13800138000");
  settle();
  // The 20 face's lookup answers late; meanwhile the 30 face is chosen and priced.
  auto twenty = holdNext(kLookup);
  phone->chooseFace(0);
  // Makes sure the lookup for 20 is really waiting; otherwise the rest would pass without any late
  // answer.
  ASSERT_TRUE(held(twenty));
  phone->chooseFace(1);
  // Waits for the offer of the 30 face itself, since the answer for 20 is still outstanding.
  ASSERT_TRUE(runUntil([&] { return phone->BizofferId == "HF2601CM30"; }));
  twenty.release();
  settle();  // now the answer for 20 arrives
  EXPECT_EQ(phone->BizofferId, "HF2601CM30") << "the earlier face's offer is not taken";
  EXPECT_EQ(mark(1), Mark::Checkmark);
  EXPECT_EQ(mark(0), Mark::None);
  EXPECT_TRUE(enabled(phone->rechargeButton));
  EXPECT_EQ(text(phone->priceLabels[0]), "￥19.90") << "but kept for that face";
  phone->chooseFace(0);
  EXPECT_EQ(phone->BizofferId, "HF2601CM20") << "and taken without a request when chosen";

  // An answer for a number no longer in the field is dropped.
  auto oldNumber = holdNext(kLookup);
  phone->numberEntry->showNumber("18600001111");
  phone->clearUIData();
  phone->chooseFace(2);
  // The first number's lookup must be under way before the number is replaced, or there would be
  // no old answer to drop.
  ASSERT_TRUE(held(oldNumber));
  phone->numberEntry->showNumber("13300001111");
  phone->clearUIData();
  phone->chooseFace(2);
  settle(oldNumber);
  oldNumber.release();
  settle();
  // The 186 number would have brought HF2601CU50; the offer of 133 0000 1111 stays although its
  // answer came first.
  EXPECT_EQ(phone->BizofferId, "HF2601CT50");
  EXPECT_EQ(phone->phoneAreaLabel->text().find("联通"), std::string::npos) << "the late answer was 联通's";
  EXPECT_EQ(mark(2), Mark::Checkmark);
}

TEST_F(PhoneRechargeTest, AContactsNumberIsCleanedTakenAndPriced) {
  open();
  // Access is granted beforehand, so the button leads straight to the picker and no system
  // question comes between.
  ui::AddressBook::setAuthorizationStatus(ui::ContactsAuthorizationStatus::Authorized);
  addContact("张三", "+86 (139) 1234-5678");
  addContact("公司", "010-12345678");
  addContact("邮箱", "zs@example.com", ui::ContactProperty::Kind::Email);
  ASSERT_TRUE(phone->find("addressBookButton")->tap());
  runPending();
  pickContact(0);
  EXPECT_FALSE(presented()) << "the picker goes";
  // The country code, brackets, dash and blanks are dropped from "+86 (139) 1234-5678", and the
  // eleven digits left are grouped 3-4-4 like typed ones.
  EXPECT_EQ(text(phone->phoneNumber), "139 1234 5678");
  EXPECT_EQ(phone->BizofferId, "HF2601CM50");
  EXPECT_EQ(mark(2), Mark::Checkmark);

  ASSERT_TRUE(phone->find("addressBookButton")->tap());
  runPending();
  pickContact(1);
  // "010-12345678" also has eleven digits once the dash is gone, so it is taken into the field and
  // grouped; it fails on its form, not its length.
  EXPECT_EQ(text(phone->phoneNumber), "010 1234 5678");
  EXPECT_EQ(takeWarning(), "手机号码格式不正确");
  EXPECT_EQ(phone->phoneAreaLabel->text(), "号码格式错误");
  // The landline does not keep the mobile number's face and price: nothing can be ordered for it.
  EXPECT_EQ(mark(2), Mark::None);
  EXPECT_EQ(phone->priceLabels[2].lock()->text(), "");
  EXPECT_FALSE(enabled(phone->rechargeButton));

  ASSERT_TRUE(phone->find("addressBookButton")->tap());
  runPending();
  pickContact(2);
  EXPECT_EQ(takeWarning(), "手机号码格式不正确");
  ASSERT_TRUE(presented()) << "a property that is no phone number keeps the picker";
  // The picker is presented inside a navigation controller, so its cancel item is found on the
  // controller at the top of that one.
  auto list = std::dynamic_pointer_cast<ui::NavigationController>(presented())->topViewController();
  ASSERT_TRUE(list->findItem("cancel")->tap());
  runPending();
  EXPECT_FALSE(presented());
  EXPECT_EQ(text(phone->phoneNumber), "010 1234 5678") << "a cancel changes nothing";
}

TEST_F(PhoneRechargeTest, RefusedContactsShowWhereToAllowThem) {
  open();
  addContact("张三", "13912345678");
  ASSERT_TRUE(phone->find("addressBookButton")->tap());
  runPending();
  // The system's question stands before the bar and the page's own notice after it, which tells
  // the two alerts apart.
  EXPECT_EQ(alertText(), "“Vorn”想访问您的通讯录|") << "the first time the system asks";
  ASSERT_TRUE(ui::AlertStack::answer("不允许"));
  runPending();
  EXPECT_EQ(alertText(), std::string("|") + MobileNumberEntry::kContactsRefused);
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  EXPECT_FALSE(presented());
  EXPECT_EQ(text(phone->phoneNumber), "");
  ASSERT_TRUE(phone->find("addressBookButton")->tap());
  runPending();
  EXPECT_EQ(alertText(), std::string("|") + MobileNumberEntry::kContactsRefused) << "the kept answer";
}

TEST_F(PhoneRechargeTest, RechargingNeedsALoginAndOpensTheOrderToBePaid) {
  open();
  typeInto(phone->phoneNumber, "13800138000");
  settle();
  ASSERT_TRUE(phone->rechargeButton.lock()->tap());
  runPending();
  // Without a login the button brings up the login page and posts nothing. That page is dismissed
  // before the next step, since the button lies beneath it.
  ASSERT_TRUE(presentedTop());
  EXPECT_EQ(presentedTop()->className(), "MeLoginController");
  EXPECT_TRUE(received(kPost).empty());
  presented()->dismissViewControllerAnimated(false);
  runPending();

  logIn();
  // A Status of 1 makes the marketplace refuse the order with the given text. The offer survives
  // the refusal, so the same button works again once the fault is cleared.
  answer(kPost, {{"Status", 1}, {"FeedBackResult", "充值号码与商品不符"}});
  ASSERT_TRUE(phone->rechargeButton.lock()->tap());
  settle();
  EXPECT_EQ(takeWarning(), "充值号码与商品不符");
  EXPECT_TRUE(enabled(phone->rechargeButton)) << "the page stays as it was";
  marketplace->clearFault(kPost);
  ASSERT_TRUE(phone->rechargeButton.lock()->tap());
  settle();
  EXPECT_EQ(received(kPost).back()["BizOfferId"], "HF2601CM50");
  EXPECT_EQ(received(kPost).back()["AccountCard"], "13800138000");
  auto detail = std::dynamic_pointer_cast<OrderDetailScreen>(top());
  ASSERT_TRUE(detail);
  // The order's detail is on the navigation stack and the payment is presented over it. The total,
  // 49.50, is the price the 50 face showed, not its face value.
  EXPECT_EQ(detail->listModel->BasicType.json(), 9);
  EXPECT_TRUE(std::dynamic_pointer_cast<PaymentScreen>(presented())) << "paid at once";
  EXPECT_EQ(order(detail->listModel->Id.stringValue())["TotalPrice"], "49.50");
}

}  // namespace
}  // namespace vorn::test

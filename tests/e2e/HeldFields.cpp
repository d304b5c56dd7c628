/*
 * Walks a road of vorn commands while the reply that would fill a field is held, lets that reply
 * go one of three ways, and gathers what went wrong as lettered misfits. heldFieldCases pairs the
 * roads of heldFieldRoads with the outcomes, walkAllFields runs the cases and reports, and
 * walkField does the work on one of them. The order inside a case matters: the hold must stand
 * before the request is asked, and the fields are checked before any payment starts.
 */
#include "HeldFields.h"

#include <set>

#include "sim/MarketplaceState.h"

namespace vorn::test {

namespace {

// The ids are kept as JSON text, so a number, a string or a missing id (which becomes null)
// compares the same way here and in newOrderAccounts.
std::set<std::string> orderIds(sim::Marketplace& marketplace) {
  std::set<std::string> ids;
  marketplace.withState([&ids](sim::MarketplaceState& state) {
    for (const auto& order : state.collection("orders")) ids.insert(order.value("OrderId", nlohmann::json()).dump());
  });
  return ids;
}

// The numbers the orders made since `before` are for.
std::vector<std::string> newOrderAccounts(sim::Marketplace& marketplace, const std::set<std::string>& before) {
  std::vector<std::string> accounts;
  marketplace.withState([&](sim::MarketplaceState& state) {
    // An order without a BuyerGameRole is still listed, as "?", so it counts as an order made and
    // cannot match a typed number.
    for (const auto& order : state.collection("orders"))
      if (!before.count(order.value("OrderId", nlohmann::json()).dump()))
        accounts.push_back(order.value("BuyerGameRole", std::string("?")));
  });
  return accounts;
}

}  // namespace

// Three cases a road, so two roads give six. Each case points into `roads`, which must outlive the
// result and not be resized meanwhile; the planted test also tells its roads apart by that
// address.
std::vector<HeldFieldCase> heldFieldCases(const std::vector<HeldFieldRoad>& roads) {
  std::vector<HeldFieldCase> cases;
  for (const auto& road : roads)
    for (Outcome outcome : {Outcome::Release, Outcome::Drop, Outcome::Refuse}) cases.push_back({&road, outcome});
  return cases;
}

std::vector<HeldFieldMisfit> HeldFieldsTest::walkField(const HeldFieldCase& heldCase) {
  const HeldFieldRoad& road = *heldCase.road;
  const std::string method = road.method;
  freshStart(road.login);
  if (beforeRoad) beforeRoad();
  // Without the screen or the hold nothing after would mean anything, so these two failures end
  // the case. Later ones are only noted, and the walk goes on to let the reply go.
  if (!road.to.empty() && !attempt(road.to)) return {{'r', "the road to the screen: " + failure()}};
  if (!attempt("hold " + method + " every")) return {{'r', failure()}};
  std::vector<HeldFieldMisfit> found;
  if (!attempt(road.ask)) found.push_back({'r', "what asks: " + failure()});
  if (!road.change.empty() && !attempt(road.change)) found.push_back({'r', "what the finger changes: " + failure()});

  // The words end in a space because the method follows directly. Only a refusal carries a further
  // argument: "refuse zamet.trade.card.mobilehistory.get 3" against "drop
  // zamet.trade.card.mobilehistory.get".
  const char* how = heldCase.outcome == Outcome::Release ? "release " : heldCase.outcome == Outcome::Drop ? "drop " : "refuse ";
  if (!attempt(how + method + (heldCase.outcome == Outcome::Refuse ? " 3" : "")))
    found.push_back({'r', "letting it go: " + failure()});
  if (!attempt(road.holds)) found.push_back({'f', failure()});

  if (!road.pay.empty()) {
    // Taken just before paying, so that orders the marketplace already holds are not mistaken for
    // the one this road makes.
    const auto before = orderIds(*marketplace);
    if (!attempt(road.pay)) found.push_back({'r', "paying: " + failure()});
    const auto accounts = newOrderAccounts(*marketplace, before);
    // The whole list is compared, so exactly one new order for the typed number passes. No order,
    // a second order or another number each give an 'm'; with none made the message reads "[ ]".
    if (accounts != std::vector<std::string>{road.account}) {
      std::string made;
      for (const auto& account : accounts) made += " " + account;
      found.push_back({'m', "the orders made are for [" + made + " ], the number typed " + road.account});
    }
  }
  holdControl().answer("let-go " + method + " reply");  // whatever the case left held
  return found;
}

void HeldFieldsTest::walkAllFields(const std::vector<HeldFieldCase>& cases) {
  for (const auto& heldCase : cases) {
    SCOPED_TRACE(heldCase.road->name + ", the reply " + outcomeName(heldCase.outcome));
    // Misfits are added as non-fatal failures, so one bad case does not keep the rest from being
    // walked.
    for (const auto& misfit : walkField(heldCase))
      ADD_FAILURE() << heldCase.road->name << " (" << heldCase.road->method << "), the reply "
                    << outcomeName(heldCase.outcome) << ":\n  (" << misfit.rule << ") " << misfit.what;
  }
}

// The roads are static because the cases keep pointers to them. The strings they are joined from
// stand above them, kPayBalance before kPay, since each is built from those already made.
const std::vector<HeldFieldRoad>& heldFieldRoads() {
  // The phone-credit page asks the numbers recharged before as the recharge opens; its overlay
  // covers that page alone, and the mobile-data page beside it takes a number meanwhile.
  static const std::string kDataChoices =
      "select flowTableView 1 0; select pickerView 0 1; tap successBtn; "
      "select flowTableView 1 1; select pickerView 0 2; tap successBtn";
  static const std::string kDataChosen = "expect rangeLabel \"全国通用\"; expect flowLabel \"500M\"";
  static const std::string kPayBalance = "tap accountButton; type textField 135790; alert 确定";
  static const std::string kPay = "tap flowPayButton; " + kPayBalance;
  // The QQ page's type row asks the types again, whose reply asks the numbers recharged before for
  // the type taken: a number typed before the tap must stand too, not only one typed meanwhile.
  static const std::string kQQChoices =
      "select pickerView 0 0; tap successBtn; select tableView 1 1; select pickerView 0 1; tap successBtn";
  // The field shows the number in groups, "136 1234 5678", while the order is compared with the
  // bare digits. The contact's road names no payment, so its walk ends at the field check. The QQ
  // road types before the hold and changes nothing meanwhile; its further choices run as part of
  // paying, after the field has been checked once.
  static const std::vector<HeldFieldRoad> roads{
      {"mobile data: a number typed, a range and size chosen while the earlier numbers are on their way",
       "zamet.trade.card.mobilehistory.get", Login::Buyer, "", "tap 话费充值",
       "tap flowRechargeButton; type flowPhoneNumber 13612345678; " + kDataChoices,
       "expect flowPhoneNumber \"136 1234 5678\"; " + kDataChosen, kPay, "13612345678"},
      {"mobile data: a contact's number picked while the earlier numbers are on their way",
       "zamet.trade.card.mobilehistory.get", Login::Buyer, "contacts add 张三 \"+86 (139) 1234-5678\"; contacts allow",
       "tap 话费充值", "tap flowRechargeButton; tap flowAddressBookButton; select tableView 0 0",
       "expect flowPhoneNumber \"139 1234 5678\""},
      {"QQ: a friend's number typed, then the service type chosen again, a face chosen and paid",
       "Zamet.trade.card.qqhistory.get", Login::Buyer, "tap QQ充值; clear QQNumField; type QQNumField 88886666",
       "select tableView 1 0", "", "expect QQNumField \"88886666\"",
       kQQChoices + "; tap rechargeButton; " + kPayBalance, "88886666"},
  };
  return roads;
}

}  // namespace vorn::test

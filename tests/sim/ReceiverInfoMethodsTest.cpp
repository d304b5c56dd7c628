// The buyers' receiving roles, the role fields an offer asks and the value-added services and
// prices of account offers, as the local marketplace serves them.
#include "MethodFixture.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/OrderTerms.h"
#include "sim/methods/PayCodes.h"
#include "sim/methods/ReceiverInfoMethods.h"

namespace vorn::test {
namespace {

using nlohmann::json;

const char* const kAll = "zamet.mobileservice.receiverinfo.user.get";
const char* const kPlace = "zamet.mobileservice.receiverinfo.info.get";
const char* const kReceiverCreate = "zamet.mobileservice.receiverinfo.create";
const char* const kUpdate = "zamet.mobileservice.receiverinfo.update";
const char* const kDelete = "zamet.mobileservice.receiverinfo.delete";

// Calls the role, order and payment code methods as the buyer or the seller, and looks into the
// marketplace state where an answer alone does not show what was stored.
class ReceiverInfoMethodsTest : public TwoUserMethodTest {
 protected:
  // Keeps the order in which the roles are served, so comparing the names checks the order too. A
  // role without a name shows as an empty text.
  std::vector<std::string> names(const json& roles) {
    std::vector<std::string> out;
    for (const auto& role : roles) out.push_back(role.value("ReceivingRole", ""));
    return out;
  }
  // The default place is one where both users have roles, so a call with just a token shows whose
  // roles are served.
  json place(const std::string& token, const char* game = "102", const char* area = "10201", const char* server = "1020101") {
    return call(kPlace, {{"GameId", game}, {"AreaId", area}, {"ServiceId", server}}, token)["BizResult"];
  }
};

TEST_F(ReceiverInfoMethodsTest, EachUserSeesAndChangesOnlyHisOwnRoles) {
  // The same place holds roles of both users; each gets his own.
  EXPECT_EQ(names(place(buyer)["Response"]), (std::vector<std::string>{"霜月", "霜月小号"}));
  EXPECT_EQ(names(place(seller)["Response"]), (std::vector<std::string>{"云游客"}));
  const json all = call(kAll, json::object(), buyer)["BizResult"];
  ASSERT_EQ(all["code"], 0);
  ASSERT_EQ(all["Response"].size(), 2u) << "grouped by game";
  // Each group is itself a list of roles, which is why names can read it directly.
  EXPECT_EQ(names(all["Response"][0]), (std::vector<std::string>{"霜月", "霜月小号"}));
  EXPECT_EQ(names(all["Response"][1]), (std::vector<std::string>{"青衫客"}));

  // Another user's role can be neither changed nor deleted.
  const json foreign = call(kUpdate, {{"Id", "5"}, {"ReceivingRole", "偷梁换柱"}}, buyer)["BizResult"];
  // The refusal says that the role does not exist, not that it belongs to somebody else.
  EXPECT_EQ(foreign["code"], 1);
  EXPECT_EQ(foreign["message"], "收货信息不存在");
  EXPECT_EQ(call(kDelete, {{"Id", "5"}}, buyer)["BizResult"]["code"], 1);
  // Read again after the refused calls, since their codes alone would not prove that the role is
  // untouched.
  EXPECT_EQ(names(place(seller)["Response"]), (std::vector<std::string>{"云游客"}));
  EXPECT_EQ(call(kAll, json::object())["Status"], 50) << "the token names the user";
}

TEST_F(ReceiverInfoMethodsTest, ARoleIsAddedEditedAndDeleted) {
  const json created = call(kReceiverCreate,
                            {{"GameId", "101"}, {"ServiceId", "1010201"}, {"AreaId", "10102"}, {"ReceivingRole", "风之子"},
                             {"RoleGrade", "90"}, {"BuyerTel", "13800000001"}, {"BuyerQQ", "12345"}},
                            buyer)["BizResult"];
  ASSERT_EQ(created["code"], 0);
  // The marketplace chooses the Id. The edit and the deletions below name 6 as well, so seeding
  // another role would mean changing them too.
  EXPECT_EQ(created["Response"], (json{{"Id", "6"}, {"UserId", "10001"}}));
  const json found = place(buyer, "101", "10102", "1010201")["Response"];
  ASSERT_EQ(found.size(), 1u) << "the seller's role of that place stays his";
  EXPECT_EQ(found[0]["RoleGrade"], "90");

  // An edit replaces the fields it sends and keeps the others.
  ASSERT_EQ(call(kUpdate, {{"Id", "6"}, {"RoleGrade", "91"}}, buyer)["BizResult"]["code"], 0);
  json stored;
  // The new role stands at the end of the user's list, so back() is the one just edited.
  marketplace->withState([&](sim::MarketplaceState& state) { stored = sim::roles::rolesOf(state, "10001").back(); });
  EXPECT_EQ(stored["RoleGrade"], "91");
  EXPECT_EQ(stored["ReceivingRole"], "风之子");

  ASSERT_EQ(call(kDelete, {{"Id", "6"}}, buyer)["BizResult"]["code"], 0);
  EXPECT_TRUE(place(buyer, "101", "10102", "1010201")["Response"].empty());
  EXPECT_EQ(call(kDelete, {{"Id", "6"}}, buyer)["BizResult"]["code"], 1) << "gone";
  // Without a GameId the creation is refused, although the role has a name.
  EXPECT_EQ(call(kReceiverCreate, {{"ReceivingRole", "无处安放"}}, buyer)["BizResult"]["message"], "请选择游戏");
}

TEST_F(ReceiverInfoMethodsTest, AGuaranteeOfferAsksItsRoleFieldsAndTheOrderNeedsThem) {
  struct Case {
    const char* offer;
    std::vector<std::string> asked;  // the flags set to 1
  };
  // The flags stand in the order in which the loop below asks for them, because the two lists are
  // compared element by element.
  const Case cases[] = {
      {"YX26010016", {"IsSupportRole", "IsShowPassport", "IsShowNickname", "IsRoleReputation", "IsSupportRoleGrade"}},
      {"YX26010013", {"IsSupportRole", "IsSupportRoleGrade"}},  // game 101: the level too
      {"YX26010040", {"IsSupportRole"}},                        // game 102
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offer);
    const json config = call("zamet.trade.orderconfig.get", {{"BizOfferId", c.offer}})["BizResult"];
    std::vector<std::string> asked;
    // IsSupportRoleId and IsSupportGameAccount are asked about though no case expects them, so one
    // that is wrongly set would show up.
    for (const char* flag : {"IsSupportRole", "IsShowPassport", "IsShowNickname", "IsRoleReputation", "IsSupportRoleGrade",
                             "IsSupportRoleId", "IsSupportGameAccount"})
      if (config[flag] == 1) asked.push_back(flag);
    EXPECT_EQ(asked, c.asked);
  }
  // Holds what the order of YX26010016 needs except the nickname. The first try is refused for
  // that, and the second goes through once NickName is added.
  json order = {{"UserId", "10001"}, {"BizOfferId", "YX26010016"}, {"Quantity", "1"}, {"BuyerGameRole", "风之子"},
                {"RoleGrade", "90"},  {"Passport", "wind#5173"},    {"BuyerTel", "13800000001"}, {"BuyerQQ", "12345"}};
  EXPECT_EQ(call("zamet.trade.order.create", order, buyer)["BizResult"]["ErrorMessage"], "请填写战网昵称");
  order["NickName"] = "风";
  const json created = call("zamet.trade.order.create", order, buyer)["BizResult"];
  ASSERT_EQ(created["IsSucceed"], 1) << created.dump();
  json stored;
  marketplace->withState([&](sim::MarketplaceState& state) {
    stored = *state.orderById(std::to_string(created["OrderId"].get<long long>()));
  });
  // Being accepted is not enough: the extra role fields must also be kept in the order, under the
  // names they were sent with.
  EXPECT_EQ(stored["Passport"], "wind#5173");
  EXPECT_EQ(stored["NickName"], "风");
}

TEST_F(ReceiverInfoMethodsTest, AccountOffersOfferTheirServicesAndChargeEachOnce) {
  // The number of services depends on the offer: YX26010002 has three, the last at 12.50, while
  // YX26010001 has two.
  const json own = call("zamet.trade.id.orderconfig.get", {{"BizOfferId", "YX26010002"}, {"BuyerId", "10001"}}, buyer, "2.0");
  ASSERT_EQ(own["BizResult"]["IncrementConfigs"].size(), 3u);
  EXPECT_EQ(own["BizResult"]["IncrementConfigs"][2]["Price"], "12.50");
  const json other = call("zamet.trade.id.orderconfig.get", {{"BizOfferId", "YX26010001"}, {"BuyerId", "10001"}}, buyer, "2.0");
  EXPECT_EQ(other["BizResult"]["IncrementConfigs"].size(), 2u) << "the common services";

  // NeedInfo is a list of key and value objects. The explicit json::array matters, because
  // nlohmann reads a bare brace list of pairs that start with a text as an object.
  const json service = {{"Id", "3"}, {"Name", "找回包赔"}, {"NeedInfo", json::array({{{"Key", "身份证后四位"}, {"Value", "1234"}}})}};
  const json order = {{"UserId", "10001"}, {"BizOfferId", "YX26010002"}, {"BuyerTel", "13800000001"}, {"BuyerQQ", "12345"},
                      {"IncrementItems", json::array({service, service})}};
  const json created = call("zamet.trade.id.order.create", order, buyer)["BizResult"];
  ASSERT_EQ(created["IsSucceed"], 1) << created.dump();
  json stored;
  marketplace->withState([&](sim::MarketplaceState& state) {
    stored = *state.orderById(std::to_string(created["OrderId"].get<long long>()));
  });
  // The same service stands twice in IncrementItems; charging it both times would give 2554.00.
  EXPECT_EQ(stored["TotalPrice"], "2541.50") << "2529.00 and 12.50 once";
}

TEST_F(ReceiverInfoMethodsTest, PricesAreReadAsWholeFen) {
  struct Case {
    json price;
    std::optional<long long> fen;
  };
  // A price may be a text or a number: "12.50" and 12.5 both give 1250 fen, and 7 gives 700.
  // "1.005" would be 100.5 fen and is refused, not rounded. Negative, non-numeric and null prices
  // give nullopt too.
  const Case cases[] = {{"20", 2000}, {"12.50", 1250}, {"0.1", 10}, {12.5, 1250}, {7, 700},
                        {"1.005", std::nullopt}, {"-1", std::nullopt}, {"abc", std::nullopt}, {nullptr, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price.dump());
    EXPECT_EQ(sim::terms::fenOf(c.price), c.fen);
  }
}

TEST_F(ReceiverInfoMethodsTest, OrdersHaveTheirPaymentCodes) {
  EXPECT_EQ(sim::paycodes::linkOf("DD2601150001", 1), "bVorn://LoKitQR?OrderId=DD2601150001&ServiceType=1");
  json codes;
  // The order has two codes: the first carries the app link itself, the second the address of a
  // web page.
  marketplace->withState([&](sim::MarketplaceState& state) { codes = sim::paycodes::codesOf(state, "DD2601150001"); });
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0]["Text"], sim::paycodes::linkOf("DD2601150001", 1));
  EXPECT_EQ(codes[1]["Text"], "https://127.0.0.1:18080/h5/pay/qr") << "a marketplace page that leads to the link";
}

TEST_F(ReceiverInfoMethodsTest, APrintedPaymentCodesPageLeadsToItsOrderAndTheSitesPagesAreServed) {
  // The rows with 302 compare the redirect's target, while pages that are served or not found must
  // have an empty location. Both forms of order number lead to a payment link, and DD0000000000
  // gives 404 and no link.
  const struct {
    std::string path;
    int status;
    std::string location;
    std::string title;  // in the page's HTML
  } cases[] = {
      {"/h5/pay/qr?OrderId=DD2601150001&ServiceType=1", 302, sim::paycodes::linkOf("DD2601150001", 1), ""},
      {"/h5/pay/qr?OrderId=2026121300104&ServiceType=1", 302, sim::paycodes::linkOf("2026121300104", 1), ""},
      {"/h5/pay/qr?OrderId=DD0000000000&ServiceType=1", 404, "", ""},
      {"/h5/pay/qr", 302, sim::paycodes::linkOf("DD2601150001", 1), ""},  // the seeded page
      {"/h5/go/offer", 302, "bVorn://GoodDetail?id=YX26010004&ServiceType=2", ""},
      {"/h5/rules", 200, "", "<title>交易规则</title>"},
      {"/news/module?channelid=5", 200, "", "<title>手游</title>"},
      {"/h5/nowhere", 404, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto page = get(c.path);
    EXPECT_EQ(page.statusCode, c.status);
    EXPECT_EQ(page.location, c.location);
    // Rows without a title check just the status and the location.
    if (!c.title.empty()) {
      EXPECT_NE(page.body.find(c.title), std::string::npos) << page.body;
    }
  }
  // pageOf must build the very path that the first row requests, with the marketplace's origin in
  // front, or a printed code would lead elsewhere.
  EXPECT_EQ(sim::paycodes::pageOf(origin(), "DD2601150001", 1),
            origin() + "/h5/pay/qr?OrderId=DD2601150001&ServiceType=1");
}

}  // namespace
}  // namespace vorn::test

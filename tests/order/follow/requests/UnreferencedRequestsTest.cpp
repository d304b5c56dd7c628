/*
 * Runs four request classes against the simulated marketplace, checking the parameters they build
 * and what they keep of the answers. The first test replaces the marketplace's answer with
 * prepared replies, to see which records the funds request accepts. The second lets the
 * marketplace answer by itself, so each request there needs the token of a logged-in user before
 * it runs.
 */
#include "support/MarketTest.h"
#include "foundation/HandleHelp.h"
#include "session/NetCenter.h"
#include "order/follow/requests/NetAccountOrderDetailModel.h"
#include "order/follow/requests/NetCostModel.h"
#include "order/follow/requests/NetOrderCenterDetail.h"
#include "order/follow/requests/NetOrderCenterSearchModel.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

using platform::Json;

class UnreferencedRequestsTest : public MarketTest {
 protected:
  // Logs the user in on the marketplace's side and hands back the token, which each request must
  // then be given through pamaToken.
  std::string logIn() {
    std::string token;
    marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn("10001"); });
    return token;
  }
};

TEST_F(UnreferencedRequestsTest, FundsRecordsAreReadFromAStatusZeroReplyOnly) {
  // The end date is the current time, read once inside the builder and once for the expected
  // value, so the two match only while both readings give the same text.
  const Json params = NetCostModel::getDepositoryParaInfoCmitType(2, "2026/01/01 00:00:00").json();
  EXPECT_EQ(params, Json({{"CmitType", 2}, {"createddatestart", "2026/01/01 00:00:00"},
                          {"createddateend", HandleHelp::getCurrentTime()}, {"p", "0"}, {"ps", "100"}}));
  // With both arguments nil the dictionary shrinks from five entries to three: nil arguments are
  // left out, not sent as null.
  EXPECT_EQ(NetCostModel::getDepositoryParaInfoCmitType(platform::Value(), platform::Value()).count(), 3u);

  struct Case {
    const char* name;
    Json reply;
    int status;
    std::size_t records;
  };
  // The refused case carries a record on purpose: with status 3 it must not be read. In the last
  // case the 5 between the two records is skipped without ending the reading, and the unknown key
  // X does not cost its record, so two remain.
  const Case cases[] = {
      {"refused", {{"AccountDetails", Json::array({Json::object()})}}, 3, 0},
      {"null", nullptr, 0, 0},
      {"empty", {{"AccountDetails", Json::array()}}, 0, 0},
      {"two and a stray", {{"AccountDetails", Json::array({{{"Orderid", 1}, {"ChangeType", 2}, {"X", 1}}, 5, {{"Orderid", 2}}})}}, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The prepared answer has to be in place before the request runs. A new request is created for
    // each case, so records from an earlier one cannot be counted again.
    answer("zamet.depository.get", c.reply, c.status);
    auto request = NetRestDoBaseModel::create<NetCostModel>();
    run(request, params);
    EXPECT_EQ(request->dataArr.size(), c.records);
  }
}

TEST_F(UnreferencedRequestsTest, MethodsAndParametersReachTheMarketplace) {
  auto token = logIn();
  auto search = NetRestDoBaseModel::create<NetOrderCenterSearchModel>();
  search->pamaToken = token;
  EXPECT_EQ(run(search, NetOrderCenterSearchModel::getPamaDictWithUid("10001", 1, 5, "2026/01/15"))->successes, 1);
  // The last logged request is compared as a whole, so an extra or renamed parameter fails as well
  // as a wrong value.
  EXPECT_EQ(received("zamet.ordercenter.search.get").back(),
            Json({{"UserId", "10001"}, {"OrderStatusEnum", 1}, {"Count", 5}, {"DateTime", "2026/01/15"}}));
  auto detail = NetRestDoBaseModel::create<NetOrderCenterDetail>();
  detail->pamaToken = token;
  EXPECT_EQ(run(detail, NetOrderCenterDetail::getPamaDictWithUid("10001", "DD2601150001"))->successes, 1);
  auto account = NetRestDoBaseModel::create<NetAccountOrderDetailModel>();
  account->pamaToken = token;
  EXPECT_EQ(run(account, Json{{"OrderId", "ZH2601150004"}})->successes, 1);
  auto cost = NetRestDoBaseModel::create<NetCostModel>();
  cost->pamaToken = token;
  run(cost, NetCostModel::getDepositoryParaInfoCmitType(1, "2025/10/01 00:00:00"));
  EXPECT_FALSE(cost->dataArr.empty());  // the seeded paid orders
}

}  // namespace
}  // namespace vorn::test

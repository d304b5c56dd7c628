/*
 * Runs searches end to end against the simulated marketplace. Criteria become request parameters,
 * the marketplace answers from its own offers, and the tests read the parsed result from the
 * finished request. search() sends and checks the outcome, and offers() unwraps the rows into
 * records. Some tests change the marketplace's state or its answer first, which has to happen
 * before the search is sent. Exact counts such as 7 or 38 depend on the marketplace's stock of
 * offers.
 */
#include <algorithm>
#include <map>
#include <set>

#include "support/MarketTest.h"
#include "search/NetSearchModel.h"
#include "search/requests/RequestTemplate.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/SearchMethods.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

// Ties the two sides together: the request must carry this name, and received(), setFault() and
// answer() are keyed by it.
constexpr const char* kSearchMethod = "zamet.mobileservice.search.post";

class SearchRequestTest : public MarketTest {
 protected:
  static std::shared_ptr<SearchDataModel> criteria() {
    auto model = std::make_shared<SearchDataModel>();
    model->limit = 15;
    model->setOffset(1);
    return model;
  }
  // Sends the criteria; the request after its reply.
  std::shared_ptr<NetSearchModel> search(const std::shared_ptr<SearchDataModel>& model, bool succeeds = true) {
    auto request = NetRestDoBaseModel::create<NetSearchModel>();
    // The reply is already handled when run returns, so callers can look at the result at once. A
    // refused search must report no success at all.
    auto outcome = run(request, request->getParaInfoWithSearchModel(model));
    EXPECT_EQ(outcome->successes, succeeds ? 1 : 0);
    return request;
  }
  // A missing result and a missing list both come out as an empty vector. Taking a row's model
  // makes the row read its offer.
  static std::vector<std::shared_ptr<DataSearchModel>> offers(const NetSearchModel& request) {
    std::vector<std::shared_ptr<DataSearchModel>> out;
    if (request.resultModel && request.resultModel->list)
      for (const auto& row : *request.resultModel->list) out.push_back(row->model);
    return out;
  }
};

TEST_F(SearchRequestTest, MarketplaceReceivesTheBodyAndAnswersByIt) {
  auto model = criteria();
  model->setKeyword("极品");
  model->GameId = "106";
  auto request = search(model);
  EXPECT_EQ(request->method, kSearchMethod);
  EXPECT_EQ(request->vers, "1.0");
  ASSERT_EQ(received(kSearchMethod).size(), 1u);
  // The marketplace must get exactly what the template builds, with nothing added or lost on the
  // way.
  EXPECT_EQ(received(kSearchMethod)[0], RequestTemplate::requestWithSearchModel(*model)->toDictionary().json());

  // A game is chosen: no facet, and the 7 offers of that game with the word, in modes the app
  // can trade.
  ASSERT_NE(request->resultModel, nullptr);
  EXPECT_EQ(request->resultModel->facetModel, nullptr);
  auto found = offers(*request);
  // Fewer than the 15 of a page, so this one reply holds all the matches.
  ASSERT_EQ(found.size(), 7u);
  for (const auto& offer : found) {
    EXPECT_EQ(offer->GameId.intValue(), 106);
    EXPECT_NE(offer->Name.stringValue().find("极品"), std::string::npos);
    const auto mode = offer->ServiceType.intValue();
    EXPECT_TRUE(mode == 1 || mode == 2 || mode == 5) << mode;
    EXPECT_FALSE(offer->Price.stringValue().empty());
  }
}

TEST_F(SearchRequestTest, PagesFollowOnFifteenAtATime) {
  // 38 offers carry the word: 15, 15, a short page of 8, then none.
  auto model = criteria();
  model->setKeyword("极品");
  std::set<std::string> seen;
  std::size_t shown = 0;
  // The first pass keeps the first page from criteria(). After that the rows shown so far are
  // passed on: 15 leads to page 2, 30 to page 3 and 38 to page 4.
  for (std::size_t expected : {15u, 15u, 8u, 0u}) {
    SCOPED_TRACE(shown);
    if (shown > 0) model->setOffset(static_cast<long long>(shown));
    auto page = offers(*search(model));
    EXPECT_EQ(page.size(), expected);
    // insert reports false for a number seen before, so an offer that turns up on two pages fails
    // here.
    for (const auto& offer : page) EXPECT_TRUE(seen.insert(offer->Id.stringValue()).second) << "repeated";
    shown += page.size();
  }
  EXPECT_EQ(model->offset, 4);  // after 38 rows: the page past the short one
  EXPECT_EQ(seen.size(), 38u);
}

TEST_F(SearchRequestTest, WithoutAGameTheGamesComeAsFacets) {
  auto model = criteria();
  model->setKeyword("极品");
  auto request = search(model);
  ASSERT_NE(request->resultModel, nullptr);
  ASSERT_NE(request->resultModel->facetModel, nullptr);
  const auto& terms = request->resultModel->facetModel->terms;
  ASSERT_FALSE(terms.empty());
  EXPECT_EQ(terms[0]->Id.stringValue(), "106");
  EXPECT_EQ(terms[0]->Name.stringValue(), "九霄云梦录");
  long long counted = 0;
  for (const auto& term : terms) counted += term->count.intValue();
  // Each matching offer belongs to one of the listed games, so the counts add up to the total.
  EXPECT_EQ(counted, request->resultModel->facetModel->total.intValue());
}

TEST_F(SearchRequestTest, PriceBoundsInYuanAndFractions) {
  struct Case {
    Value low, high;
  };
  const Case cases[] = {{"100.8", Value()}, {Value(), "123"}, {"100.5", "154"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.low.description() + " - " + c.high.description());
    auto model = criteria();
    model->GameId = "106";
    model->lowPrice = c.low;
    model->highPrice = c.high;
    // Looks past the usual 15 rows, so that more offers are held against the bounds.
    model->limit = 100;
    auto found = offers(*search(model));
    // Without any offers the loop below would pass without checking anything.
    ASSERT_FALSE(found.empty());
    for (const auto& offer : found) {
      const double price = offer->Price.doubleValue();
      // A bound left none is not compared. Price "100.80" and bound "100.8" read as the same
      // double, so an offer exactly on the bound passes.
      if (!c.low.isNil()) {
        EXPECT_GE(price, c.low.doubleValue());
      }
      if (!c.high.isNil()) {
        EXPECT_LE(price, c.high.doubleValue());
      }
    }
  }
  // 100.8 yuan is its own bound: an offer at 100.8 is in, one at 100 would not be.
  auto model = criteria();
  model->GameId = "106";
  model->lowPrice = "100.8";
  // Equal bounds leave a single price, 1008000 in the server's unit, and prove both ends
  // inclusive.
  model->highPrice = "100.8";
  auto found = offers(*search(model));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->Price.stringValue(), "100.80");
}

TEST_F(SearchRequestTest, AnOffersPriceShowsWhatTwoDecimalsOfItsBinaryFractionPrint) {
  // When unitPrice is 0, orginalPrice is the one shown.
  struct Case {
    const char* offerNo;
    long long unitPrice, orginalPrice;
    const char* shown;
  };
  // 1.005 yuan is held as 1.00499…, 1.015 as 1.01499…: half a fen shows as the server prints it,
  // mostly rounded down; a half that the binary fraction holds exactly goes to the even fen.
  const Case cases[] = {
      {"BF001", 10050, 10050, "1.00"}, {"BF002", 10150, 0, "1.01"},    {"BF003", 1250, 0, "0.12"},
      {"BF004", 6250, 0, "0.62"},      {"BF005", 3750, 0, "0.38"},     {"BF006", 0, 10050, "1.00"},
      {"BF007", 0, 123456, "12.35"},   {"BF008", 12498000, 0, "1249.80"}, {"BF009", 10051, 0, "1.01"},
  };
  marketplace->withState([&](sim::MarketplaceState& state) {
    auto& offers = state.collection("offers");
    // A copy, not a reference: the loop appends to the same array, which may move its elements.
    const Json model = offers[0];
    for (const auto& c : cases) {
      Json offer = model;
      offer["OfferNo"] = c.offerNo;
      // The word in the title is what the search below looks for, so it finds these offers and not
      // the rest of the stock.
      offer["Title"] = std::string("半分价 ") + c.offerNo;
      offer["UnitPrice"] = c.unitPrice;
      offer["UnitOrginalPrice"] = c.orginalPrice;
      offers.push_back(std::move(offer));
    }
  });
  auto model = criteria();
  model->setKeyword("半分价");
  model->limit = 100;
  // Keyed by offer number, so the order of the reply does not matter.
  std::map<std::string, std::string> shown;
  for (const auto& offer : offers(*search(model))) shown[offer->Id.stringValue()] = offer->Price.stringValue();
  // Looking up a missing number in the map would quietly add an empty text, so the count is
  // settled first.
  ASSERT_EQ(shown.size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offerNo);
    EXPECT_EQ(shown[c.offerNo], c.shown);
  }
}

TEST_F(SearchRequestTest, EmptyTextsDoNotEmptyTheResult) {
  auto model = criteria();
  model->GameId = "106";
  model->setKeyword("");
  model->GameAreaId = "";
  // A full page. Had the empty texts been sent as conditions, they would have narrowed the result.
  EXPECT_EQ(offers(*search(model)).size(), 15u);
}

TEST_F(SearchRequestTest, SortedByUnitPrice) {
  auto model = criteria();
  model->GameId = "106";
  model->limit = 100;
  for (auto [code, rising] : {std::pair{1, true}, std::pair{2, false}}) {
    model->sort = code;
    auto found = offers(*search(model));
    // A list of one or two offers would look sorted by chance.
    ASSERT_GT(found.size(), 10u);
    std::vector<double> prices;
    for (const auto& offer : found) prices.push_back(offer->Price.doubleValue());
    // The falling order is checked by walking backwards. Equal neighbours are allowed either way.
    EXPECT_TRUE(rising ? std::is_sorted(prices.begin(), prices.end()) : std::is_sorted(prices.rbegin(), prices.rend()));
  }
}

TEST_F(SearchRequestTest, TradingModeGroupKeepsOutWhatTheAppCannotTrade) {
  auto model = criteria();
  model->limit = 100;
  auto modes = [&] {
    std::set<long long> seen;
    for (int page = 1; page <= 5; ++page) {
      // Written straight to the field as a page number, whereas setOffset takes the number of rows
      // shown.
      model->offset = page;
      for (const auto& offer : offers(*search(model))) seen.insert(offer->ServiceType.intValue());
    }
    return seen;
  };
  EXPECT_EQ(modes(), (std::set<long long>{1, 2, 5}));
  // With the filter ignored, modes 3 and 4 appear. This shows that the stock has such offers and
  // that the group in the body kept them out before.
  marketplace->withState([](sim::MarketplaceState& state) { sim::search::setTradingModeFilterIgnored(state, true); });
  EXPECT_EQ(modes(), (std::set<long long>{1, 2, 3, 4, 5}));
}

TEST_F(SearchRequestTest, RefusedSearchHasNoResult) {
  sim::Fault refusal;
  // A nonzero status in place of a result, so the search counts as failed.
  refusal.status = 60;
  marketplace->setFault(kSearchMethod, refusal);
  auto model = criteria();
  model->setKeyword("极品");
  auto request = search(model, false);
  EXPECT_EQ(request->resultModel, nullptr);
  EXPECT_TRUE(request->OpenAPIStatus.isNil());  // the search reads its reply itself

  // Now the reply arrives as a success, but an array is no result. The request succeeds and
  // resultModel is still null.
  answer(kSearchMethod, Json::array());
  request = search(model);
  EXPECT_EQ(request->resultModel, nullptr);
  // Without criteria there are no parameters, not a body with defaults.
  EXPECT_TRUE(request->getParaInfoWithSearchModel(nullptr).json().empty());
}

}  // namespace
}  // namespace vorn::test

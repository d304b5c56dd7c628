/*
 * Checks the JSON body that a set of search criteria turns into. Small builders write the expected
 * query nodes, and bodyOf runs the real path from SearchDataModel through RequestTemplate to JSON.
 * Comparison is by whole values, so a missing key, an extra key or a different order of the query
 * leaves fails a test. Each test starts from the same first-page criteria and changes only what it
 * is about.
 */
#include <initializer_list>

#include "platform/core/Json.h"
#include "search/requests/RequestTemplate.h"
#include "search/records/SearchDataModel.h"
#include "support/AppTest.h"

namespace {

using platform::Json;
using platform::Value;
using vorn::RequestTemplate;
using vorn::SearchDataModel;

// Nodes as the body writes them: every key present.
Json node(long long type, Json field, Json value, long long relation, Json children) {
  // Unused parts are written as null or false, never left out, because the comparison would notice
  // a missing key.
  return {{"type", type},       {"field", field},     {"value", value},       {"startValue", nullptr},
          {"endValue", nullptr}, {"startGte", false}, {"endLte", false},      {"relation", relation},
          {"queryList", children}};
}
// Relation 0 marks a condition that must hold, 2 one of several alternatives.
Json term(const char* field, const char* value, long long relation = 0) {
  return node(0, field, value, relation, nullptr);
}
Json keyword(const char* value) { return node(1, "keyword", value, 0, nullptr); }
// Children go into an explicit array in the order given. The group node itself has neither field
// nor value.
Json group(std::initializer_list<Json> children, long long relation = 0) {
  Json list = Json::array();
  for (const auto& child : children) list.push_back(child);
  return node(0, nullptr, nullptr, relation, list);
}
// Both ends are inclusive, and the two flags stay true even when the bound beside them is null.
Json range(Json start, Json end) {
  Json leaf = node(2, "unitprice", nullptr, 0, nullptr);
  leaf["startValue"] = start;
  leaf["endValue"] = end;
  leaf["startGte"] = true;
  leaf["endLte"] = true;
  return leaf;
}
// Present in each body expected here, even when nothing else is asked for. It limits results to
// modes 1, 2 and 5.
Json tradingModes() { return group({term("tradingtype", "1", 2), term("tradingtype", "2", 2), term("tradingtype", "5", 2)}); }

Json bodyOf(const SearchDataModel& model) { return RequestTemplate::requestWithSearchModel(model)->toDictionary().json(); }
// Drops the outer group, so tests that use it check the conditions but not the node around them.
Json leavesOf(const SearchDataModel& model) { return bodyOf(model)["lstQuery"]["queryList"]; }

class SearchRequestBodyTest : public vorn::test::AppTest {
 protected:
  // The result list's criteria: 15 a page, the first page.
  static SearchDataModel criteria() {
    SearchDataModel model;
    model.limit = 15;
    // 1 asks for the first page. Later pages are asked for by the number of rows already shown, as
    // with the 30 further down.
    model.setOffset(1);
    return model;
  }
};

TEST_F(SearchRequestBodyTest, KeywordOnlyAsksForTheKeywordInTradableModesWithFacets) {
  auto model = criteria();
  model.setKeyword("极品");
  // No game is chosen, so the body asks for 30 facets.
  const Json expected = {{"lstQuery", group({keyword("极品"), tradingModes()})},
                         {"isFilterOffline", true},
                         {"facetSize", 30},
                         {"limit", 15},
                         {"offset", 1},
                         {"sortDSType", 0},
                         {"sortTermList", Json::array()}};
  EXPECT_EQ(bodyOf(model), expected) << bodyOf(model).dump(1);
}

TEST_F(SearchRequestBodyTest, EveryCriterionGoesInItsPlace) {
  auto model = criteria();
  model.GameId = "106";
  model.GameName = "九霄云梦录";  // names are never sent
  model.GameAreaId = "10601";
  model.GameServerId = 1060101;  // a number is sent as its text
  model.GameCampId = "7";
  model.setKeyword("极品 战甲");
  model.lowPrice = "100";
  model.highPrice = "200";
  model.cate = "21";
  model.subCate = "2101";
  model.accountComplete = "yes";
  model.hasNoStockAssurIcon = "1";
  model.Flag = "!~";
  model.tradingType = 2;
  model.setBasicType(0);
  model.setOffset(30);
  // The order is fixed by the body, not by the order in which the criteria were set. The price
  // range goes between keyword and trading modes, the category after the modes. "yes" becomes
  // "10", and 100 yuan becomes 100 * 10000 = "1000000".
  const Json expected = group({term("gamerealid", "106"), term("gamearearealid", "10601"),
                               term("gameserverrealid", "1060101"), term("gameracerealid", "7"), keyword("极品 战甲"),
                               range("1000000", "2000000"), tradingModes(), group({term("gametyperealid", "21")}),
                               term("gamesubtyperealid", "2101"), term("accountcomplete", "10"),
                               term("hasnostockassuricon", "1"), term("flag", "!~")});
  const Json body = bodyOf(model);
  EXPECT_EQ(body["lstQuery"], expected) << body["lstQuery"].dump(1);
  // With a game chosen there is nothing left to pick from, so no facets are requested.
  EXPECT_EQ(body["facetSize"], 0);
  // 30 rows at 15 a page fill two pages, so the next one is page 3.
  EXPECT_EQ(body["offset"], 3);
  EXPECT_EQ(body["sortDSType"], 0);  // whatever the kind derived
}

TEST_F(SearchRequestBodyTest, PriceRangeInTheServersUnit) {
  struct Case {
    Value low, high;
    Json start, end;
  };
  // Bounds are sent as texts in ten-thousandths of a yuan: "12.5" gives "125000". An absent or
  // empty bound becomes null, while a text that is no amount becomes "0". The double nearest to
  // 1.005 lies just below it, so cutting off its product with 10000 could give 10049 instead of
  // 10050.
  const Case cases[] = {
      {"50", Value(), "500000", nullptr},
      {"50", "100", "500000", "1000000"},
      // A fraction of a yuan is kept, not dropped.
      {"12.5", "99.99", "125000", "999900"},
      // An upper bound alone still bounds the price.
      {Value(), "200", nullptr, "2000000"},
      {"", "200", nullptr, "2000000"},
      {"0", Value(), "0", nullptr},
      {"abc", Value(), "0", nullptr},
      // Read by its digits, never through a binary fraction: exact to the unit at any size.
      {"0.29", "19.99", "2900", "199900"},
      {"1.005", "987654321098.7653", "10050", "9876543210987653"},
      {Value(0.29), Value(19.99), "2900", "199900"},
      // Digits past the fourth decimal are dropped, as everywhere money is read.
      {"1.23456", "0.00005", "12345", "0"},
      // Beyond any amount is no amount.
      {"1e15", "12abc", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.low.description() + " - " + c.high.description());
    auto model = criteria();
    model.lowPrice = c.low;
    model.highPrice = c.high;
    EXPECT_EQ(leavesOf(model), Json::array({range(c.start, c.end), tradingModes()}));
  }
  // With both bounds empty the range node disappears altogether instead of being sent with two
  // nulls.
  auto model = criteria();
  model.lowPrice = "";
  model.highPrice = "";
  EXPECT_EQ(leavesOf(model), Json::array({tradingModes()}));
}

TEST_F(SearchRequestBodyTest, CategoriesOneRequiredOrSeveralAlternatives) {
  struct Case {
    const char* cate;
    Json leaves;
  };
  // Empty parts are dropped before the rest are counted: "21||" leaves one category with relation
  // 0, "21|22" two with relation 2. When none is left, the group itself is omitted.
  const Case cases[] = {
      {"21", Json::array({tradingModes(), group({term("gametyperealid", "21")})})},
      {"21|22", Json::array({tradingModes(), group({term("gametyperealid", "21", 2), term("gametyperealid", "22", 2)})})},
      {"21|22|23", Json::array({tradingModes(), group({term("gametyperealid", "21", 2), term("gametyperealid", "22", 2),
                                                       term("gametyperealid", "23", 2)})})},
      // Empty parts name no category.
      {"21||", Json::array({tradingModes(), group({term("gametyperealid", "21")})})},
      {"|", Json::array({tradingModes()})},
      {"", Json::array({tradingModes()})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cate);
    auto model = criteria();
    model.cate = c.cate;
    EXPECT_EQ(leavesOf(model), c.leaves);
  }
}

TEST_F(SearchRequestBodyTest, EmptyTextsAskForNothing) {
  auto model = criteria();
  model.GameId = "";
  model.GameAreaId = "";
  model.GameServerId = Value::null();
  model.GameCampId = "";
  model.setKeyword("");
  model.subCate = "";
  model.Flag = "";
  const Json body = bodyOf(model);
  EXPECT_EQ(body["lstQuery"]["queryList"], Json::array({tradingModes()}));
  // An empty GameId counts as no game, so the facets are still requested.
  EXPECT_EQ(body["facetSize"], 30);
}

TEST_F(SearchRequestBodyTest, SignsAreYesOrNoWhateverTheyHold) {
  // Being set is what counts, not the content: even "" and "0" send the condition, always with the
  // same fixed value. Leaving the field none is the way to omit it.
  for (const Value& flag : {Value(""), Value("0"), Value("yes"), Value(1)}) {
    SCOPED_TRACE(flag.description());
    auto model = criteria();
    model.accountComplete = flag;
    model.hasNoStockAssurIcon = flag;
    EXPECT_EQ(leavesOf(model),
              Json::array({tradingModes(), term("accountcomplete", "10"), term("hasnostockassuricon", "1")}));
  }
}

TEST_F(SearchRequestBodyTest, SortCodesGiveOneSortTerm) {
  struct Case {
    Value sort;
    Json terms;
  };
  auto sortTerm = [](const char* name, const char* value) {
    return Json::array({{{"id", 0}, {"name", name}, {"value", value}}});
  };
  // Mind the directions: 1 rises and 2 falls, but 4 falls and 5 rises. 0, an unknown code and none
  // give an empty list, and a code sent as text works like the number.
  const Case cases[] = {
      {1, sortTerm("unitprice", "asc")},        {2, sortTerm("unitprice", "desc")},
      {3, sortTerm("sellergrade", "desc")},     {4, sortTerm("oneunitprice", "desc")},
      {5, sortTerm("oneunitprice", "asc")},     {6, sortTerm("accountcomplete", "desc")},
      {0, Json::array()},                       {7, Json::array()},
      {Value(), Json::array()},                 {"4", sortTerm("oneunitprice", "desc")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sort.description());
    auto model = criteria();
    model.sort = c.sort;
    EXPECT_EQ(bodyOf(model)["sortTermList"], c.terms);
  }
}

}  // namespace

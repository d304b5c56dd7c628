/*
 * Compares the marketplace's offer search with a model of it written separately. Criteria are
 * turned by body into the nested query that is sent, and by wanted into a yes or no for each
 * seeded offer; the results must agree, order included. Both therefore have to change together
 * when a criterion gets a new meaning. Where Criteria can't express a request, such as a malformed
 * node, odd paging or an exact price, the tests alter the body by hand. The model reads the offers
 * once in SetUp, so it holds while the offers in the state stay as seeded.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "MethodFixture.h"
#include "sim/methods/SearchMethods.h"

namespace vorn::test {
namespace {

using nlohmann::json;

const char* const kSearch = "zamet.mobileservice.search.post";

// The criteria of a search as the app holds them (prices in whole yuan, as typed).
struct Criteria {
  // Unset and empty are different: an unset criterion writes no node, while an empty game id,
  // keyword or flag still writes one and is expected to find nothing.
  std::optional<std::string> gameId, areaId, serverId, campId, keyword, lowPrice, highPrice, cate, subCate,
      accountComplete, hasNoStockAssurIcon, flag;
  int sort = 0;
  // A page number counted from 1, not a number of rows to skip.
  int offset = 1;
  int limit = 15;
};

// The query nodes exactly as the app writes them: every key present, null where unset.
json plainNode(int relation = 0) {
  // Inner nodes have type 0 and a child list. Leaves have a null child list and use type 0 for an
  // exact term, 1 for the keyword and 2 for a range.
  return {{"type", 0},      {"field", nullptr},   {"value", nullptr},    {"startValue", nullptr}, {"endValue", nullptr},
          {"startGte", false}, {"endLte", false}, {"relation", relation}, {"queryList", json::array()}};
}
// Relation 0 is used for conditions that must hold together, 2 for alternatives of which one is
// enough.
json termLeaf(int type, const std::string& field, const std::string& value, int relation) {
  return {{"type", type},      {"field", field},  {"value", value},       {"startValue", nullptr}, {"endValue", nullptr},
          {"startGte", false}, {"endLte", false}, {"relation", relation}, {"queryList", nullptr}};
}
// A null end leaves the range open upwards. Both bounds belong to the range until startGte or
// endLte is cleared.
json rangeLeaf(const std::string& field, json start, json end) {
  return {{"type", 2},        {"field", field},  {"value", nullptr}, {"startValue", std::move(start)}, {"endValue", std::move(end)},
          {"startGte", true}, {"endLte", true}, {"relation", 0},    {"queryList", nullptr}};
}

// The order of the children matters to the tests: with a keyword alone queryList[0] is the keyword
// leaf, and with no criteria it is the group of trading modes.
json body(const Criteria& c) {
  json root = plainNode();
  json& q = root["queryList"];
  if (c.gameId) q.push_back(termLeaf(0, "gamerealid", *c.gameId, 0));
  if (c.areaId) q.push_back(termLeaf(0, "gamearearealid", *c.areaId, 0));
  if (c.serverId) q.push_back(termLeaf(0, "gameserverrealid", *c.serverId, 0));
  if (c.campId) q.push_back(termLeaf(0, "gameracerealid", *c.campId, 0));
  if (c.keyword) q.push_back(termLeaf(1, "keyword", *c.keyword, 0));
  // The upper price is written only together with a lower one, so highPrice alone changes nothing,
  // and wanted follows the same rule. Yuan become texts in 1/10000 yuan: "50" to "200" gives
  // "500000" to "2000000".
  if (c.lowPrice) {
    json end = c.highPrice ? json(std::to_string(std::atol(c.highPrice->c_str()) * 10000)) : json();
    q.push_back(rangeLeaf("unitprice", std::to_string(std::atol(c.lowPrice->c_str()) * 10000), end));
  }
  json modes = plainNode();
  // The alternatives get a group of their own, which keeps them apart from the conditions in the
  // root that must hold together.
  for (const char* mode : {"1", "2", "5"}) modes["queryList"].push_back(termLeaf(0, "tradingtype", mode, 2));
  q.push_back(modes);
  if (c.cate) {
    std::vector<std::string> parts;
    std::string rest = *c.cate;
    // For "7|9" the loop takes "7" and leaves "9", which is pushed after it. A text without a bar
    // skips the loop and becomes the single part.
    for (auto bar = rest.find('|'); bar != std::string::npos; bar = rest.find('|')) {
      parts.push_back(rest.substr(0, bar));
      rest = rest.substr(bar + 1);
    }
    parts.push_back(rest);
    json group = plainNode();
    // A single category is written with relation 0, two or more with 2.
    for (const auto& part : parts) group["queryList"].push_back(termLeaf(0, "gametyperealid", part, parts.size() > 1 ? 2 : 0));
    q.push_back(group);
  }
  if (c.subCate) q.push_back(termLeaf(0, "gamesubtyperealid", *c.subCate, 0));
  // The text held in the criterion is not sent: being set is what counts, and the leaf asks for
  // 10. The assurance below is written as 1 in the same way.
  if (c.accountComplete) q.push_back(termLeaf(0, "accountcomplete", "10", 0));
  if (c.hasNoStockAssurIcon) q.push_back(termLeaf(0, "hasnostockassuricon", "1", 0));
  if (c.flag) q.push_back(termLeaf(0, "flag", *c.flag, 0));

  const std::map<int, std::pair<const char*, const char*>> sorts = {
      {1, {"unitprice", "asc"}},    {2, {"unitprice", "desc"}},   {3, {"sellergrade", "desc"}},
      {4, {"oneunitprice", "desc"}}, {5, {"oneunitprice", "asc"}}, {6, {"accountcomplete", "desc"}}};
  json sortTerms = json::array();
  // A sort that is not in the table, such as 0 or 7, sends an empty list, which leaves the default
  // order.
  if (auto it = sorts.find(c.sort); it != sorts.end())
    sortTerms.push_back({{"id", 0}, {"name", it->second.first}, {"value", it->second.second}});
  // Size 0 turns the facet off once a game is chosen. The test is whether gameId is set, so an
  // empty game id turns it off too.
  return {{"lstQuery", root},       {"isFilterOffline", true}, {"facetSize", c.gameId ? 0 : 30},
          {"limit", c.limit},       {"offset", c.offset},      {"sortDSType", 0},
          {"sortTermList", sortTerms}};
}

// What a search for the criteria should find among the seeded offers, worked out here on
// its own: offers on sale, of trading mode 1, 2 or 5, meeting every criterion.
std::string lower(std::string s) {
  // Changes ASCII letters alone; the UTF-8 bytes of Chinese characters lie outside A to Z and stay
  // as they are.
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}
std::string field(const json& offer, const char* key) {
  // A missing key reads as an empty text and a number as its digits, so ids compare with the
  // criteria's texts whichever way the offer stores them: 106 equals "106".
  if (!offer.contains(key)) return "";
  return offer[key].is_string() ? offer[key].get<std::string>() : std::to_string(offer[key].get<long long>());
}
long long price(const json& offer) {
  // An offer without a positive UnitPrice counts at its UnitOrginalPrice, in the price bounds as
  // well as in the sorting.
  long long unit = offer.value("UnitPrice", 0LL);
  return unit > 0 ? unit : offer.value("UnitOrginalPrice", 0LL);
}
double oneUnitPrice(const json& offer) {
  // The price of one unit of game money: 500000 for an amount of 1000 gives 500. Without a
  // positive amount the whole price stands, which also avoids a division by zero.
  long long amount = offer.value("GameMoneyAmount", 0LL);
  return amount > 0 ? static_cast<double>(price(offer)) / amount : static_cast<double>(price(offer));
}
bool wanted(const json& offer, const Criteria& c) {
  if (offer["IsOffline"] != 0) return false;
  int mode = offer["TradingType"];
  if (mode != 1 && mode != 2 && mode != 5) return false;
  if (c.gameId && field(offer, "GameRealId") != *c.gameId) return false;
  if (c.areaId && field(offer, "GameAreaRealId") != *c.areaId) return false;
  if (c.serverId && field(offer, "GameServerRealId") != *c.serverId) return false;
  if (c.campId && field(offer, "GameRaceRealId") != *c.campId) return false;
  if (c.keyword) {
    // The newlines keep the fields apart, so a word can't match across the end of one name and the
    // start of the next.
    std::string text;
    for (const char* key : {"Title", "GameName", "GameAreaName", "GameServerName", "GameRaceName", "CateName", "SubCateName"})
      text += field(offer, key) + "\n";
    text = lower(text);
    std::string keyword = lower(*c.keyword);
    // U+3000 takes three bytes in UTF-8, hence the 3. Reading words from the stream would not take
    // it for a space, so it is replaced first.
    for (auto at = keyword.find("\u3000"); at != std::string::npos; at = keyword.find("\u3000"))
      keyword.replace(at, 3, " ");
    std::istringstream words(keyword);
    std::string word;
    // The count makes an empty or blank keyword find nothing; without it the loop would end with
    // no word checked and the offer would pass.
    int count = 0;
    while (words >> word) {
      ++count;
      if (text.find(word) == std::string::npos) return false;
    }
    if (count == 0) return false;
  }
  if (c.lowPrice && price(offer) < std::atol(c.lowPrice->c_str()) * 10000) return false;
  if (c.lowPrice && c.highPrice && price(offer) > std::atol(c.highPrice->c_str()) * 10000) return false;
  // Bars on both sides make this a comparison of whole ids: "|12|" is not in "|112|120|", although
  // "12" is in "112|120".
  if (c.cate && ("|" + *c.cate + "|").find("|" + field(offer, "GameTypeRealId") + "|") == std::string::npos) return false;
  if (c.subCate && field(offer, "GameSubTypeRealId") != *c.subCate) return false;
  if (c.accountComplete && offer["AccountComplete"] != 10) return false;
  if (c.hasNoStockAssurIcon && offer["HasNoStockAssurIcon"] != 1) return false;
  if (c.flag) {
    // Needed because the loop below would accept the offer when there is no letter to look for.
    if (c.flag->empty()) return false;
    for (char letter : *c.flag)
      if (field(offer, "Flag").find(letter) == std::string::npos) return false;
  }
  return true;
}

// Newest first, then by offer number: the order of a search without sort terms.
bool newestFirst(const json& a, const json& b) {
  if (a["PublishTime"] != b["PublishTime"]) return a["PublishTime"] > b["PublishTime"];
  return a["OfferNo"] < b["OfferNo"];
}

std::vector<std::string> offerNos(const json& list) {
  std::vector<std::string> out;
  for (const auto& offer : list) out.push_back(offer["OfferNo"]);
  return out;
}

class SearchTest : public MethodTest {
 protected:
  void SetUp() override {
    MethodTest::SetUp();
    offers = seeded("offers");
  }

  json search(const json& request) { return call(kSearch, request); }

  // Every offer the criteria find, page after page of 100.
  std::vector<std::string> everything(Criteria c, long long* total = nullptr) {
    std::vector<std::string> all;
    // The marketplace cuts larger limits to 100, as the paging test shows. The criteria are a
    // copy, so the caller's own limit and offset stay.
    c.limit = 100;
    for (c.offset = 1;; ++c.offset) {
      auto reply = search(body(c));
      EXPECT_EQ(reply["Status"], 0) << reply;
      if (total) *total = reply["BizResult"].value("total", -1LL);
      auto page = offerNos(reply["BizResult"]["list"]);
      // The first empty page ends the walk: 230 offers come as 100, 100 and 30, and page 4 stops
      // it. The bound ends it after 20 collected pages if no empty page comes. The total is
      // written in each round, so the caller gets the one from the last page asked for.
      if (page.empty() || c.offset > 20) break;
      all.insert(all.end(), page.begin(), page.end());
    }
    return all;
  }

  std::vector<json> expected(const Criteria& c) {
    std::vector<json> out;
    for (const auto& offer : offers)
      if (wanted(offer, c)) out.push_back(offer);
    std::stable_sort(out.begin(), out.end(), newestFirst);
    return out;
  }

  static std::vector<std::string> numbers(const std::vector<json>& list) {
    std::vector<std::string> out;
    for (const auto& offer : list) out.push_back(offer["OfferNo"]);
    return out;
  }

  // The id of a game's category of this name.
  std::string categoryId(const std::string& gameId, const std::string& name, int nth = 0) {
    for (const auto& game : seeded("games")) {
      if (std::to_string(game["GameId"].get<int>()) != gameId) continue;
      // The name is compared first, so nth drops on a match alone: with nth 1 the first match
      // lowers it to 0 and the second is returned.
      for (const auto& category : game["Categories"])
        if (category["Name"] == name && nth-- == 0) return std::to_string(category["Id"].get<int>());
    }
    // The failure is recorded without stopping the test, which goes on with an empty id.
    ADD_FAILURE() << "no category " << name << " in " << gameId;
    return "";
  }

  json offers;
};

TEST_F(SearchTest, KeywordSearchAnswersAPageOfOffersAndTheGameFacet) {
  Criteria c;
  c.keyword = "极品";
  auto reply = search(body(c));
  ASSERT_EQ(reply["Status"], 0) << reply;
  const json& result = reply["BizResult"];
  auto all = expected(c);
  ASSERT_GT(all.size(), 30u);  // enough for three pages of 15
  EXPECT_EQ(result["total"], all.size());
  auto allNos = numbers(all);
  // 15 is the limit Criteria starts with, and the ASSERT above makes sure that begin() + 15 stays
  // inside the list.
  EXPECT_EQ(offerNos(result["list"]), std::vector<std::string>(allNos.begin(), allNos.begin() + 15));

  const json& facet = result["facet"];
  ASSERT_TRUE(facet.is_object());
  EXPECT_EQ(facet["total"], all.size());
  EXPECT_EQ(facet["missing"], 0);
  EXPECT_EQ(facet["other"], 0);
  std::map<std::string, long long> counts;
  // A facet term is the game's id and name joined by a bar, so the model counts under the same
  // text.
  for (const auto& offer : all) counts[field(offer, "GameRealId") + "|" + field(offer, "GameName")]++;
  ASSERT_EQ(facet["terms"].size(), counts.size());
  // Larger than the counts expected here, so that the first term passes the check for falling
  // counts.
  long long previous = 1 << 30;
  for (const auto& term : facet["terms"]) {
    EXPECT_EQ(term.size(), 2u);
    // A term the model does not know gets a new entry of 0 from the map and so fails the
    // comparison.
    EXPECT_EQ(term["count"], counts[term["term"]]) << term;
    EXPECT_LE(term["count"].get<long long>(), previous);  // most offers first
    previous = term["count"];
  }
}

TEST_F(SearchTest, EachCriterionNarrowsTheOffersAsTheBodySaysIt) {
  struct Case {
    const char* name;
    Criteria criteria;
    bool someFound = true;
  };
  std::vector<Case> cases;
  auto add = [&](const char* name, std::function<void(Criteria&)> set, bool someFound = true) {
    // The criteria are filled in here, at once, so a lambda that calls categoryId looks its id up
    // while the list is built and not when the case is searched.
    Case c{name, {}, someFound};
    set(c.criteria);
    cases.push_back(c);
  };
  add("game", [](Criteria& c) { c.gameId = "106"; });
  add("game and area", [](Criteria& c) { c.gameId = "106", c.areaId = "10601"; });
  add("game, area and server", [](Criteria& c) { c.gameId = "106", c.areaId = "10602", c.serverId = "1060201"; });
  add("game and camp", [](Criteria& c) { c.gameId = "107", c.campId = "1071"; });
  add("keyword in titles", [](Criteria& c) { c.keyword = "秒发"; });
  add("keyword of a game name", [](Criteria& c) { c.keyword = "龙鳞纪元"; });
  add("two words, both needed", [](Criteria& c) { c.keyword = "九霄 极品"; });
  add("ideographic space between words", [](Criteria& c) { c.keyword = "九霄\u3000帐号"; });
  add("Latin letters in any case", [](Criteria& c) { c.keyword = "dnr"; });
  add("keyword and game", [](Criteria& c) { c.keyword = "游戏币", c.gameId = "105"; });
  add("from 100 yuan up", [](Criteria& c) { c.lowPrice = "100"; });
  add("from 50 to 200 yuan", [](Criteria& c) { c.lowPrice = "50", c.highPrice = "200"; });
  add("price range in one game", [](Criteria& c) { c.gameId = "115", c.lowPrice = "1", c.highPrice = "50"; });
  add("one category", [&](Criteria& c) { c.gameId = "106", c.cate = categoryId("106", "装备"); });
  add("two categories, either", [&](Criteria& c) {
    c.gameId = "106", c.cate = categoryId("106", "游戏币") + "|" + categoryId("106", "帐号");
  });
  add("sub-category", [&](Criteria& c) {
    c.gameId = "106", c.cate = categoryId("106", "装备");
    // Game, category and sub-category are picked by position, so the seeds' order must keep giving
    // a sub-category that fits the category chosen above.
    c.subCate = std::to_string(seeded("games")[5]["Categories"][0]["SubCategories"][0]["Id"].get<int>());
  });
  add("complete accounts", [](Criteria& c) { c.accountComplete = ""; });
  add("no-stock assurance", [](Criteria& c) { c.hasNoStockAssurIcon = "1"; });
  add("one sign", [](Criteria& c) { c.flag = "!"; });
  add("two signs, both needed", [](Criteria& c) { c.flag = "!~"; });
  add("all signs and a game", [](Criteria& c) { c.flag = "!v~", c.gameId = "106"; });
  add("a game without offers", [](Criteria& c) { c.gameId = "120"; }, false);
  add("an empty game id", [](Criteria& c) { c.gameId = ""; }, false);
  add("an empty keyword", [](Criteria& c) { c.keyword = ""; }, false);
  add("a keyword of spaces", [](Criteria& c) { c.keyword = "  "; }, false);
  add("an empty flag", [](Criteria& c) { c.flag = ""; }, false);
  add("an unknown word", [](Criteria& c) { c.keyword = "不存在的宝贝"; }, false);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto want = numbers(expected(c.criteria));
    // Two empty lists would agree and prove nothing, so each case states whether the seeds must
    // hold a match.
    EXPECT_EQ(!want.empty(), c.someFound) << want.size();
    long long total = -1;
    EXPECT_EQ(everything(c.criteria, &total), want);
    EXPECT_EQ(total, static_cast<long long>(want.size()));
  }
}

TEST_F(SearchTest, APriceBoundIsInTenThousandthsOfAYuanAndInclusive) {
  // An offer's own price as both bounds finds it.
  const json* some = nullptr;
  // There is no break, so the last fitting offer is used. The pointer leads into the member
  // offers, which must not be changed while it is in use.
  for (const auto& offer : offers)
    if (offer["IsOffline"] == 0 && offer["TradingType"] == 5 && offer["UnitPrice"].get<long long>() > 0) some = &offer;
  ASSERT_NE(some, nullptr);
  std::string exact = std::to_string((*some)["UnitPrice"].get<long long>());
  Criteria c;
  c.gameId = field(*some, "GameRealId");
  json request = body(c);
  // Added by hand because body turns whole yuan into units: it could not write 28.50 yuan, which
  // is 285000.
  request["lstQuery"]["queryList"].push_back(rangeLeaf("unitprice", exact, exact));
  auto list = search(request)["BizResult"]["list"];
  auto found = offerNos(list);
  EXPECT_NE(std::find(found.begin(), found.end(), (*some)["OfferNo"]), found.end());
  for (const auto& offer : list) EXPECT_EQ(price(offer), (*some)["UnitPrice"]);

  // Exclusive bounds leave it out.
  request["lstQuery"]["queryList"].back()["startGte"] = false;
  // Start and end are equal, so clearing startGte alone is enough to leave the range empty.
  found = offerNos(search(request)["BizResult"]["list"]);
  EXPECT_EQ(std::find(found.begin(), found.end(), (*some)["OfferNo"]), found.end());
}

TEST_F(SearchTest, SortTermsOrderTheOffersAndTiesStayNewestFirst) {
  struct Case {
    int sort;
    std::function<double(const json&)> key;
    bool descending;
  };
  // Makes a key that reads a numeric field and gives 0 where the field is missing.
  auto number = [](const char* key) { return [key](const json& o) { return o.value(key, 0.0); }; };
  auto effective = [](const json& o) { return static_cast<double>(price(o)); };
  // A null key stands for a search that sends no sort term and keeps the newest-first order; 7 is
  // a number that the table in body does not have.
  const Case cases[] = {{0, nullptr, false},
                        {1, effective, false},
                        {2, effective, true},
                        {3, number("SellerGrade"), true},
                        {4, oneUnitPrice, true},
                        {5, oneUnitPrice, false},
                        {6, number("AccountComplete"), true},
                        {7, nullptr, false}};
  for (const char* game : {"106", "105"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(game) + " sort " + std::to_string(c.sort));
      Criteria criteria;
      criteria.gameId = game;
      criteria.sort = c.sort;
      auto want = expected(criteria);
      // The list is already newest first and the sort is stable, so offers with equal keys keep
      // that order in both directions. Reversing an ascending sort instead would turn the ties
      // round.
      if (c.key)
        std::stable_sort(want.begin(), want.end(), [&](const json& a, const json& b) {
          return c.descending ? c.key(a) > c.key(b) : c.key(a) < c.key(b);
        });
      EXPECT_EQ(everything(criteria), numbers(want));
    }
  }
}

TEST_F(SearchTest, PagesFollowOneAnotherAndEndEmpty) {
  Criteria c;
  c.keyword = "极品";
  auto all = numbers(expected(c));
  ASSERT_GT(all.size(), 30u);
  // With 31 to 45 offers page 3 is the last one with rows, and page 4 is the empty one that the
  // loop expects.
  ASSERT_LE(all.size(), 45u);
  std::vector<std::string> seen;
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    c.offset = page;
    auto reply = search(body(c));
    const json& result = reply["BizResult"];
    EXPECT_EQ(result["offset"], page);
    EXPECT_EQ(result["limit"], 15);
    EXPECT_EQ(result["total"], all.size());
    auto rows = offerNos(result["list"]);
    // Clamping turns the empty page into an empty range: with 37 offers page 3 covers 30 to 37 and
    // page 4 covers 37 to 37.
    std::size_t from = std::min<std::size_t>((page - 1) * 15, all.size());
    std::size_t to = std::min<std::size_t>(page * 15, all.size());
    EXPECT_EQ(rows, std::vector<std::string>(all.begin() + from, all.begin() + to));
    seen.insert(seen.end(), rows.begin(), rows.end());
  }
  EXPECT_EQ(seen, all);  // no offer twice, none missing, the last page empty

  struct Paging {
    json offset, limit;
    long long page, rows;
  };
  // Offsets of 0, -3 and null become page 1, limits of 0 and null become 15, digits in a text are
  // read as a number, and 500 is cut to 100. Page 3 of 17 rows begins after 34 offers, so the
  // total less 34 remain.
  const Paging cases[] = {{0, 15, 1, 15},       {-3, 15, 1, 15},     {nullptr, nullptr, 1, 15}, {1, 0, 1, 15},
                          {"2", "10", 2, 10},   {1, 500, 1, 100},    {3, 17, 3, (long long)all.size() - 34}};
  for (const auto& p : cases) {
    SCOPED_TRACE(p.offset.dump() + " " + p.limit.dump());
    json request = body(c);
    request["offset"] = p.offset;
    request["limit"] = p.limit;
    const json result = search(request)["BizResult"];
    EXPECT_EQ(result["offset"], p.page);
    // The smaller value counts, as a page with room for 100 rows can't hold more than the offers
    // found.
    EXPECT_EQ(result["list"].size(), static_cast<std::size_t>(std::min<long long>(p.rows, all.size())));
  }
}

TEST_F(SearchTest, FacetSizeLimitsTheTermsAndZeroLeavesTheFacetOut) {
  Criteria c;
  c.keyword = "帐号";
  json request = body(c);
  request["facetSize"] = 3;
  auto facet = search(request)["BizResult"]["facet"];
  ASSERT_EQ(facet["terms"].size(), 3u);
  long long shown = 0;
  // The offers of games left out of the three terms are counted in other, so the shown counts and
  // other add up to the total.
  for (const auto& term : facet["terms"]) shown += term["count"].get<long long>();
  auto all = expected(c);
  EXPECT_EQ(facet["total"], all.size());
  EXPECT_EQ(facet["other"], static_cast<long long>(all.size()) - shown);
  EXPECT_GT(facet["other"].get<long long>(), 0);

  // A game chosen: the app asks for no facet.
  c.gameId = "106";
  // The facet key must be missing from the answer altogether, not present with an empty list.
  auto result = search(body(c))["BizResult"];
  EXPECT_FALSE(result.contains("facet"));
  EXPECT_FALSE(result["list"].empty());
}

TEST_F(SearchTest, OnlyTheTradingModesAskedForAndOnlyOffersOnSale) {
  auto modes = [](const json& list) {
    std::set<int> out;
    for (const auto& offer : list) out.insert(offer["TradingType"].get<int>());
    return out;
  };
  Criteria c;
  c.limit = 100;
  std::set<int> found;
  // The loop leaves c.offset at 7, which is why the requests built from c further down set their
  // own offset back to 1.
  for (c.offset = 1; c.offset <= 6; ++c.offset) {
    auto page = modes(search(body(c))["BizResult"]["list"]);
    found.insert(page.begin(), page.end());
  }
  EXPECT_EQ(found, (std::set<int>{1, 2, 5}));

  // Without the trading-mode group every mode comes back; offers taken off sale only when asked.
  json open = body(c);
  // The trading-mode group is the one child that body wrote for these criteria, so an empty list
  // asks for every mode.
  open["lstQuery"]["queryList"] = json::array();
  open["offset"] = 1;
  long long onSale = search(open)["BizResult"]["total"];
  open["isFilterOffline"] = false;
  long long everyOffer = search(open)["BizResult"]["total"];
  EXPECT_EQ(everyOffer, static_cast<long long>(offers.size()));
  long long offline = std::count_if(offers.begin(), offers.end(), [](const json& o) { return o["IsOffline"] == 1; });
  EXPECT_GT(offline, 0);
  EXPECT_EQ(onSale, everyOffer - offline);

  // Just one mode: the group of one alternative.
  json accounts = body(c);
  accounts["offset"] = 1;
  // With no other criterion the mode group is queryList[0]. Its three alternatives are replaced by
  // one, which keeps relation 2.
  accounts["lstQuery"]["queryList"][0]["queryList"] = json::array({termLeaf(0, "tradingtype", "5", 2)});
  EXPECT_EQ(modes(search(accounts)["BizResult"]["list"]), std::set<int>{5});

  // The fault hook lets offers of the modes the app cannot trade through.
  marketplace->withState([](sim::MarketplaceState& state) { sim::search::setTradingModeFilterIgnored(state, true); });
  // This keyword matches no offer of modes 1, 2 and 5, so whatever it finds is there because the
  // filter is ignored.
  Criteria levelling;
  levelling.keyword = "代练";
  auto list = search(body(levelling))["BizResult"]["list"];
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(modes(list), std::set<int>{3});
  // The setting stays in the state until it is changed. Switching it off and searching again shows
  // that the offers came from it alone.
  marketplace->withState([](sim::MarketplaceState& state) { sim::search::setTradingModeFilterIgnored(state, false); });
  EXPECT_TRUE(search(body(levelling))["BizResult"]["list"].empty());
}

TEST_F(SearchTest, OffersCarryTheKeysTheAppReads) {
  Criteria c;
  c.gameId = "107";  // a game with camps
  c.limit = 100;
  auto list = search(body(c))["BizResult"]["list"];
  ASSERT_FALSE(list.empty());
  // The money fields are checked just on offers that have them; gold makes sure that at least one
  // did.
  bool gold = false;
  for (const auto& offer : list) {
    SCOPED_TRACE(offer.dump());
    // The area, server, camp and category ids are texts, whereas GameRealId in the list below is
    // an integer, and the two loops hold both to their types.
    for (const char* key : {"Title", "UnitName", "GameName", "GameAreaName", "GameServerName", "GameRaceName", "OfferNo",
                            "GameAreaRealId", "GameServerRealId", "GameRaceRealId", "GameTypeRealId", "SellerId"})
      EXPECT_TRUE(offer[key].is_string()) << key;
    for (const char* key : {"GameRealId", "HasImageIcon", "UnitPrice", "UnitOrginalPrice", "TradingType", "Quantity",
                            "SellerGrade", "AccountComplete"})
      EXPECT_TRUE(offer[key].is_number_integer()) << key;
    if (offer.contains("GameMoneyAmount")) {
      gold = true;
      EXPECT_TRUE(offer["ItemPrice"].is_number_integer());
    }
  }
  EXPECT_TRUE(gold);
}

TEST_F(SearchTest, MalformedBodiesAreRefusedAndTheSearchGoesOn) {
  Criteria c;
  c.keyword = "极品";
  const json good = body(c);
  struct Case {
    const char* name;
    std::function<void(json&)> spoil;
  };
  // Written short: the marketplace takes form bodies of up to 8 KB.
  json deep = {{"queryList", json::array()}};
  // Wraps the node 40 times, which gives a query 41 levels deep.
  for (int i = 0; i < 40; ++i) deep = {{"queryList", json::array({deep})}};
  // The keyword is the one criterion set, so queryList[0] is the keyword leaf in these cases. Each
  // case spoils one thing in a request that is otherwise good.
  const Case cases[] = {
      {"query a text", [](json& b) { b["lstQuery"] = "keyword"; }},
      {"child list a number", [](json& b) { b["lstQuery"]["queryList"] = 3; }},
      {"unknown node type", [](json& b) { b["lstQuery"]["queryList"][0]["type"] = 7; }},
      {"unknown relation", [](json& b) { b["lstQuery"]["queryList"][0]["relation"] = 9; }},
      {"leaf without field", [](json& b) { b["lstQuery"]["queryList"][0]["field"] = nullptr; }},
      {"term without value", [](json& b) { b["lstQuery"]["queryList"][0]["value"] = json::array(); }},
      {"range bound not a number",
       [](json& b) { b["lstQuery"]["queryList"].push_back(rangeLeaf("unitprice", "cheap", nullptr)); }},
      {"page not a number", [](json& b) { b["offset"] = "first"; }},
      {"sort terms an object", [](json& b) { b["sortTermList"] = json::object(); }},
      {"nested too deep", [&](json& b) { b["lstQuery"] = deep; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, or the damage of one would carry over to the next.
    json request = good;
    c.spoil(request);
    auto reply = search(request);
    // The refusal has an error status and a null BizResult, so it can't be mistaken for a search
    // that found nothing.
    EXPECT_EQ(reply["Status"], sim::status::kBadField);
    EXPECT_TRUE(reply["BizResult"].is_null());
  }
  // Valid JSON that is not an object is refused in the same way.
  EXPECT_EQ(callText(kSearch, "[1,2]")["Status"], sim::status::kBadField);
  EXPECT_EQ(search(good)["Status"], 0);
  // No query at all finds every offer on sale.
  EXPECT_GT(search(json::object())["BizResult"]["total"].get<long long>(), 300);
}

}  // namespace
}  // namespace vorn::test

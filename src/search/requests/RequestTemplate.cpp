/*
 * Turns the search criteria into the request body and writes that body as JSON. Criteria that are
 * set become nodes under one root, either as single leaves or as groups. The tree, paging, facet
 * size and sort term are then gathered in one RequestTemplate, whose toJson calls the toJson of
 * the tree and of the sort terms. The criteria are only read.
 */
#include "search/requests/RequestTemplate.h"

#include <string>

#include "foundation/Money.h"
#include "platform/core/Json.h"
#include "search/records/SearchDataModel.h"

namespace vorn {

namespace {

// Trading modes the app can trade: consignment, guarantee and account.
const char* const kTradingModes[] = {"1", "2", "5"};

// A price in yuan as the server's decimal integer text of 1/10000 yuan ("12.5" -> "125000"), read
// by its digits as Money reads it; what is no amount is "0".
std::string priceInServerUnit(const platform::Value& yuan) {
  const auto price = Money::fromValue(yuan);
  return std::to_string(price ? price->units() : 0);
}

// Cuts at each separator and skips empty pieces: "3||7|" gives "3" and "7". The loop also runs
// with start equal to the size, where the last piece is empty, and ends once start passes it.
std::vector<std::string> nonEmptyParts(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::shared_ptr<RequestTemplate> RequestTemplate::requestWithSearchModel(const SearchDataModel& model) {
  const auto chosen = [](const platform::Value& value) { return SearchDataModel::isChosen(value); };
  auto root = std::make_shared<QueryTemplate>();
  // Refers to the list inside root, which the lambda below also uses, so root's queryList must not
  // be reset or replaced while nodes are still being added.
  auto& leaves = *root->queryList;
  const auto term = [&leaves](const char* field, std::string value) {
    leaves.push_back(QueryTemplate::queryWithType(QueryTemplate::kTypeTerm, field, std::move(value),
                                                  QueryTemplate::kRelationMust));
  };

  if (chosen(model.GameId)) term("gamerealid", model.GameId.stringValue());
  if (chosen(model.GameAreaId)) term("gamearearealid", model.GameAreaId.stringValue());
  if (chosen(model.GameServerId)) term("gameserverrealid", model.GameServerId.stringValue());
  if (chosen(model.GameCampId)) term("gameracerealid", model.GameCampId.stringValue());
  if (chosen(model.keyword)) {
    leaves.push_back(QueryTemplate::queryWithType(QueryTemplate::kTypeKeyword, "keyword", model.keyword.stringValue(),
                                                  QueryTemplate::kRelationMust));
  }
  // Either bound alone still limits the price; the other stays open.
  if (chosen(model.lowPrice) || chosen(model.highPrice)) {
    // A bound left without a value is written as null. With a low price of 10 and no high price
    // the range starts at "100000" and has no end.
    std::optional<std::string> start, end;
    if (chosen(model.lowPrice)) start = priceInServerUnit(model.lowPrice);
    if (chosen(model.highPrice)) end = priceInServerUnit(model.highPrice);
    leaves.push_back(QueryTemplate::rangeQueryWithField("unitprice", start, end, QueryTemplate::kRelationMust, true, true));
  }

  // Added whatever the criteria say, so a search without criteria still has this one child under
  // the root. The group node itself is required, its members are alternatives.
  auto tradingModes = std::make_shared<QueryTemplate>();
  for (const char* mode : kTradingModes) {
    tradingModes->queryList->push_back(QueryTemplate::queryWithType(QueryTemplate::kTypeTerm, "tradingtype", mode,
                                                                    QueryTemplate::kRelationShould));
  }
  leaves.push_back(tradingModes);

  if (chosen(model.cate)) {
    const auto ids = nonEmptyParts(model.cate.stringValue(), '|');
    // A single id is a required leaf and several are alternatives, but both go into a group node:
    // "7" gives a group with one leaf, "7|9" one with two.
    const long long relation = ids.size() > 1 ? QueryTemplate::kRelationShould : QueryTemplate::kRelationMust;
    auto categories = std::make_shared<QueryTemplate>();
    for (const auto& id : ids) {
      categories->queryList->push_back(
          QueryTemplate::queryWithType(QueryTemplate::kTypeTerm, "gametyperealid", id, relation));
    }
    // A text such as "|" has no ids; the empty group is then left out.
    if (!categories->queryList->empty()) leaves.push_back(categories);
  }
  if (chosen(model.subCate)) term("gamesubtyperealid", model.subCate.stringValue());
  // The two signs are yes/no: any value, an empty text included, asks for them.
  if (!model.accountComplete.isNilOrNull()) term("accountcomplete", "10");
  if (!model.hasNoStockAssurIcon.isNilOrNull()) term("hasnostockassuricon", "1");
  if (chosen(model.Flag)) term("flag", model.Flag.stringValue());

  auto request = std::make_shared<RequestTemplate>();
  if (!model.sort.isNilOrNull()) {
    // An unknown code gives a null sort, which is not added, so sortTermList stays empty as it
    // does without a code.
    if (auto sort = SearchSortTemplate::sortWithCode(model.sort.intValue())) request->sortTermList.push_back(sort);
  }
  request->lstQuery = root;
  request->isFilterOffline = true;
  request->facetSize = model.facetSize();
  request->limit = model.limit;
  request->offset = model.offset;
  request->sortDSType = 0;
  return request;
}

void RequestTemplate::toJson(nlohmann::json& out) const {
  out = platform::Json::object();
  platform::Json query;
  // Without a tree the query stays a null value, and the key is still written.
  if (lstQuery) lstQuery->toJson(query);
  out["lstQuery"] = std::move(query);
  out["isFilterOffline"] = isFilterOffline;
  out["facetSize"] = facetSize;
  out["limit"] = limit;
  out["offset"] = offset;
  out["sortDSType"] = sortDSType;
  platform::Json sorts = platform::Json::array();
  for (const auto& sort : sortTermList) {
    platform::Json term;
    if (sort) sort->toJson(term);
    sorts.push_back(std::move(term));
  }
  out["sortTermList"] = std::move(sorts);
}

platform::Value RequestTemplate::toDictionary() const {
  platform::Json out;
  toJson(out);
  return platform::Value(std::move(out));
}

}  // namespace vorn

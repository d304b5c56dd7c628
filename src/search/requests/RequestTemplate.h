#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Value.h"
#include "search/requests/QueryTemplate.h"
#include "search/requests/SearchSortTemplate.h"

namespace vorn {

class SearchDataModel;

// The body of the offer search: the query tree, paging, the facet size and the sort terms.
// Written out as a JSON object with every key present. Main thread only.
class RequestTemplate {
 public:
  std::shared_ptr<QueryTemplate> lstQuery;
  bool isFilterOffline = true;
  long long facetSize = 0;
  long long limit = 0;
  // The 1-based page.
  long long offset = 0;
  long long sortDSType = 0;
  std::vector<std::shared_ptr<SearchSortTemplate>> sortTermList;

  // The body that asks for the criteria. Under the root, in this order: game, area, server and
  // camp terms, the keyword, the unit-price range (yuan turned into the server's 1/10000 yuan),
  // the trading modes 1, 2 and 5 as a group of alternatives, the categories (one term, or a
  // group of alternatives for several ids joined by "|"), the sub-category, the complete-account
  // and no-stock-assurance signs and the flag letters. A text criterion that is none or empty
  // asks for nothing. The sort code gives at most one sort term.
  static std::shared_ptr<RequestTemplate> requestWithSearchModel(const SearchDataModel& model);

  void toJson(nlohmann::json& out) const;
  platform::Value toDictionary() const;
};

}  // namespace vorn

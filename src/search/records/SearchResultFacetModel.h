#pragma once

#include <memory>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"
#include "search/records/SearchResultTermModel.h"

namespace vorn {

// The facet of a search reply: the games that have matching offers, with their counts. Filled
// by key from the reply's facet object; the search request replaces `terms` with the term
// records. Main thread only.
class SearchResultFacetModel : public BaseDataModel {
 public:
  platform::Value total;
  platform::Value missing;
  platform::Value other;
  std::vector<std::shared_ptr<SearchResultTermModel>> terms;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

/*
 * Binds the facet's three plain values to their reply keys for filling by key; terms has no entry
 * here, so the term records must be put in separately.
 */
#include "search/records/SearchResultFacetModel.h"

namespace vorn {

const platform::PropertyTable& SearchResultFacetModel::staticPropertyTable() {
  static const platform::PropertyTable table = RecordProperties<SearchResultFacetModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("total", &SearchResultFacetModel::total)
                                                   .add("missing", &SearchResultFacetModel::missing)
                                                   .add("other", &SearchResultFacetModel::other);
  return table;
}

}  // namespace vorn

/*
 * Binds one term of the search facet, a game with its count of matching offers, to its keys for
 * filling by key.
 */
#include "search/records/SearchResultTermModel.h"

namespace vorn {

const platform::PropertyTable& SearchResultTermModel::staticPropertyTable() {
  // Keys match by exact case: "term" and "count" start small, "Id" and "Name" with a capital. The
  // members hold what they are given, with no setter in between, so BasicType here derives
  // nothing, unlike the one in SearchDataModel.
  static const platform::PropertyTable table = RecordProperties<SearchResultTermModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("term", &SearchResultTermModel::term)
                                                   .add("count", &SearchResultTermModel::count)
                                                   .add("Id", &SearchResultTermModel::Id)
                                                   .add("Name", &SearchResultTermModel::Name)
                                                   .add("BasicTypeSum", &SearchResultTermModel::BasicTypeSum)
                                                   .add("BasicType", &SearchResultTermModel::BasicType)
                                                   .add("section", &SearchResultTermModel::section);
  return table;
}

}  // namespace vorn

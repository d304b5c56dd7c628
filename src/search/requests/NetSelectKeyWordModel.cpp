/*
 * Asks the server for keyword suggestions and reduces its reply to a plain list of texts that the
 * search screen can show.
 */
#include "search/requests/NetSelectKeyWordModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetSelectKeyWordModel::configMutablePamas() {
  method = "zamet.mobileservice.search.get";
  vers = "1.0";
}

platform::Value NetSelectKeyWordModel::getParaInfoWithKeyword(const std::string& keyword) {
  return platform::Json{{"Keyword", keyword}, {"Count", kCount}};
}

// The base class step runs first because Items is read right after it. A reply without entries
// returns early and leaves dataArray as it was, while one whose entries are all unusable leaves it
// empty.
void NetSelectKeyWordModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  if (!Items.isArray() || Items.count() == 0) return;
  dataArray.clear();
  for (std::size_t i = 0; i < Items.count(); ++i) {
    // Entries that are no object, or whose name is no text, suggest nothing.
    const auto name = Items[i]["dictname"].string();
    if (name && !name->empty()) dataArray.push_back(*name);
  }
}

const platform::PropertyTable& NetSelectKeyWordModel::propertyTable() const {
  // Built on the first call and then shared by all instances.
  static const platform::PropertyTable table = platform::PropertyTable::of<NetSelectKeyWordModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("Items", &NetSelectKeyWordModel::Items)
                                                   .add("count", &NetSelectKeyWordModel::count);
  return table;
}

}  // namespace vorn

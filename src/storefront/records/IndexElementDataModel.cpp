/*
 * Describes one home-page element and can also derive one from an app link. Server dictionaries
 * come in by key through the property table. A link is taken apart instead: its query is split
 * into pairs, the pairs become a dictionary, five of its keys are copied into fields, and the host
 * then picks the action. The fields must be filled before the host is looked at, because two of
 * the hosts decide by them.
 */
#include "storefront/records/IndexElementDataModel.h"

#include <nlohmann/json.hpp>

#include "platform/core/URL.h"

namespace vorn {

namespace {

// Empty parts are kept: "a&&b" gives "a", "" and "b", and an empty text gives one empty part. The
// result therefore has at least one element, which lets callers use front() and back() without a
// check.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

const platform::PropertyTable& IndexElementDataModel::staticPropertyTable() {
  static const platform::PropertyTable table = RecordProperties<IndexElementDataModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("jumpType", &IndexElementDataModel::jumpType)
                                                   .add("transitionModel", &IndexElementDataModel::transitionModel)
                                                   .add("GameName", &IndexElementDataModel::GameName)
                                                   .add("GameId", &IndexElementDataModel::GameId)
                                                   .add("AreaId", &IndexElementDataModel::AreaId)
                                                   .add("ServerId", &IndexElementDataModel::ServerId)
                                                   .add("CampId", &IndexElementDataModel::CampId)
                                                   .add("CateId", &IndexElementDataModel::CateId)
                                                   .add("CommodityId", &IndexElementDataModel::CommodityId)
                                                   .add("ServiceType", &IndexElementDataModel::ServiceType)
                                                   .add("LinkUrl", &IndexElementDataModel::LinkUrl)
                                                   .add("PicUrl", &IndexElementDataModel::PicUrl)
                                                   .add("Action", &IndexElementDataModel::Action)
                                                   .add("PicH", &IndexElementDataModel::PicH)
                                                   .add("PicW", &IndexElementDataModel::PicW)
                                                   .add("BasicType", &IndexElementDataModel::BasicType)
                                                   .add("OrderId", &IndexElementDataModel::OrderId)
                                                   .add("Code", &IndexElementDataModel::Code)
                                                   .add("CardType", &IndexElementDataModel::CardType)
                                                   .add("isNewQuestion", &IndexElementDataModel::isNewQuestion);
  return table;
}

// With host "CardOrder" and query "id=7&Type=2", CommodityId becomes "7", CardType becomes "2" and
// Action becomes 148. A text that does not parse as a URL returns before any field is touched.
void IndexElementDataModel::configModelWithReceiveUrl(const std::string& url) {
  auto parsed = platform::URL::URLWithString(url);
  if (!parsed) return;
  // A link without a query skips the copy, so the five fields keep what they held.
  if (const auto& query = parsed->query()) {
    setValuesForKeysWithDict(getParameterInfoWithQueryArray(split(*query, '&')));
  }
  const std::string& host = parsed->host();
  if (host == "GoodDetail") {
    Action = 134;
  } else if (host == "CardOrder") {
    // CardType holds the query's text, so "2" has to be read as a number before it is compared. A
    // type other than 2 or 3 sets no action.
    const long long type = CardType.intValue();
    if (type == 2) {
      Action = 148;
    } else if (type == 3) {
      Action = 147;
    }
  } else if (host == "LoKitQR") {
    // An order to pay is named by its id and its trading mode, which the order's detail is asked
    // with: without either the link leads nowhere.
    if (!OrderId.stringValue().empty() && !ServiceType.stringValue().empty()) Action = 143;
  }
}

platform::Value IndexElementDataModel::getParameterInfoWithQueryArray(const std::vector<std::string>& queryArray) {
  nlohmann::json dict = nlohmann::json::object();
  for (const auto& pair : queryArray) {
    const auto parts = split(pair, '=');
    // "id=5" gives id "5", "id=" gives an empty text, "flag" gives flag "flag", and "a=b=c" gives
    // a "c", dropping the middle part. Assigning by key is what lets a later pair replace an
    // earlier one.
    dict[parts.front()] = parts.back();
  }
  return dict;
}

// All five fields are assigned on each call, so a key missing from this dictionary cannot leave
// behind a value from an earlier one. The link's names differ from the fields in two places: "id"
// goes to CommodityId and "Type" to CardType.
void IndexElementDataModel::setValuesForKeysWithDict(const platform::Value& dict) {
  const auto text = [&](const char* key) {
    const platform::Value value = dict[key];
    return value.isNull() ? platform::Value() : value;
  };
  CommodityId = text("id");
  CardType = text("Type");
  GameId = text("GameId");
  OrderId = text("OrderId");
  ServiceType = text("ServiceType");
}

}  // namespace vorn

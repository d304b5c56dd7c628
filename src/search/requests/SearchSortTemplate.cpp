/*
 * Makes the sort terms of a search request from a numeric code or from a field and direction, and
 * writes them as JSON.
 */
#include "search/requests/SearchSortTemplate.h"

#include "platform/core/Json.h"

namespace vorn {

std::shared_ptr<SearchSortTemplate> SearchSortTemplate::sortWithName(std::string name, std::string value) {
  auto sort = std::make_shared<SearchSortTemplate>();
  sort->name = std::move(name);
  sort->value = std::move(value);
  return sort;
}

std::shared_ptr<SearchSortTemplate> SearchSortTemplate::sortWithCode(long long code) {
  switch (code) {
    case 1: return sortWithName("unitprice", "asc");
    case 2: return sortWithName("unitprice", "desc");
    case 3: return sortWithName("sellergrade", "desc");
    case 4: return sortWithName("oneunitprice", "desc");
    case 5: return sortWithName("oneunitprice", "asc");
    case 6: return sortWithName("accountcomplete", "desc");
    // The caller has to test for null: code 0 or 7, for example, gives no term at all.
    default: return nullptr;
  }
}

void SearchSortTemplate::toJson(nlohmann::json& out) const {
  // Code 2 is written as {"id": 0, "name": "unitprice", "value": "desc"}, as the factories leave
  // id at its default.
  out = platform::Json{{"id", id}, {"name", name}, {"value", value}};
}

platform::Value SearchSortTemplate::toDictionary() const {
  platform::Json out;
  toJson(out);
  return platform::Value(std::move(out));
}

}  // namespace vorn

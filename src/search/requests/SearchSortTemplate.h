#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Value.h"

namespace vorn {

// One sort term of the search request body: a server field and "asc" or "desc". Main thread
// only.
class SearchSortTemplate {
 public:
  long long id = 0;
  std::string name;
  std::string value;

  static std::shared_ptr<SearchSortTemplate> sortWithName(std::string name, std::string value);
  // The term of a sort code of the criteria: 1 unit price rising, 2 falling, 3 seller grade
  // falling, 4 price of one unit of game money falling, 5 rising, 6 complete accounts first;
  // none for any other code.
  static std::shared_ptr<SearchSortTemplate> sortWithCode(long long code);

  void toJson(nlohmann::json& out) const;
  platform::Value toDictionary() const;
};

}  // namespace vorn

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Value.h"

namespace vorn {

// One node of the query tree of the search request body. A plain node (the root, or a group of
// alternatives) holds a child list and no field; a leaf is an exact term (type 0), keyword text
// (type 1) or a range (type 2) over one server field. Written out with every key present: texts
// without a value and a leaf's missing child list as null. Main thread only.
class QueryTemplate {
 public:
  static constexpr long long kTypeTerm = 0;
  static constexpr long long kTypeKeyword = 1;
  static constexpr long long kTypeRange = 2;
  // A required node, and each member of a group of alternatives.
  static constexpr long long kRelationMust = 0;
  static constexpr long long kRelationShould = 2;

  using List = std::vector<std::shared_ptr<QueryTemplate>>;

  // A plain node: type 0, relation 0, an empty child list, no texts.
  QueryTemplate();

  // A term or keyword leaf.
  static std::shared_ptr<QueryTemplate> queryWithType(long long type, std::string field, std::string value,
                                                      long long relation);
  // A range leaf (type 2); a bound without a value is open.
  static std::shared_ptr<QueryTemplate> rangeQueryWithField(std::string field, std::optional<std::string> startValue,
                                                            std::optional<std::string> endValue, long long relation,
                                                            bool startGte, bool endLte);

  long long type = kTypeTerm;
  std::optional<std::string> field;
  std::optional<std::string> value;
  std::optional<std::string> startValue;
  std::optional<std::string> endValue;
  bool startGte = false;
  bool endLte = false;
  long long relation = kRelationMust;
  // Children of the root and of groups; none on leaves.
  std::optional<List> queryList;

  void toJson(nlohmann::json& out) const;
  platform::Value toDictionary() const;
};

}  // namespace vorn

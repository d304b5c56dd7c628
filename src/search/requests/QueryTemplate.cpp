/*
 * Builds the nodes of the search's filter tree and writes them out as nested JSON. The two
 * factories make leaves, while the constructor makes a node that can take children. Writing starts
 * at a node and goes down through its children, so one call on the root covers the whole tree.
 */
#include "search/requests/QueryTemplate.h"

#include "platform/core/Json.h"

namespace vorn {

namespace {

platform::Json textOrNull(const std::optional<std::string>& text) { return text ? platform::Json(*text) : platform::Json(); }

}  // namespace

// The list is present but empty, so children can be pushed at once and it is written as [] rather
// than null.
QueryTemplate::QueryTemplate() : queryList(List{}) {}

std::shared_ptr<QueryTemplate> QueryTemplate::queryWithType(long long type, std::string field, std::string value,
                                                            long long relation) {
  auto query = std::make_shared<QueryTemplate>();
  query->type = type;
  query->field = std::move(field);
  query->value = std::move(value);
  query->relation = relation;
  // The constructor gave the node a list; dropping it makes this a leaf, written with queryList
  // null.
  query->queryList.reset();
  return query;
}

std::shared_ptr<QueryTemplate> QueryTemplate::rangeQueryWithField(std::string field,
                                                                  std::optional<std::string> startValue,
                                                                  std::optional<std::string> endValue,
                                                                  long long relation, bool startGte, bool endLte) {
  auto query = std::make_shared<QueryTemplate>();
  query->type = kTypeRange;
  query->field = std::move(field);
  query->startValue = std::move(startValue);
  query->endValue = std::move(endValue);
  query->relation = relation;
  query->startGte = startGte;
  query->endLte = endLte;
  query->queryList.reset();
  return query;
}

void QueryTemplate::toJson(nlohmann::json& out) const {
  out = platform::Json::object();
  out["type"] = type;
  out["field"] = textOrNull(field);
  out["value"] = textOrNull(value);
  out["startValue"] = textOrNull(startValue);
  out["endValue"] = textOrNull(endValue);
  out["startGte"] = startGte;
  out["endLte"] = endLte;
  out["relation"] = relation;
  if (!queryList) {
    out["queryList"] = nullptr;
    return;
  }
  platform::Json children = platform::Json::array();
  for (const auto& child : *queryList) {
    platform::Json node;
    // A null child stays a null entry in the array, so the other children keep their positions.
    if (child) child->toJson(node);
    children.push_back(std::move(node));
  }
  out["queryList"] = std::move(children);
}

platform::Value QueryTemplate::toDictionary() const {
  platform::Json out;
  toJson(out);
  return platform::Value(std::move(out));
}

}  // namespace vorn

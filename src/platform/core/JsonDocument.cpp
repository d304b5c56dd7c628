/*
 * Looks up keys in the flat arrays and turns nodes back into the JSON library's values. Both
 * json() and copy() go through build(), which recurses into elements and members; json() keeps its
 * result in built_ under mutex_, while copy() makes a new one at each call.
 */
#include "platform/core/JsonDocument.h"

#include <algorithm>
#include <atomic>

#include <nlohmann/json.hpp>

namespace platform {

namespace {
std::atomic<std::uint64_t> documentTreesBuilt{0};
}  // namespace

std::uint64_t JsonDocument::treesBuilt() { return documentTreesBuilt.load(std::memory_order_relaxed); }

nlohmann::json JsonDocument::copy(const Node& node) const {
  // Counted here, not in build(): an array of three arrays adds one, not four.
  if (node.kind == Kind::Array || node.kind == Kind::Object) documentTreesBuilt.fetch_add(1, std::memory_order_relaxed);
  return build(node);
}

const JsonDocument::Node* JsonDocument::find(const Node& object, std::string_view wanted) const {
  const Member* first = members(object);
  const Member* last = first + object.span.count;
  // Finds the first key not less than the wanted one, so equality must still be checked: among "a"
  // and "c", a search for "b" stops at "c".
  const Member* it = std::lower_bound(first, last, wanted,
                                      [this](const Member& member, std::string_view k) { return key(member) < k; });
  if (it == last || key(*it) != wanted) return nullptr;
  return &value(*it);
}

nlohmann::json JsonDocument::build(const Node& node) const {
  switch (node.kind) {
    case Kind::Null:
      return nullptr;
    case Kind::False:
      return false;
    case Kind::True:
      return true;
    case Kind::Integer:
      return node.integer;
    case Kind::Unsigned:
      return node.unsignedInteger;
    case Kind::Real:
      return node.real;
    case Kind::String:
      return std::string(text(node));
    case Kind::Array: {
      nlohmann::json out = nlohmann::json::array();
      auto& list = out.get_ref<nlohmann::json::array_t&>();
      list.reserve(node.span.count);
      for (std::size_t i = 0; i < node.span.count; ++i) list.push_back(build(element(node, i)));
      return out;
    }
    case Kind::Object: {
      nlohmann::json out = nlohmann::json::object();
      auto& object = out.get_ref<nlohmann::json::object_t&>();
      // The members are sorted by key already, so the hint at the end spares a search for each
      // insertion.
      const Member* member = members(node);
      for (std::size_t i = 0; i < node.span.count; ++i, ++member)
        object.emplace_hint(object.end(), std::string(key(*member)), build(value(*member)));
      return out;
    }
  }
  return nullptr;
}

const nlohmann::json& JsonDocument::json(const Node& node) const {
  // Held through the build, so two threads asking for one node build it once; copy() must not lock
  // mutex_, which is not recursive.
  std::lock_guard lock(mutex_);
  auto& built = built_[&node];
  if (!built) built = std::make_unique<nlohmann::json>(copy(node));
  return *built;
}

}  // namespace platform

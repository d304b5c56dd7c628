#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// A JSON value read from text into a few flat arrays instead of a tree of small allocations: a
// reply is read on the main thread, and reading one and letting it go then cost a handful of
// allocations whatever its size. Read-only once read. A dictionary keeps its keys sorted, the last
// of repeated keys winning, exactly as the JSON library's object does, so both read alike.
class JsonDocument {
 public:
  enum class Kind : std::uint8_t { Null, False, True, Integer, Unsigned, Real, String, Array, Object };
  struct Node {
    union {
      // A text: its place in texts_. An array or a dictionary: its first element or member and
      // how many there are.
      struct {
        std::uint32_t first;
        std::uint32_t count;
      } span;
      std::int64_t integer;
      std::uint64_t unsignedInteger;
      double real;
    };
    Kind kind;
  };
  struct Member {
    std::uint32_t keyOffset;
    std::uint32_t keyLength;
    std::uint32_t value;  // a node
  };

  // Reads text as BoundedJsonReader::read does (the same values accepted and refused); null when
  // it is not one JSON value.
  static std::shared_ptr<const JsonDocument> read(std::string_view text, bool keepLongIntegers);

  const Node& root() const { return nodes_.front(); }
  std::string_view text(const Node& string) const { return {texts_.data() + string.span.first, string.span.count}; }
  std::string_view key(const Member& member) const { return {texts_.data() + member.keyOffset, member.keyLength}; }
  const Node& element(const Node& array, std::size_t index) const {
    return nodes_[elements_[array.span.first + index]];
  }
  const Member* members(const Node& object) const { return members_.data() + object.span.first; }
  const Node& value(const Member& member) const { return nodes_[member.value]; }
  // The value of a key of a dictionary; null when absent.
  const Node* find(const Node& object, std::string_view key) const;

  // A node as the JSON library's value, built at the first call and kept while the document lives
  // (for the few readers that want the library's type).
  const nlohmann::json& json(const Node& node) const;
  // A node as a JSON library value of its own.
  nlohmann::json copy(const Node& node) const;

  // How many of the JSON library's trees (arrays and dictionaries) documents have built: json()
  // the first time for a node, and copy(), in all threads since the process started. Reading a
  // reply through its Values builds none, and the tests hold the app to that; a text or a number
  // copied out into JSON the app builds (a request's parameters) is no tree.
  static std::uint64_t treesBuilt();

 private:
  friend class JsonDocumentReader;

  nlohmann::json build(const Node& node) const;

  std::vector<Node> nodes_;              // in the order they were read
  std::vector<std::uint32_t> elements_;  // the nodes of each array, array by array
  std::vector<Member> members_;          // the members of each dictionary, sorted by key
  std::string texts_;                    // texts and keys, unescaped, one after the other
  mutable std::mutex mutex_;
  mutable std::unordered_map<const Node*, std::unique_ptr<nlohmann::json>> built_;
};

}  // namespace platform

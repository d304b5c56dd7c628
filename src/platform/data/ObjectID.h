#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace platform::data {

// Names one stored object. An object inserted into a context has a temporary id until the save
// that writes it gives it its permanent one (store, entity, row); a permanent id names the same
// object in every context on that store.
class ObjectID {
 public:
  ObjectID() = default;
  static ObjectID temporary(std::string entityName, std::uint64_t number);
  static ObjectID permanent(std::string storeIdentifier, std::string entityName, std::int64_t primaryKey);

  bool isNull() const { return entity_.empty(); }
  bool isTemporaryID() const { return primaryKey_ == 0; }
  const std::string& entityName() const { return entity_; }
  const std::string& storeIdentifier() const { return store_; }
  std::int64_t primaryKey() const { return primaryKey_; }  // 0 while temporary
  // "x-vorn-data://<store>/<entity>/p<row>", or ".../t<number>" while temporary.
  std::string uriRepresentation() const;

  auto operator<=>(const ObjectID&) const = default;
  bool operator==(const ObjectID&) const = default;

 private:
  std::string store_;
  std::string entity_;
  std::int64_t primaryKey_ = 0;
  std::uint64_t temporary_ = 0;
};

}  // namespace platform::data

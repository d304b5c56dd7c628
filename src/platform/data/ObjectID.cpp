/*
 * Makes temporary and permanent object ids and writes either kind as a URI.
 */
#include "platform/data/ObjectID.h"

namespace platform::data {

ObjectID ObjectID::temporary(std::string entityName, std::uint64_t number) {
  ObjectID id;
  id.entity_ = std::move(entityName);
  // primaryKey_ stays 0, and that alone marks the id as temporary; a permanent id therefore needs
  // a key other than 0.
  id.temporary_ = number;
  return id;
}

ObjectID ObjectID::permanent(std::string storeIdentifier, std::string entityName, std::int64_t primaryKey) {
  ObjectID id;
  id.store_ = std::move(storeIdentifier);
  id.entity_ = std::move(entityName);
  id.primaryKey_ = primaryKey;
  return id;
}

std::string ObjectID::uriRepresentation() const {
  if (isTemporaryID()) return "x-vorn-data:///" + entity_ + "/t" + std::to_string(temporary_);
  return "x-vorn-data://" + store_ + "/" + entity_ + "/p" + std::to_string(primaryKey_);
}

}  // namespace platform::data

#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/records/JsonRecord.h"

namespace vorn {

// Base of the app's plain record classes: the rows and details that server replies, stored
// settings and screens hand around. A record is filled straight from a reply dictionary by
// key-value coding; its properties carry the server's key names and keys it does not know are
// ignored, so a reply may carry more than the record holds. The typed import and export of
// JsonRecord read and write records as dictionaries (and JSON text). No properties of its own.
class BaseDataModel : public JsonRecord {
 public:
  // Does nothing: key-value filling skips keys that name no property.
  void setValueForUndefinedKey(const platform::Value& value, const std::string& key) override {}

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

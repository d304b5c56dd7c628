#pragma once

#include <memory>
#include <vector>

#include "platform/core/Json.h"

namespace vorn::records_detail {

// The records of T filled by key from the elements of a JSON array, in order: an element that
// is not a dictionary gives an empty record, anything but an array no records. For .cpp files.
template <class T>
std::vector<std::shared_ptr<T>> recordsFromArray(const platform::Json& array) {
  std::vector<std::shared_ptr<T>> records;
  if (!array.is_array()) return records;
  for (const auto& element : array) {
    auto record = std::make_shared<T>();
    record->setValuesForKeysWithDictionary(element);
    records.push_back(std::move(record));
  }
  return records;
}

// The records as an array of their dictionaries; false (nothing to write) for no records.
template <class T>
bool arrayOfRecords(const std::vector<std::shared_ptr<T>>& records, platform::Json& out) {
  if (records.empty()) return false;
  out = platform::Json::array();
  for (const auto& record : records) out.push_back(record ? record->toDictionary() : platform::Json::object());
  return true;
}

}  // namespace vorn::records_detail

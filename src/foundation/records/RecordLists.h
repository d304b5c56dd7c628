#pragma once

#include <memory>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Value.h"

namespace vorn {

// What recordsFromArray makes of an element that is not a dictionary.
enum class NonDictionary {
  EmptyRecord,  // a record with nothing set, in its place
  Skip,         // nothing
};

// The records of T (any key-value coded class) filled by key from the elements of a reply's JSON
// array, in order; anything but an array gives no records. Use it wherever a reply's or a
// stored list's array becomes records (in .cpp files: this header brings in the JSON library):
//
//   List DataSignsModel::modelsWithArray(const nlohmann::json& array) {
//     return recordsFromArray<DataSignsModel>(array);
//   }
//   auto areas = recordsFromArray<DataGameAreaModel>(biz, NonDictionary::Skip);
template <class T>
std::vector<std::shared_ptr<T>> recordsFromArray(const platform::Json& array,
                                                 NonDictionary nonDictionary = NonDictionary::EmptyRecord) {
  std::vector<std::shared_ptr<T>> records;
  if (!array.is_array()) return records;
  records.reserve(array.size());
  for (const auto& element : array) {
    if (!element.is_object() && nonDictionary == NonDictionary::Skip) continue;
    auto record = std::make_shared<T>();
    record->setValuesForKeysWithDictionary(element);
    records.push_back(std::move(record));
  }
  return records;
}

// The same from a Value, read in place: the records' values share the reply's tree.
template <class T>
std::vector<std::shared_ptr<T>> recordsFromArray(const platform::Value& array,
                                                 NonDictionary nonDictionary = NonDictionary::EmptyRecord) {
  std::vector<std::shared_ptr<T>> records;
  if (!array.isArray()) return records;
  const std::size_t count = array.count();
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const platform::Value element = array[i];
    if (!element.isObject() && nonDictionary == NonDictionary::Skip) continue;
    auto record = std::make_shared<T>();
    record->setValuesForKeysWithDictionary(element);
    records.push_back(std::move(record));
  }
  return records;
}

// The records as an array of their dictionaries (a missing record as an empty one); false, and
// nothing written, for no records.
template <class T>
bool arrayOfRecords(const std::vector<std::shared_ptr<T>>& records, platform::Json& out) {
  if (records.empty()) return false;
  out = platform::Json::array();
  for (const auto& record : records) out.push_back(record ? record->toDictionary() : platform::Json::object());
  return true;
}

}  // namespace vorn

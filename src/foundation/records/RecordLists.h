#pragma once

#include <concepts>
#include <memory>
#include <vector>

#include "platform/core/JsonFwd.h"
#include "platform/core/Value.h"

namespace vorn {

// What recordsFromArray makes of an element that is not a dictionary.
enum class NonDictionary {
  EmptyRecord,  // a record with nothing set, in its place
  Skip,         // nothing
};

namespace records_detail {

template <class T, class Elements>
std::vector<std::shared_ptr<T>> fill(const Elements& elements, NonDictionary nonDictionary) {
  std::vector<std::shared_ptr<T>> records;
  records.reserve(elements.size());
  for (const auto& element : elements) {
    if (!element.is_object() && nonDictionary == NonDictionary::Skip) continue;
    auto record = std::make_shared<T>();
    record->setValuesForKeysWithDictionary(element);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace records_detail

// A JSON value (platform::Json) as a template parameter: what these templates do with it is
// checked where they are used, in a .cpp file that has the JSON library, so this header needs only
// its declaration.
template <class J>
concept JsonValue = std::same_as<J, platform::Json>;

// The records of T (any key-value coded class) filled by key from the elements of a reply's array,
// in order, read in place: the records' values share the reply. Anything but an array gives no
// records. Use it wherever a reply's or a stored list's array becomes records:
//
//   List DataSignsModel::modelsWithArray(const platform::Value& array) {
//     return recordsFromArray<DataSignsModel>(array);
//   }
//   auto areas = recordsFromArray<DataGameAreaModel>(biz, NonDictionary::Skip);
//   auto history = recordsFromRows<SearchDataModel>(rows);   // rows read from the database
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

// The same from rows read from the database, one dictionary each.
template <class T, JsonValue Json>
std::vector<std::shared_ptr<T>> recordsFromRows(const std::vector<Json>& rows,
                                                NonDictionary nonDictionary = NonDictionary::EmptyRecord) {
  return records_detail::fill<T>(rows, nonDictionary);
}

// The records as an array of their dictionaries (a missing record as an empty one); false, and
// nothing written, for no records.
template <class T, JsonValue Json>
bool arrayOfRecords(const std::vector<std::shared_ptr<T>>& records, Json& out) {
  if (records.empty()) return false;
  out = Json::array();
  for (const auto& record : records) out.push_back(record ? record->toDictionary() : Json::object());
  return true;
}

}  // namespace vorn

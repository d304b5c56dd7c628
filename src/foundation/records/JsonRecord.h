#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Date.h"
#include "platform/core/KeyValue.h"
#include "platform/core/Value.h"

namespace vorn {

// The app's conversions between JSON values and typed record properties. The typed import and
// export of JsonRecord take these in place of the plain key-value conversions.
class RecordValueTransformer {
 public:
  // A text read into a date property: the formats "yyyy-MM-dd HH:mm:ss",
  // "yyyy-MM-dd'T'HH:mm:ssZZZ" and "yyyy-MM-dd'T'HH:mm:ss", in this order, with the locale
  // "zh_CN" and the device's time zone; the first that reads the whole text wins. None when
  // no format reads it.
  static std::optional<platform::Date> dateFromString(std::string_view text);
  // A date written out: "yyyy-MM-dd'T'HH:mm:ssZZZ", locale "zh_CN", the device's time zone.
  static std::string stringFromDate(platform::Date date);
  // A text read into a dictionary property: the object (or array) its JSON text holds; nil
  // when the text is not a JSON object or array.
  static platform::Value dictionaryFromString(std::string_view text);
  // An array read into a dictionary property (changeable or not, one and the same here): an
  // empty array becomes an empty dictionary; an array with elements is kept as it is.
  static platform::Value dictionaryFromArray(const platform::Value& array);
};

// A record that key-value coding fills and that also reads itself from a dictionary by its
// properties' types (typed import) and writes itself back to one (typed export). The app stores
// records as JSON text that way.
//
//  - Key-value filling (setValuesForKeysWithDictionary) sets each key that names a property,
//    as the dictionary holds it: a `platform::Value` property keeps a number that came for a
//    text, and a JSON null.
//  - Typed import (importDictionary) sets each property whose key the dictionary holds,
//    through RecordValueTransformer where the property is declared a date or a dictionary; a
//    null clears the property. Keys without a property are skipped, properties without a key
//    keep their value, so a missing key never fails the import.
//  - Typed export (exportDictionary) writes every property under its name: null when it holds
//    nothing, a date as text.
// Main thread only, as records are.
class JsonRecord : public platform::KeyValueCoding {
 public:
  // False, and nothing set, when `dict` is not a dictionary. A Value is read in place.
  bool importDictionary(const nlohmann::json& dict);
  bool importDictionary(const platform::Value& dict);
  // A new record of T from the typed import; nullptr when `dict` is not a dictionary.
  template <class T>
  static std::shared_ptr<T> modelWithDictionary(const platform::Value& dict) {
    static_assert(std::is_base_of_v<JsonRecord, T>);
    auto model = std::make_shared<T>();
    if (!model->importDictionary(dict)) return nullptr;
    return model;
  }
  // Same, from JSON text; nullptr when the text is not a JSON object.
  template <class T>
  static std::shared_ptr<T> modelWithJsonText(std::string_view text) {
    return modelWithDictionary<T>(parseDictionaryText(text));
  }

  nlohmann::json exportJson() const;
  platform::Value exportDictionary() const;
  // The exported dictionary as JSON text, keys sorted (the same record gives the same text).
  std::string exportJsonText() const;

  // True while importDictionary runs (property setters convert differently then).
  bool isImporting() const { return importing_; }

 private:
  static platform::Value parseDictionaryText(std::string_view text);
  bool importing_ = false;
};

// Conversions the property adapters below use; defined out of line so that this header needs
// only json_fwd.
namespace record_detail {
void setDate(std::optional<platform::Date>& dst, const platform::Value& v);
bool getDate(const std::optional<platform::Date>& src, nlohmann::json& out);
void setDictionary(platform::Value& dst, const platform::Value& v, bool importing);
}  // namespace record_detail

// A record class's property table, with the record conversions:
//
//   const platform::PropertyTable& NewsItem::propertyTable() const {
//     static const platform::PropertyTable table = RecordProperties<NewsItem>()
//         .inherit(BaseDataModel::staticPropertyTable())
//         .add("id", &NewsItem::id)               // Value: kept as it comes
//         .add("updated", &NewsItem::updated)     // std::optional<platform::Date>: a date
//         .addDictionary("extra", &NewsItem::extra);
//     return table;
//   }
//
// Any member type that platform::kvc converts can be added; std::optional<platform::Date>
// members read texts through RecordValueTransformer (both in key-value filling and in the
// typed import, as the platform cannot hold a text in a date) and numbers as seconds since
// 1970, and export as text. A dictionary property is a `platform::Value` added with
// addDictionary: key-value filling keeps what comes, the typed import converts texts and
// empty arrays. Custom conversions (nested records) use the set/get form.
template <class T>
class RecordProperties {
 public:
  RecordProperties() { static_assert(std::is_base_of_v<JsonRecord, T>, "records derive from JsonRecord"); }

  RecordProperties&& inherit(const platform::PropertyTable& base) && {
    table_.inheritFrom(base);
    return std::move(*this);
  }

  template <class M, class C>
  RecordProperties&& add(const std::string& name, M C::*member) && {
    static_assert(std::is_base_of_v<C, T>, "member of another class");
    table_.addProperty(platform::PropertyTable::Property{
        name,
        [member](platform::KeyValueCoding* self, const platform::Value& v) {
          auto& record = *static_cast<T*>(self);
          if (record.isImporting() && v.isNull()) record.*member = M{};
          else platform::kvc::assign(record.*member, v);
        },
        [member](const platform::KeyValueCoding* self, nlohmann::json& out) {
          return platform::kvc::toJson(static_cast<const T*>(self)->*member, out);
        }});
    return std::move(*this);
  }

  template <class C>
  RecordProperties&& add(const std::string& name, std::optional<platform::Date> C::*member) && {
    static_assert(std::is_base_of_v<C, T>, "member of another class");
    table_.addProperty(platform::PropertyTable::Property{
        name,
        [member](platform::KeyValueCoding* self, const platform::Value& v) {
          record_detail::setDate(static_cast<T*>(self)->*member, v);
        },
        [member](const platform::KeyValueCoding* self, nlohmann::json& out) {
          return record_detail::getDate(static_cast<const T*>(self)->*member, out);
        }});
    return std::move(*this);
  }

  template <class C>
  RecordProperties&& addDictionary(const std::string& name, platform::Value C::*member) && {
    static_assert(std::is_base_of_v<C, T>, "member of another class");
    table_.addProperty(platform::PropertyTable::Property{
        name,
        [member](platform::KeyValueCoding* self, const platform::Value& v) {
          auto& record = *static_cast<T*>(self);
          record_detail::setDictionary(record.*member, v, record.isImporting());
        },
        [member](const platform::KeyValueCoding* self, nlohmann::json& out) {
          return platform::kvc::toJson(static_cast<const T*>(self)->*member, out);
        }});
    return std::move(*this);
  }

  // A property with conversions of its own; `get` returns false when there is nothing to write.
  RecordProperties&& add(const std::string& name, std::function<void(T&, const platform::Value&)> set,
                         std::function<bool(const T&, nlohmann::json&)> get) && {
    table_.addProperty(platform::PropertyTable::Property{
        name, [set](platform::KeyValueCoding* self, const platform::Value& v) { set(*static_cast<T*>(self), v); },
        [get](const platform::KeyValueCoding* self, nlohmann::json& out) {
          return get ? get(*static_cast<const T*>(self), out) : false;
        }});
    return std::move(*this);
  }

  operator platform::PropertyTable() && { return std::move(table_); }  // NOLINT: ends the chain

 private:
  platform::PropertyTable table_;
};

}  // namespace vorn

/*
 * Converts records to and from dictionaries by walking the property table that each record class
 * supplies. An import raises a flag on the record for its duration, which the property setters
 * consult to choose between typed conversion and plain key-value filling. Exports run through the
 * getters, and the dictionary and text forms both build on the same JSON object. Dates and
 * dictionaries pass through the transformer functions here.
 */
#include "foundation/records/JsonRecord.h"

#include "platform/core/DateFormatter.h"
#include "platform/core/Json.h"

namespace vorn {

namespace {

constexpr const char* kLocale = "zh_CN";
constexpr const char* kReadFormats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd'T'HH:mm:ssZZZ", "yyyy-MM-dd'T'HH:mm:ss"};
constexpr const char* kWriteFormat = "yyyy-MM-dd'T'HH:mm:ssZZZ";

// Restores the flag however the import ends.
class ImportScope {
 public:
  // The earlier value is saved rather than assumed false, so an import started inside another on
  // the same record does not clear the flag too early.
  explicit ImportScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~ImportScope() { flag_ = was_; }
  ImportScope(const ImportScope&) = delete;
  ImportScope& operator=(const ImportScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

std::optional<platform::Date> RecordValueTransformer::dateFromString(std::string_view text) {
  for (const char* format : kReadFormats) {
    // The first format that succeeds ends the search, so "2024-01-02 03:04:05" is settled by the
    // first and never reaches the two with a "T".
    if (auto date = platform::DateFormatter::cached(format, kLocale).dateFromString(text)) return date;
  }
  return std::nullopt;
}

std::string RecordValueTransformer::stringFromDate(platform::Date date) {
  return platform::DateFormatter::cached(kWriteFormat, kLocale).stringFromDate(date);
}

platform::Value RecordValueTransformer::dictionaryFromString(std::string_view text) {
  auto parsed = platform::parseJson(text);
  // Valid JSON that is a bare scalar, such as 12 or true, is refused just like text that does not
  // parse.
  if (!parsed || !(parsed->is_object() || parsed->is_array())) return platform::Value();
  return platform::Value(std::move(*parsed));
}

platform::Value RecordValueTransformer::dictionaryFromArray(const platform::Value& array) {
  if (array.isArray() && array.count() == 0) return platform::Value(nlohmann::json::object());
  return array;
}

namespace record_detail {

void setDate(std::optional<platform::Date>& dst, const platform::Value& v) {
  // Text that no format reads clears the date instead of leaving the old one, as does any value
  // that is neither text nor number.
  if (auto text = v.string()) dst = RecordValueTransformer::dateFromString(*text);
  else if (v.isNumber()) dst = platform::Date{v.doubleValue()};
  else dst.reset();
}

bool getDate(const std::optional<platform::Date>& src, nlohmann::json& out) {
  // On false, out is left untouched and exportJson writes the null.
  if (!src) return false;
  out = RecordValueTransformer::stringFromDate(*src);
  return true;
}

void setDictionary(platform::Value& dst, const platform::Value& v, bool importing) {
  if (!importing) {
    dst = v;  // key-value filling keeps what came
    return;
  }
  if (v.isNull()) dst = platform::Value();
  else if (auto text = v.string()) dst = RecordValueTransformer::dictionaryFromString(*text);
  else if (v.isArray()) dst = RecordValueTransformer::dictionaryFromArray(v);
  else dst = v;
}

}  // namespace record_detail

bool JsonRecord::importDictionary(const nlohmann::json& dict) {
  if (!dict.is_object()) return false;
  return importDictionary(platform::Value(dict));
}

bool JsonRecord::importDictionary(const platform::Value& dict) {
  if (!dict.isObject()) return false;
  ImportScope scope(importing_);
  for (const auto& property : propertyTable().properties()) {
    const platform::Value value = dict[property.name];
    // A missing key yields nil and is skipped, so the property keeps its value; a JSON null is not
    // nil here and reaches the setter, which clears the property.
    if (!value.isNil()) property.set(this, value);
  }
  return true;
}

nlohmann::json JsonRecord::exportJson() const {
  nlohmann::json dict = nlohmann::json::object();
  for (const auto& property : propertyTable().properties()) {
    nlohmann::json out;
    if (!property.get(this, out)) out = nullptr;
    dict[property.name] = std::move(out);
  }
  return dict;
}

platform::Value JsonRecord::exportDictionary() const { return platform::Value(exportJson()); }

std::string JsonRecord::exportJsonText() const { return platform::jsonText(exportJson()); }

platform::Value JsonRecord::parseDictionaryText(std::string_view text) {
  auto parsed = platform::parseJson(text);
  // Scalars and arrays pass through here; importDictionary then rejects them because they are not
  // objects.
  if (!parsed) return platform::Value();
  return platform::Value(std::move(*parsed));
}

}  // namespace vorn

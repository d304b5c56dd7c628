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
    platform::DateFormatter formatter(format);
    formatter.setLocale(kLocale);
    if (auto date = formatter.dateFromString(text)) return date;
  }
  return std::nullopt;
}

std::string RecordValueTransformer::stringFromDate(platform::Date date) {
  platform::DateFormatter formatter(kWriteFormat);
  formatter.setLocale(kLocale);
  return formatter.stringFromDate(date);
}

platform::Value RecordValueTransformer::dictionaryFromString(std::string_view text) {
  auto parsed = platform::parseJson(text);
  if (!parsed || !(parsed->is_object() || parsed->is_array())) return platform::Value();
  return platform::Value(std::move(*parsed));
}

platform::Value RecordValueTransformer::dictionaryFromArray(const platform::Value& array) {
  if (array.isArray() && array.count() == 0) return platform::Value(nlohmann::json::object());
  return array;
}

namespace record_detail {

bool isNull(const nlohmann::json& v) { return v.is_null(); }

void setDate(std::optional<platform::Date>& dst, const nlohmann::json& v) {
  if (v.is_string()) dst = RecordValueTransformer::dateFromString(v.get_ref<const std::string&>());
  else if (v.is_number()) dst = platform::Date{v.get<double>()};
  else dst.reset();
}

bool getDate(const std::optional<platform::Date>& src, nlohmann::json& out) {
  if (!src) return false;
  out = RecordValueTransformer::stringFromDate(*src);
  return true;
}

void setDictionary(platform::Value& dst, const nlohmann::json& v, bool importing) {
  if (!importing) {
    dst = platform::Value(v);  // key-value filling keeps what came
    return;
  }
  if (v.is_null()) dst = platform::Value();
  else if (v.is_string()) dst = RecordValueTransformer::dictionaryFromString(v.get_ref<const std::string&>());
  else if (v.is_array()) dst = RecordValueTransformer::dictionaryFromArray(platform::Value(v));
  else dst = platform::Value(v);
}

}  // namespace record_detail

bool JsonRecord::importDictionary(const nlohmann::json& dict) {
  if (!dict.is_object()) return false;
  ImportScope scope(importing_);
  for (const auto& property : propertyTable().properties()) {
    auto it = dict.find(property.name);
    if (it != dict.end()) property.set(this, *it);
  }
  return true;
}

bool JsonRecord::importDictionary(const platform::Value& dict) { return importDictionary(dict.json()); }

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
  if (!parsed) return platform::Value();
  return platform::Value(std::move(*parsed));
}

}  // namespace vorn

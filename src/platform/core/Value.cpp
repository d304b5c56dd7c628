#include "platform/core/Value.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform {

namespace {
const nlohmann::json& nullJson() {
  static const nlohmann::json n = nullptr;
  return n;
}

// Skips leading white space, then parses a decimal number prefix as the platform does.
double parseLeadingDouble(const std::string& s) {
  const char* p = s.c_str();
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  char* end = nullptr;
  double d = std::strtod(p, &end);
  if (end == p || std::isnan(d)) return 0;
  return d;
}

long long parseLeadingInt(const std::string& s) {
  const char* p = s.c_str();
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  long long v = 0;
  bool overflow = false;
  while (*p >= '0' && *p <= '9') {
    int digit = *p - '0';
    if (v > (LLONG_MAX - digit) / 10) overflow = true;
    if (!overflow) v = v * 10 + digit;
    ++p;
  }
  if (overflow) return negative ? LLONG_MIN : LLONG_MAX;
  return negative ? -v : v;
}
}  // namespace

std::string numberDescription(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  char buf[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  return buf;
}

namespace {
// Made as a changeable object: mutableJson may change a tree that only one value holds.
std::shared_ptr<const nlohmann::json> ownTree(nlohmann::json&& json) {
  return std::make_shared<nlohmann::json>(std::move(json));
}
}  // namespace

Value::Value() = default;
Value::Value(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node)
    : root_(std::move(root)), node_(node) {}
Value::Value(const nlohmann::json& json) : Value(nlohmann::json(json)) {}
Value::Value(nlohmann::json&& json) : root_(ownTree(std::move(json))), node_(root_.get()) {}
Value::Value(const char* text) : Value(nlohmann::json(std::string(text ? text : ""))) {}
Value::Value(const std::string& text) : Value(nlohmann::json(text)) {}
Value::Value(std::string&& text) : Value(nlohmann::json(std::move(text))) {}
Value::Value(int number) : Value(nlohmann::json(number)) {}
Value::Value(long number) : Value(nlohmann::json(number)) {}
Value::Value(long long number) : Value(nlohmann::json(number)) {}
Value::Value(double number) : Value(nlohmann::json(number)) {}
Value::Value(bool flag) : Value(nlohmann::json(flag)) {}
Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept : root_(std::move(other.root_)), node_(std::exchange(other.node_, nullptr)) {}
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    root_ = std::move(other.root_);
    node_ = std::exchange(other.node_, nullptr);
  }
  return *this;
}
Value::~Value() = default;

Value Value::null() { return Value(nlohmann::json(nullptr)); }

bool Value::isNull() const { return node_ && node_->is_null(); }
bool Value::isString() const { return node_ && node_->is_string(); }
bool Value::isNumber() const { return node_ && node_->is_number(); }
bool Value::isInteger() const { return node_ && node_->is_number_integer(); }
bool Value::isBool() const { return node_ && node_->is_boolean(); }
bool Value::isArray() const { return node_ && node_->is_array(); }
bool Value::isObject() const { return node_ && node_->is_object(); }

const nlohmann::json& Value::json() const { return node_ ? *node_ : nullJson(); }
nlohmann::json& Value::mutableJson() {
  if (!node_) {
    *this = Value(nlohmann::json(nullptr));
  } else if (node_ != root_.get() || root_.use_count() != 1) {
    *this = Value(nlohmann::json(*node_));
  }
  // The tree was made here as a non-const object and nothing else refers to it.
  return const_cast<nlohmann::json&>(*node_);
}

long long Value::intValue() const {
  if (!node_) return 0;
  const auto& j = *node_;
  if (j.is_number_integer()) return j.get<long long>();
  if (j.is_number_unsigned()) return static_cast<long long>(j.get<unsigned long long>());
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (std::isnan(d)) return 0;
    if (d >= 9.2e18) return LLONG_MAX;
    if (d <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(d);
  }
  if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
  if (j.is_string()) return parseLeadingInt(j.get_ref<const std::string&>());
  return 0;
}

double Value::doubleValue() const {
  if (!node_) return 0;
  const auto& j = *node_;
  if (j.is_number()) return j.get<double>();
  if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
  if (j.is_string()) return parseLeadingDouble(j.get_ref<const std::string&>());
  return 0;
}

bool Value::boolValue() const {
  if (!node_) return false;
  const auto& j = *node_;
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number()) return j.get<double>() != 0;
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    if (i >= s.size()) return false;
    char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
  }
  return false;
}

std::string Value::stringValue() const {
  if (!node_) return "";
  const auto& j = *node_;
  if (j.is_string()) return j.get<std::string>();
  // Unsigned first: an unsigned number is an integer too, and may not fit a signed one.
  if (j.is_number_unsigned()) return std::to_string(j.get<unsigned long long>());
  if (j.is_number_integer()) return std::to_string(j.get<long long>());
  if (j.is_number_float()) return numberDescription(j.get<double>());
  if (j.is_boolean()) return j.get<bool>() ? "1" : "0";
  // A list or a dictionary has no text of its own: a reply that sends one where a text belongs
  // reads as no text, never as the JSON the user would otherwise see (description() shows it).
  return "";
}

std::optional<std::string> Value::string() const {
  if (node_ && node_->is_string()) return node_->get<std::string>();
  return std::nullopt;
}

std::optional<std::string_view> Value::stringView() const {
  if (node_ && node_->is_string()) return std::string_view(node_->get_ref<const std::string&>());
  return std::nullopt;
}

std::string Value::description() const {
  if (!node_) return "(null)";
  if (node_->is_null()) return "<null>";
  if (node_->is_structured()) return node_->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return stringValue();
}

Value Value::operator[](std::string_view key) const {
  if (!node_ || !node_->is_object()) return Value();
  const auto& object = node_->get_ref<const nlohmann::json::object_t&>();
  auto it = object.find(key);
  if (it == object.end()) return Value();
  return Value(root_, &it->second);
}

void Value::valuesForKeys(std::span<const std::string_view> keys, std::span<Value> values) const {
  for (auto& value : values) value = Value();
  if (!node_ || !node_->is_object()) return;
  // The dictionary keeps its keys in order: one walk along both lists.
  const auto& object = node_->get_ref<const nlohmann::json::object_t&>();
  auto it = object.begin();
  for (std::size_t i = 0; i < keys.size() && i < values.size() && it != object.end(); ++i) {
    while (it != object.end() && std::string_view(it->first) < keys[i]) ++it;
    if (it != object.end() && std::string_view(it->first) == keys[i]) values[i] = Value(root_, &it->second);
  }
}

Value Value::operator[](std::size_t index) const {
  if (!node_ || !node_->is_array() || index >= node_->size()) return Value();
  return Value(root_, &(*node_)[index]);
}

std::size_t Value::count() const {
  if (!node_ || !node_->is_structured()) return 0;
  return node_->size();
}

void Value::forEachEntry(const std::function<void(const std::string& key, const Value& value)>& fn) const {
  // Walked through a copy: `fn` may reassign the very Value it was called on (a model setting its
  // own member from the dictionary that member holds), and the copy keeps the tree alive.
  const Value self = *this;
  if (!self.node_ || !self.node_->is_object()) return;
  for (auto it = self.node_->begin(); it != self.node_->end(); ++it) fn(it.key(), Value(self.root_, &it.value()));
}

namespace {

// Asks for the first `bytes` of a dictionary's or an array's own storage. A dictionary's members
// are allocated right after it as the reply is read, so those bytes hold them; a prefetch is
// only a hint, and costs a little bandwidth when the memory lies otherwise.
void prefetch(const nlohmann::json& node, std::size_t bytes) {
  const void* storage = nullptr;
  if (node.is_object()) storage = &node.get_ref<const nlohmann::json::object_t&>();
  else if (node.is_array()) storage = &node.get_ref<const nlohmann::json::array_t&>();
  if (!storage) return;
  constexpr std::size_t kLine = 64;
  for (std::size_t offset = 0; offset < bytes; offset += kLine)
    __builtin_prefetch(static_cast<const char*>(storage) + offset);
}

}  // namespace

void Value::forEachElement(const std::function<void(const Value& element)>& fn, std::size_t readAheadBytes) const {
  const Value self = *this;  // as forEachEntry: `fn` may reassign the Value it was called on
  if (!self.node_ || !self.node_->is_array()) return;
  const auto& elements = self.node_->get_ref<const nlohmann::json::array_t&>();
  // Far enough for the memory to arrive while the elements before it are handled.
  constexpr std::size_t kAhead = 4;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (readAheadBytes && i + kAhead < elements.size()) prefetch(elements[i + kAhead], readAheadBytes);
    fn(Value(self.root_, &elements[i]));
  }
}

bool Value::operator==(const Value& other) const {
  if (!node_ || !other.node_) return !node_ && !other.node_;
  return node_ == other.node_ || *node_ == *other.node_;
}

}  // namespace platform

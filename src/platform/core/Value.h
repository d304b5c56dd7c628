#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class JsonDocument;

// A dynamically typed value, as the phone platform's object references hold data filled from
// JSON: nil (no value at all), null (the JSON null the server sent), a number, a bool, a text,
// an array or a dictionary. It keeps exactly what it was given; the readings below convert
// the way the platform's `intValue`, `doubleValue`, `boolValue` and `description` do.
//
// Values share their JSON: a copy, a key of a dictionary and an element of an array are views
// into one immutable tree (the JSON library's, or a JsonDocument read from a reply), so reading a
// reply never copies it, however deep it is. Changing a value (mutableJson) first gives it a tree
// of its own when it shares one. Safe to hand between threads; one Value is used by one thread at
// a time.
class Value {
 public:
  Value();  // nil
  Value(const nlohmann::json& json);  // NOLINT: implicit on purpose, a Value is a JSON value
  Value(nlohmann::json&& json);       // NOLINT
  Value(const char* text);            // NOLINT
  Value(const std::string& text);     // NOLINT
  Value(std::string&& text);          // NOLINT
  Value(int number);                  // NOLINT
  Value(long number);                 // NOLINT
  Value(long long number);            // NOLINT
  Value(double number);               // NOLINT
  Value(bool flag);                   // NOLINT
  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  static Value null();

  bool isNil() const { return !node_; }
  bool isNull() const;      // JSON null (not nil)
  bool isNilOrNull() const { return isNil() || isNull(); }
  bool isString() const;
  bool isNumber() const;    // integer or real (not bool)
  bool isInteger() const;
  bool isBool() const;
  bool isArray() const;
  bool isObject() const;

  // The JSON value; nil reads as JSON null. For a value of a reply this builds the library's tree
  // of it (once, kept while the reply lives): readers use the readings below instead.
  const nlohmann::json& json() const;
  // The JSON value to change in place, made null first when nil, and copied first when this
  // value shares its tree with others (they keep what they had). The reference is for an
  // immediate change: a view taken of this value meanwhile shares what is changed.
  nlohmann::json& mutableJson();

  // Readings in the platform's way: a text is parsed from its start ("12abc" -> 12, "abc" -> 0),
  // a number is taken, true/false are 1/0, nil, null, arrays and dictionaries give 0.
  long long intValue() const;
  double doubleValue() const;
  // A text is true when it starts with Y, y, T, t or a non-zero digit (after spaces and sign).
  bool boolValue() const;
  // The text a text holds; a number's description ("12", "12.5"); "" for nil and null.
  std::string stringValue() const;
  // The text when this is a text, otherwise none.
  std::optional<std::string> string() const;
  // The same without a copy: a view valid while this value (or another view of its tree) lives.
  std::optional<std::string_view> stringView() const;
  // Debug-style description: texts as is, numbers as above, null as "<null>", nil as "(null)",
  // containers as compact JSON.
  std::string description() const;
  // Compact JSON text, as platform::jsonText writes the library's value (keys sorted, invalid
  // UTF-8 replaced); "null" for nil. A reply's value is written without building a tree of it.
  std::string jsonText() const;

  // A key of a dictionary value (nil when absent or when this is not a dictionary).
  Value operator[](std::string_view key) const;
  Value operator[](std::size_t index) const;
  std::size_t count() const;  // elements of an array or dictionary, 0 otherwise
  // The values of several keys of a dictionary in one pass over it: `keys` in ascending order
  // (as std::string_view compares), values[i] that of keys[i], nil when absent or when this is
  // not a dictionary. `values` has as many elements as `keys`.
  void valuesForKeys(std::span<const std::string_view> keys, std::span<Value> values) const;
  // Each key and value of a dictionary, in key order (nothing for anything else); the values
  // share this value's tree.
  void forEachEntry(const std::function<void(const std::string& key, const Value& value)>& fn) const;
  // Each element of an array, in order (nothing for anything else). With `readAheadBytes`, the
  // memory of the element a few places on is asked of the processor as each is handed out: a
  // loop over thousands of records then finds the next ones in cache instead of waiting for them.
  void forEachElement(const std::function<void(const Value& element)>& fn, std::size_t readAheadBytes = 0) const;

  // Equal as the library's values compare (numbers by value across integer and real); nil equals
  // only nil. Compares a reply's values where they lie.
  bool operator==(const Value& other) const;

  // The whole of a document read from text (a reply): its views share the document.
  static Value ofDocument(std::shared_ptr<const JsonDocument> document);

 private:
  Value(std::shared_ptr<const void> root, const void* node, bool inDocument);

  struct Number;
  std::optional<Number> number() const;
  void writeJson(std::string& out) const;

  // The JSON library's tree or a JsonDocument this value is part of, and this value within it
  // (null for nil).
  std::shared_ptr<const void> root_;
  const void* node_ = nullptr;
  bool inDocument_ = false;
};

// Shared number formatting: integers without a fraction, reals with the shortest form that
// reads back the same ("12.5", "0.1"), as the platform's number description prints them.
std::string numberDescription(double value);

}  // namespace platform

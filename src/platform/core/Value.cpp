/*
 * Reads JSON data through one handle, whichever of two storages holds it: a tree of the JSON
 * library or a JsonDocument. A Value pairs a shared owner (root_) with a raw pointer to one node
 * inside it (node_), and inDocument_ tells which type that pointer has, so the readers branch on
 * it. Children share the owner of their parent and keep the whole storage alive. A Value without a
 * node is nil, which is distinct from JSON null. Changes go through mutableJson(), which first
 * gives the value a tree of its own where needed.
 */
#include "platform/core/Value.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/JsonDocument.h"

namespace platform {

namespace {
// One lasting null, so that json() can return a reference even for a nil Value.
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
  // "abc" leaves `end` at `p` and gives 0, "12.5kg" gives 12.5, and the text "nan" counts as 0 as
  // well.
  if (end == p || std::isnan(d)) return 0;
  return d;
}

// Skips white space, takes one optional sign and reads digits up to the first other character: "
// -42px" gives -42 and "px" gives 0. A number out of range gives the nearest limit.
long long parseLeadingInt(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  long long v = 0;
  bool overflow = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    int digit = s[i] - '0';
    // Tested before multiplying, since signed overflow is undefined. With v at 922337203685477580
    // a digit 7 still fits, but an 8 lowers the bound to 922337203685477579 and sets the flag. The
    // remaining digits are then only skipped.
    if (v > (LLONG_MAX - digit) / 10) overflow = true;
    if (!overflow) v = v * 10 + digit;
    ++i;
  }
  // The text "-9223372036854775808" also ends here, because its digits exceed LLONG_MAX, and
  // LLONG_MIN is exactly its value.
  if (overflow) return negative ? LLONG_MIN : LLONG_MAX;
  return negative ? -v : v;
}
}  // namespace

// Writes a number with as few significant digits as still read back to the same double. Whole
// numbers below 1e15 appear without point or exponent. 3.0 gives "3", 0.1 stops at precision 1,
// and 1e20 gives "1e+20".
std::string numberDescription(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  char buf[40];
  // 17 significant digits restore any finite double, so the last round gives an exact text if no
  // earlier one did.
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

using Kind = JsonDocument::Kind;
using DocNode = JsonDocument::Node;

// The cast is unchecked: this is for nodes of a Value whose inDocument_ is false, while nodeOf and
// documentOf need it to be true.
const nlohmann::json& treeOf(const void* node) { return *static_cast<const nlohmann::json*>(node); }
const DocNode& nodeOf(const void* node) { return *static_cast<const DocNode*>(node); }
const JsonDocument& documentOf(const std::shared_ptr<const void>& root) {
  return *static_cast<const JsonDocument*>(root.get());
}

bool isNumberKind(Kind kind) { return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Real; }

// A number of a document as the JSON library converts it to a double.
double realOf(const DocNode& n) {
  if (n.kind == Kind::Integer) return static_cast<double>(n.integer);
  if (n.kind == Kind::Unsigned) return static_cast<double>(n.unsignedInteger);
  return n.real;
}

long long intOfReal(double d) {
  if (std::isnan(d)) return 0;
  // The bounds lie just inside the range of long long (about 9.223e18), because converting a
  // double outside that range is undefined. Between them the fraction is cut off: -2.9 gives -2.
  if (d >= 9.2e18) return LLONG_MAX;
  if (d <= -9.2e18) return LLONG_MIN;
  return static_cast<long long>(d);
}

// Skips white space, one sign and leading zeros, then judges the next character alone: "yes",
// "true" and "-007" are true, while "0", "0.5" and "on" are false.
bool boolOfText(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && s[i] == '0') ++i;
  if (i >= s.size()) return false;
  char c = s[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}
}  // namespace

Value::Value() = default;
// `node` must lie in the storage that `root` owns, and `inDocument` must match its type, as later
// casts depend on both.
Value::Value(std::shared_ptr<const void> root, const void* node, bool inDocument)
    : root_(std::move(root)), node_(node), inDocument_(inDocument) {}
Value::Value(const nlohmann::json& json) : Value(nlohmann::json(json)) {}
Value::Value(nlohmann::json&& json) {
  auto tree = ownTree(std::move(json));
  // Taken before the move below, which leaves `tree` empty.
  node_ = tree.get();
  root_ = std::move(tree);
}
// A null pointer gives an empty text, not a nil Value.
Value::Value(const char* text) : Value(nlohmann::json(std::string(text ? text : ""))) {}
Value::Value(const std::string& text) : Value(nlohmann::json(text)) {}
Value::Value(std::string&& text) : Value(nlohmann::json(std::move(text))) {}
Value::Value(int number) : Value(nlohmann::json(number)) {}
Value::Value(long number) : Value(nlohmann::json(number)) {}
Value::Value(long long number) : Value(nlohmann::json(number)) {}
Value::Value(double number) : Value(nlohmann::json(number)) {}
Value::Value(bool flag) : Value(nlohmann::json(flag)) {}
// A copy shares the storage; mutableJson() separates the two when one of them is changed.
Value::Value(const Value& other) = default;
// The node is cleared along with the owner, so a moved-from Value reads as nil instead of pointing
// into storage it no longer holds.
Value::Value(Value&& other) noexcept
    : root_(std::move(other.root_)), node_(std::exchange(other.node_, nullptr)), inDocument_(other.inDocument_) {}
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    root_ = std::move(other.root_);
    node_ = std::exchange(other.node_, nullptr);
    inDocument_ = other.inDocument_;
  }
  return *this;
}
Value::~Value() = default;

Value Value::null() { return Value(nlohmann::json(nullptr)); }

Value Value::ofDocument(std::shared_ptr<const JsonDocument> document) {
  if (!document) return Value();
  // Read before `document` is moved from, because the arguments of the call below are evaluated in
  // no fixed order.
  const DocNode* root = &document->root();
  return Value(std::move(document), root, true);
}

// False for nil: only a stored JSON null counts.
bool Value::isNull() const {
  if (!node_) return false;
  return inDocument_ ? nodeOf(node_).kind == Kind::Null : treeOf(node_).is_null();
}
bool Value::isString() const {
  if (!node_) return false;
  return inDocument_ ? nodeOf(node_).kind == Kind::String : treeOf(node_).is_string();
}
bool Value::isNumber() const {
  if (!node_) return false;
  return inDocument_ ? isNumberKind(nodeOf(node_).kind) : treeOf(node_).is_number();
}
bool Value::isInteger() const {
  if (!node_) return false;
  // The library counts unsigned numbers as integers too, which matches the two kinds accepted
  // below.
  if (!inDocument_) return treeOf(node_).is_number_integer();
  const Kind kind = nodeOf(node_).kind;
  return kind == Kind::Integer || kind == Kind::Unsigned;
}
bool Value::isBool() const {
  if (!node_) return false;
  if (!inDocument_) return treeOf(node_).is_boolean();
  const Kind kind = nodeOf(node_).kind;
  return kind == Kind::True || kind == Kind::False;
}
bool Value::isArray() const {
  if (!node_) return false;
  return inDocument_ ? nodeOf(node_).kind == Kind::Array : treeOf(node_).is_array();
}
bool Value::isObject() const {
  if (!node_) return false;
  return inDocument_ ? nodeOf(node_).kind == Kind::Object : treeOf(node_).is_object();
}

// Nil and JSON null both come back as null, so a caller that must tell them apart has to ask the
// Value itself.
const nlohmann::json& Value::json() const {
  if (!node_) return nullJson();
  return inDocument_ ? documentOf(root_).json(nodeOf(node_)) : treeOf(node_);
}

// Gives a tree that this Value alone holds. Nil becomes null, a document node is copied out, and a
// tree is copied when this Value is only a part of it or shares it, so copies and children taken
// earlier keep their contents. A part changed this way is detached from its parent. Fetch the
// reference again after copying this Value: the copy shares the tree, and a write through the old
// reference would reach it too.
nlohmann::json& Value::mutableJson() {
  if (!node_) {
    *this = Value(nlohmann::json(nullptr));
  } else if (inDocument_) {
    *this = Value(documentOf(root_).copy(nodeOf(node_)));
  } else if (node_ != root_.get() || root_.use_count() != 1) {
    *this = Value(nlohmann::json(treeOf(node_)));
  }
  // The tree was made here as a non-const object and nothing else refers to it.
  return const_cast<nlohmann::json&>(treeOf(node_));
}

long long Value::intValue() const {
  if (!node_) return 0;
  if (inDocument_) {
    const DocNode& n = nodeOf(node_);
    switch (n.kind) {
      case Kind::Integer: return n.integer;
      case Kind::Unsigned: return static_cast<long long>(n.unsignedInteger);
      case Kind::Real: return intOfReal(n.real);
      case Kind::True: return 1;
      case Kind::String: return parseLeadingInt(documentOf(root_).text(n));
      default: return 0;
    }
  }
  const auto& j = treeOf(node_);
  if (j.is_number_integer()) return j.get<long long>();
  if (j.is_number_unsigned()) return static_cast<long long>(j.get<unsigned long long>());
  if (j.is_number_float()) return intOfReal(j.get<double>());
  if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
  if (j.is_string()) return parseLeadingInt(j.get_ref<const std::string&>());
  return 0;
}

double Value::doubleValue() const {
  if (!node_) return 0;
  if (inDocument_) {
    const DocNode& n = nodeOf(node_);
    if (isNumberKind(n.kind)) return realOf(n);
    if (n.kind == Kind::True) return 1;
    // strtod needs a zero-terminated text, which a view does not promise, hence the copy.
    if (n.kind == Kind::String) return parseLeadingDouble(std::string(documentOf(root_).text(n)));
    return 0;
  }
  const auto& j = treeOf(node_);
  if (j.is_number()) return j.get<double>();
  if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
  if (j.is_string()) return parseLeadingDouble(j.get_ref<const std::string&>());
  return 0;
}

// A number is true unless it is zero, so the number 0.5 is true although the text "0.5" is false.
// Null and containers are false.
bool Value::boolValue() const {
  if (!node_) return false;
  if (inDocument_) {
    const DocNode& n = nodeOf(node_);
    if (n.kind == Kind::True || n.kind == Kind::False) return n.kind == Kind::True;
    if (isNumberKind(n.kind)) return realOf(n) != 0;
    if (n.kind == Kind::String) return boolOfText(documentOf(root_).text(n));
    return false;
  }
  const auto& j = treeOf(node_);
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number()) return j.get<double>() != 0;
  if (j.is_string()) return boolOfText(j.get_ref<const std::string&>());
  return false;
}

std::string Value::stringValue() const {
  if (!node_) return "";
  if (inDocument_) {
    const DocNode& n = nodeOf(node_);
    switch (n.kind) {
      case Kind::String: return std::string(documentOf(root_).text(n));
      case Kind::Unsigned: return std::to_string(n.unsignedInteger);
      case Kind::Integer: return std::to_string(n.integer);
      case Kind::Real: return numberDescription(n.real);
      case Kind::True: return "1";
      case Kind::False: return "0";
      default: return "";  // as below: a container has no text of its own
    }
  }
  const auto& j = treeOf(node_);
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
  if (auto view = stringView()) return std::string(*view);
  return std::nullopt;
}

// For a tree the view points straight into the stored text, so it lasts only while some Value
// holds that tree and must not be kept across mutableJson().
std::optional<std::string_view> Value::stringView() const {
  if (!isString()) return std::nullopt;
  if (inDocument_) return documentOf(root_).text(nodeOf(node_));
  return std::string_view(treeOf(node_).get_ref<const std::string&>());
}

// Tells nil, "(null)", from JSON null, "<null>", where stringValue() gives "" for both.
std::string Value::description() const {
  if (!node_) return "(null)";
  if (isNull()) return "<null>";
  if (isArray() || isObject()) return jsonText();
  return stringValue();
}

namespace {
// Compact JSON on one line. Bytes that are not valid UTF-8 become the replacement character, where
// the library's default would be to throw.
std::string libraryText(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

std::string Value::jsonText() const {
  std::string out;
  writeJson(out);
  return out;
}

// Appends to `out`, so that the recursion through a document's containers builds one string
// instead of joining many. Nil is written as null, as JSON has no other word for it.
void Value::writeJson(std::string& out) const {
  if (!node_) {
    out += "null";
    return;
  }
  if (!inDocument_) {
    out += libraryText(treeOf(node_));
    return;
  }
  const JsonDocument& doc = documentOf(root_);
  const DocNode& n = nodeOf(node_);
  switch (n.kind) {
    case Kind::Null: out += "null"; return;
    case Kind::False: out += "false"; return;
    case Kind::True: out += "true"; return;
    case Kind::Integer: out += std::to_string(n.integer); return;
    case Kind::Unsigned: out += std::to_string(n.unsignedInteger); return;
    // The library's own writing of a real and of a text's escapes, so that both forms read alike.
    case Kind::Real: out += libraryText(nlohmann::json(n.real)); return;
    case Kind::String: out += libraryText(nlohmann::json(std::string(doc.text(n)))); return;
    case Kind::Array:
      out += '[';
      for (std::size_t i = 0; i < n.span.count; ++i) {
        if (i) out += ',';
        Value(root_, &doc.element(n, i), true).writeJson(out);
      }
      out += ']';
      return;
    case Kind::Object: {
      out += '{';
      const JsonDocument::Member* member = doc.members(n);
      for (std::size_t i = 0; i < n.span.count; ++i, ++member) {
        if (i) out += ',';
        out += libraryText(nlohmann::json(std::string(doc.key(*member))));
        out += ':';
        Value(root_, &doc.value(*member), true).writeJson(out);
      }
      out += '}';
      return;
    }
  }
}

// Nil comes back for a missing key and for a Value that is no dictionary, so lookups can be
// chained without checks. A key that holds null gives a Value for which isNull() is true, not nil.
// The child takes a share of root_ and may outlive its parent.
Value Value::operator[](std::string_view key) const {
  if (!isObject()) return Value();
  if (inDocument_) {
    const DocNode* found = documentOf(root_).find(nodeOf(node_), key);
    return found ? Value(root_, found, true) : Value();
  }
  const auto& object = treeOf(node_).get_ref<const nlohmann::json::object_t&>();
  auto it = object.find(key);
  if (it == object.end()) return Value();
  return Value(root_, &it->second, false);
}

// Looks up several keys in one pass, which needs `keys` in ascending byte order. Keys a, c, d
// against a dictionary of a, b, d give the value of a, nil, and the value of d; a key listed after
// a greater one may already be passed and stay nil. The outputs are cleared first, so this Value
// must not be one of them.
void Value::valuesForKeys(std::span<const std::string_view> keys, std::span<Value> values) const {
  for (auto& value : values) value = Value();
  if (!isObject()) return;
  // The dictionary keeps its keys in order: one walk along both lists.
  if (inDocument_) {
    const JsonDocument& doc = documentOf(root_);
    const DocNode& object = nodeOf(node_);
    const JsonDocument::Member* it = doc.members(object);
    const JsonDocument::Member* end = it + object.span.count;
    for (std::size_t i = 0; i < keys.size() && i < values.size() && it != end; ++i) {
      while (it != end && doc.key(*it) < keys[i]) ++it;
      // The position stays put on a match, so a key listed twice gets its value both times.
      if (it != end && doc.key(*it) == keys[i]) values[i] = Value(root_, &doc.value(*it), true);
    }
    return;
  }
  const auto& object = treeOf(node_).get_ref<const nlohmann::json::object_t&>();
  auto it = object.begin();
  for (std::size_t i = 0; i < keys.size() && i < values.size() && it != object.end(); ++i) {
    while (it != object.end() && std::string_view(it->first) < keys[i]) ++it;
    if (it != object.end() && std::string_view(it->first) == keys[i]) values[i] = Value(root_, &it->second, false);
  }
}

Value Value::operator[](std::size_t index) const {
  // count() also counts the entries of a dictionary, so the bounds test alone would not do.
  if (!isArray() || index >= count()) return Value();
  if (inDocument_) return Value(root_, &documentOf(root_).element(nodeOf(node_), index), true);
  return Value(root_, &treeOf(node_)[index], false);
}

std::size_t Value::count() const {
  if (!isArray() && !isObject()) return 0;
  return inDocument_ ? nodeOf(node_).span.count : treeOf(node_).size();
}

void Value::forEachEntry(const std::function<void(const std::string& key, const Value& value)>& fn) const {
  // Walked through a copy: `fn` may reassign the very Value it was called on (a model setting its
  // own member from the dictionary that member holds), and the copy keeps the tree alive.
  const Value self = *this;
  // The extra owner also makes a mutableJson() call inside `fn` copy the tree instead of changing
  // the one being walked.
  if (!self.isObject()) return;
  if (self.inDocument_) {
    const JsonDocument& doc = documentOf(self.root_);
    const DocNode& object = nodeOf(self.node_);
    const JsonDocument::Member* member = doc.members(object);
    std::string key;
    for (std::size_t i = 0; i < object.span.count; ++i, ++member) {
      // One buffer serves each key in turn, so `fn` must copy a key it wants to keep.
      key.assign(doc.key(*member));
      fn(key, Value(self.root_, &doc.value(*member), true));
    }
    return;
  }
  const auto& tree = treeOf(self.node_);
  for (auto it = tree.begin(); it != tree.end(); ++it) fn(it.key(), Value(self.root_, &it.value(), false));
}

namespace {

constexpr std::size_t kCacheLine = 64;

// Asks for the first `bytes` of a dictionary's or an array's own storage. A dictionary's members
// are allocated right after it as the reply is read, so those bytes hold them; a prefetch is
// only a hint, and costs a little bandwidth when the memory lies otherwise.
void prefetch(const nlohmann::json& node, std::size_t bytes) {
  const void* storage = nullptr;
  if (node.is_object()) storage = &node.get_ref<const nlohmann::json::object_t&>();
  else if (node.is_array()) storage = &node.get_ref<const nlohmann::json::array_t&>();
  if (!storage) return;
  // One request for each cache line: 200 bytes ask at the offsets 0, 64, 128 and 192.
  for (std::size_t offset = 0; offset < bytes; offset += kCacheLine)
    __builtin_prefetch(static_cast<const char*>(storage) + offset);
}

// The same for a document's dictionary: its members, laid down together.
void prefetch(const JsonDocument& doc, const DocNode& node, std::size_t bytes) {
  if (node.kind != Kind::Object || node.span.count == 0) return;
  const char* storage = reinterpret_cast<const char*>(doc.members(node));
  for (std::size_t offset = 0; offset < bytes; offset += kCacheLine) __builtin_prefetch(storage + offset);
}

}  // namespace

// Calls `fn` for the elements in order, and not at all when this is no array. `readAheadBytes`
// says how much of a later element to request early; 0 turns that off.
void Value::forEachElement(const std::function<void(const Value& element)>& fn, std::size_t readAheadBytes) const {
  const Value self = *this;  // as forEachEntry: `fn` may reassign the Value it was called on
  if (!self.isArray()) return;
  // Far enough for the memory to arrive while the elements before it are handled.
  constexpr std::size_t kAhead = 4;
  if (self.inDocument_) {
    const JsonDocument& doc = documentOf(self.root_);
    const DocNode& array = nodeOf(self.node_);
    const std::size_t size = array.span.count;
    for (std::size_t i = 0; i < size; ++i) {
      // With ten elements, step 0 asks for element 4 and step 5 for element 9; the last four steps
      // have nothing left to ask for.
      if (readAheadBytes && i + kAhead < size) prefetch(doc, doc.element(array, i + kAhead), readAheadBytes);
      fn(Value(self.root_, &doc.element(array, i), true));
    }
    return;
  }
  const auto& elements = treeOf(self.node_).get_ref<const nlohmann::json::array_t&>();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (readAheadBytes && i + kAhead < elements.size()) prefetch(elements[i + kAhead], readAheadBytes);
    fn(Value(self.root_, &elements[i], false));
  }
}

// A number taken out of either storage, so that operator== can compare across them. Only the field
// that `kind` names has a meaning; the others are 0.
struct Value::Number {
  Kind kind;  // Integer, Unsigned or Real
  std::int64_t integer = 0;
  std::uint64_t unsignedInteger = 0;
  double real = 0;
};

std::optional<Value::Number> Value::number() const {
  if (!isNumber()) return std::nullopt;
  if (inDocument_) {
    const DocNode& n = nodeOf(node_);
    if (n.kind == Kind::Integer) return Number{Kind::Integer, n.integer, 0, 0};
    if (n.kind == Kind::Unsigned) return Number{Kind::Unsigned, 0, n.unsignedInteger, 0};
    return Number{Kind::Real, 0, 0, n.real};
  }
  const auto& j = treeOf(node_);
  // Tested first, because is_number_integer() is true for unsigned numbers as well.
  if (j.is_number_unsigned()) return Number{Kind::Unsigned, 0, j.get<std::uint64_t>(), 0};
  if (j.is_number_integer()) return Number{Kind::Integer, j.get<std::int64_t>(), 0, 0};
  return Number{Kind::Real, 0, 0, j.get<double>()};
}

// Compares by content, whichever storage each side uses. Nil equals nil alone, not JSON null. Two
// trees are left to the library; with a document on either side, containers are compared entry by
// entry, and each pair comes back through this operator. The checks run by kind, so a mismatch of
// kinds ends as false.
bool Value::operator==(const Value& other) const {
  if (!node_ || !other.node_) return !node_ && !other.node_;
  if (node_ == other.node_) return true;
  if (!inDocument_ && !other.inDocument_) return treeOf(node_) == treeOf(other.node_);
  // A reply's value against another: compared where they lie, as the library compares its values.
  if (isObject() || other.isObject()) {
    if (!isObject() || !other.isObject() || count() != other.count()) return false;
    // As many keys on both sides, each of one found alike on the other: the same keys.
    bool same = true;
    forEachEntry([&](const std::string& key, const Value& value) {
      // forEachEntry() cannot stop early, so after a mismatch the remaining entries are passed
      // without comparing. A key missing on the other side gives nil, which no stored value
      // equals, not even null.
      if (same) same = other[key] == value;
    });
    return same;
  }
  if (isArray() || other.isArray()) {
    if (!isArray() || !other.isArray() || count() != other.count()) return false;
    for (std::size_t i = 0; i < count(); ++i)
      if (!((*this)[i] == other[i])) return false;
    return true;
  }
  if (auto a = number()) {
    auto b = other.number();
    if (!b) return false;
    // The library's rules: the same kind by value; integer against real as reals; signed
    // against unsigned as signed.
    if (a->kind == b->kind) {
      if (a->kind == Kind::Integer) return a->integer == b->integer;
      if (a->kind == Kind::Unsigned) return a->unsignedInteger == b->unsignedInteger;
      return a->real == b->real;
    }
    const auto asReal = [](const Number& n) {
      return n.kind == Kind::Integer ? static_cast<double>(n.integer) : static_cast<double>(n.unsignedInteger);
    };
    // As reals, the integer 1 equals 1.0, and 9007199254740993 equals 9007199254740992.0, the
    // double it converts to.
    if (a->kind == Kind::Real) return a->real == asReal(*b);
    if (b->kind == Kind::Real) return asReal(*a) == b->real;
    // Only an Integer against an Unsigned is left here, such as a 5 stored as signed in one place
    // and as unsigned in the other.
    return a->kind == Kind::Integer ? a->integer == static_cast<std::int64_t>(b->unsignedInteger)
                                    : static_cast<std::int64_t>(a->unsignedInteger) == b->integer;
  }
  // A side that is no text gives an empty optional, which differs from any text, so the text "1"
  // does not equal the number 1.
  if (isString() || other.isString()) return stringView() == other.stringView();
  // true and 1 differ here, although intValue() gives 1 for both.
  if (isBool() || other.isBool()) return isBool() && other.isBool() && boolValue() == other.boolValue();
  return isNull() && other.isNull();
}

}  // namespace platform

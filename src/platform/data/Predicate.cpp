/*
 * Turns a format such as "age > %@ AND name == %@" and its arguments into a flat list of
 * comparisons that must all hold, then checks that list against an entity and runs it on objects.
 * FormatReader parses in one pass from left to right. A format it cannot read raises no exception:
 * the message is kept in the predicate, survives joining with && and comes out in validate.
 * evaluate reads only the comparisons, so validate belongs before it.
 */
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/data/FetchRequest.h"
#include "platform/data/ManagedObject.h"
#include "platform/data/Model.h"

namespace platform::data {

namespace {

const char* opText(Predicate::Op op) {
  switch (op) {
    case Predicate::Op::equal: return "==";
    case Predicate::Op::notEqual: return "!=";
    case Predicate::Op::less: return "<";
    case Predicate::Op::lessOrEqual: return "<=";
    case Predicate::Op::greater: return ">";
    case Predicate::Op::greaterOrEqual: return ">=";
  }
  return "?";
}

bool isKeyStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A reader of "key OP %@ AND ..." formats.
class FormatReader {
 public:
  FormatReader(std::string_view text, const std::vector<Operand>& arguments) : s_(text), args_(arguments) {}

  // The predicate, or nothing with error() saying why.
  std::optional<Predicate> read() {
    Predicate result;
    bool first = true;
    skipSpaces();
    if (atEnd()) return fail("the format is empty");
    // Each turn reads one "key OP %@" and then needs either the end or an AND. After an AND
    // another key must follow, so "a == %@ AND" fails with "a key was expected".
    while (true) {
      std::string key;
      if (atEnd() || !isKeyStart(s_[i_])) return fail("a key was expected at offset " + std::to_string(i_));
      while (!atEnd() && isKeyChar(s_[i_])) key += s_[i_++];
      skipSpaces();
      std::optional<Predicate::Op> op = readOp();
      if (!op) return fail("a comparison was expected after \"" + key + "\"");
      skipSpaces();
      // Values come only from the arguments and are never read from the text. At the very end
      // substr gives an empty view, so a format that stops after the comparison fails here too.
      if (s_.substr(i_, 2) != "%@") return fail("%@ was expected after \"" + key + "\"");
      i_ += 2;
      // next_ counts the arguments used so far; this catches too few of them, and the check after
      // the loop catches too many.
      if (next_ >= args_.size()) return fail("the format has more %@ than arguments");
      Predicate term = Predicate::compare(key, *op, args_[next_++]);
      result = first ? term : (result && term);
      first = false;
      skipSpaces();
      if (atEnd()) break;
      if (!readAnd()) return fail("AND was expected at offset " + std::to_string(i_));
      skipSpaces();
    }
    if (next_ != args_.size()) return fail("the format has fewer %@ than arguments");
    return result;
  }

 private:
  bool atEnd() const { return i_ >= s_.size(); }
  void skipSpaces() {
    while (!atEnd() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  std::optional<Predicate::Op> readOp() {
    // The first match wins, so the two-character forms must stand before the single ones. With "<"
    // ahead of "<=", the "=" would be left over where %@ is expected.
    static const std::pair<std::string_view, Predicate::Op> kOps[] = {
        {"==", Predicate::Op::equal},         {"!=", Predicate::Op::notEqual},
        {"<>", Predicate::Op::notEqual},      {"<=", Predicate::Op::lessOrEqual},
        {"=<", Predicate::Op::lessOrEqual},   {">=", Predicate::Op::greaterOrEqual},
        {"=>", Predicate::Op::greaterOrEqual}, {"=", Predicate::Op::equal},
        {"<", Predicate::Op::less},           {">", Predicate::Op::greater}};
    for (const auto& [text, op] : kOps) {
      if (s_.substr(i_, text.size()) == text) {
        i_ += text.size();
        return op;
      }
    }
    return std::nullopt;
  }
  bool readAnd() {
    if (s_.substr(i_, 2) == "&&") {
      i_ += 2;
      return true;
    }
    // Accepted in upper or lower case. The length is tested first to keep the indexes in range,
    // and the character after the word must not continue a name, so "ANDROID" is not taken as AND.
    if (s_.size() - i_ >= 3 && std::toupper(static_cast<unsigned char>(s_[i_])) == 'A' &&
        std::toupper(static_cast<unsigned char>(s_[i_ + 1])) == 'N' &&
        std::toupper(static_cast<unsigned char>(s_[i_ + 2])) == 'D' &&
        (s_.size() - i_ == 3 || !isKeyChar(s_[i_ + 3]))) {
      i_ += 3;
      return true;
    }
    return false;
  }
  std::optional<Predicate> fail(std::string message) {
    error_ = "cannot read the predicate \"" + std::string(s_) + "\": " + message;
    return std::nullopt;
  }

 public:
  const std::string& error() const { return error_; }

 private:
  std::string error_;

  std::string_view s_;
  // The text and the arguments are borrowed, not copied, so both must outlive the reader.
  const std::vector<Operand>& args_;
  std::size_t i_ = 0;
  std::size_t next_ = 0;
};

std::string valueDescription(const Value& v) {
  if (v.isNilOrNull()) return "nil";
  // Dumping adds quotes and escapes, so the text "5" can be told from the number 5 in messages.
  if (v.isString()) return v.json().dump();
  if (v.isBool()) return v.boolValue() ? "YES" : "NO";
  return v.description();
}

}  // namespace

Predicate Predicate::compare(std::string key, Op op, Operand value) {
  Predicate p;
  // The key is taken unchecked, since no entity is known yet; validate looks it up.
  p.comparisons_.push_back(Comparison{std::move(key), op, std::move(value.value)});
  return p;
}

Predicate Predicate::format(std::string_view format, std::initializer_list<Operand> arguments) {
  return Predicate::format(format, std::vector<Operand>(arguments));
}

Predicate Predicate::format(std::string_view format, const std::vector<Operand>& arguments) {
  FormatReader reader(format, arguments);
  if (auto p = reader.read()) return *p;
  Predicate invalid;
  invalid.error_ = reader.error();
  return invalid;
}

Predicate Predicate::operator&&(const Predicate& other) const {
  Predicate joined = *this;
  joined.comparisons_.insert(joined.comparisons_.end(), other.comparisons_.begin(), other.comparisons_.end());
  // When both sides are invalid, the left one's message is kept.
  if (!joined.error_) joined.error_ = other.error_;
  return joined;
}

std::optional<Error> Predicate::validate(const Entity& entity) const {
  if (error_) return Error{ErrorCode::invalidPredicate, *error_};
  for (const auto& c : comparisons_) {
    const Attribute* attribute = entity.attributeNamed(c.key);
    if (!attribute)
      return Error{ErrorCode::invalidPredicate, "\"" + c.key + "\" is not an attribute of " + entity.name()};
    // JSON attributes cannot be compared at all, and bytes only for being equal or not.
    if (attribute->type == AttributeType::json ||
        (attribute->type == AttributeType::binary && c.op != Op::equal && c.op != Op::notEqual))
      return Error{ErrorCode::invalidPredicate, "\"" + c.key + "\" of " + entity.name() + " cannot be compared that way"};
    // Without this, a value that cannot be converted would turn into nil in evaluate, and a list
    // compared by == with an integer attribute would match the objects that hold no value. A nil
    // given on purpose passes and asks for just those objects.
    if (!c.value.isNilOrNull() && coerceAttributeValue(attribute->type, c.value).isNil())
      return Error{ErrorCode::invalidPredicate, "the value " + valueDescription(c.value) + " cannot be compared with the " +
                                                    attributeTypeName(attribute->type) + " \"" + c.key + "\""};
  }
  return std::nullopt;
}

bool Predicate::evaluate(const ManagedObject& object) const {
  const Entity* entity = object.entity();
  if (!entity) return false;
  for (const auto& c : comparisons_) {
    const Attribute* attribute = entity->attributeNamed(c.key);
    if (!attribute) return false;
    const Value held = object.valueForKey(c.key);
    // Converted by the same function setValueForKey uses, so the text "5" matches an integer
    // attribute that holds 5.
    const Value wanted = coerceAttributeValue(attribute->type, c.value);
    bool match = false;
    if (c.op == Op::equal || c.op == Op::notEqual) {
      // Nil equals only nil. An object without a value therefore matches "!= 3", and one holding 3
      // matches "!= nil".
      const bool same = (held.isNil() || wanted.isNil()) ? held.isNil() == wanted.isNil()
                                                         : compareAttributeValues(attribute->type, held, wanted) == 0;
      match = (c.op == Op::equal) == same;
    } else if (!held.isNil() && !wanted.isNil()) {
      // Reached only when both sides have a value. Otherwise match stays false, so an object
      // without a value fits no ordering comparison, even though compareAttributeValues would sort
      // nil first.
      const int order = compareAttributeValues(attribute->type, held, wanted);
      match = (c.op == Op::less && order < 0) || (c.op == Op::lessOrEqual && order <= 0) ||
              (c.op == Op::greater && order > 0) || (c.op == Op::greaterOrEqual && order >= 0);
    }
    if (!match) return false;
  }
  return true;
}

std::string Predicate::description() const {
  if (error_) return "<invalid: " + *error_ + ">";
  // With no comparisons evaluate has nothing to fail on, so every object that has an entity
  // matches.
  if (comparisons_.empty()) return "TRUEPREDICATE";
  std::string out;
  for (const auto& c : comparisons_) {
    if (!out.empty()) out += " AND ";
    out += c.key + " " + opText(c.op) + " " + valueDescription(c.value);
  }
  return out;
}

}  // namespace platform::data

#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Date.h"
#include "platform/core/Value.h"
#include "platform/data/Error.h"

namespace platform::data {

class Entity;
class ManagedObject;

// A value a predicate compares with: anything a Value holds, a date, or an optional of either
// (an empty optional is nil).
struct Operand {
  Value value;

  Operand() = default;
  Operand(std::nullptr_t) {}  // NOLINT: nil
  template <class T>
    requires std::is_constructible_v<Value, T&&>
  Operand(T&& v) : value(std::forward<T>(v)) {}  // NOLINT: implicit on purpose
  Operand(Date date) : value(date.seconds) {}    // NOLINT
  template <class T>
  Operand(const std::optional<T>& v) {  // NOLINT
    if (v) value = Operand(*v).value;
  }
};

// Comparisons of attributes with values, joined by AND. A value is compared as the attribute's
// type holds it (5 and "5" are the same to an integer attribute, 5 and "5" the same to a text
// one); nil equals only nil, and nil is neither less nor greater than anything.
//
//   Predicate::equal("msgCategory", 5) && Predicate::equal("uid", uid)
//   Predicate::format("msgCategory == %@ AND uid == %@", {5, uid})
class Predicate {
 public:
  enum class Op { equal, notEqual, less, lessOrEqual, greater, greaterOrEqual };
  struct Comparison {
    std::string key;
    Op op = Op::equal;
    Value value;
  };

  // Matches everything.
  Predicate() = default;
  static Predicate compare(std::string key, Op op, Operand value);
  static Predicate equal(std::string key, Operand value) { return compare(std::move(key), Op::equal, std::move(value)); }
  static Predicate notEqual(std::string key, Operand value) { return compare(std::move(key), Op::notEqual, std::move(value)); }
  static Predicate less(std::string key, Operand value) { return compare(std::move(key), Op::less, std::move(value)); }
  static Predicate lessOrEqual(std::string key, Operand value) { return compare(std::move(key), Op::lessOrEqual, std::move(value)); }
  static Predicate greater(std::string key, Operand value) { return compare(std::move(key), Op::greater, std::move(value)); }
  static Predicate greaterOrEqual(std::string key, Operand value) { return compare(std::move(key), Op::greaterOrEqual, std::move(value)); }

  // Reads "key OP %@ [AND key OP %@ ...]" with OP one of == = != <> < <= > >= (AND also as &&,
  // any case), filling each %@ from `arguments` in order. A format it cannot read gives a
  // predicate whose fetches fail with that error.
  static Predicate format(std::string_view format, std::initializer_list<Operand> arguments);
  static Predicate format(std::string_view format, const std::vector<Operand>& arguments);

  Predicate operator&&(const Predicate& other) const;

  const std::vector<Comparison>& comparisons() const { return comparisons_; }
  bool isValid() const { return !error_; }
  const std::optional<std::string>& formatError() const { return error_; }
  // Checks the keys and values against an entity: every key an attribute that can be compared,
  // every value one its type can hold.
  std::optional<Error> validate(const Entity& entity) const;
  // Whether the object's current values match (the predicate validated for its entity).
  bool evaluate(const ManagedObject& object) const;
  // "msgCategory == 5 AND uid == \"u1\"".
  std::string description() const;

 private:
  std::vector<Comparison> comparisons_;
  std::optional<std::string> error_;
};

struct SortDescriptor {
  std::string key;
  bool ascending = true;
};

// What a fetch asks for. Without sort descriptors objects come in the order they were stored,
// then the context's unsaved inserts in the order they were made.
struct FetchRequest {
  std::string entityName;
  std::optional<Predicate> predicate;
  std::vector<SortDescriptor> sortDescriptors;
  std::size_t fetchLimit = 0;  // 0: no limit
  // For a results controller: read the matches' rows and sort values at once, and their objects
  // this many at a time, as they are asked for (0: every object at once).
  std::size_t fetchBatchSize = 0;

  FetchRequest() = default;
  explicit FetchRequest(std::string entity) : entityName(std::move(entity)) {}
};

// The matches of a fetch as the store holds them, without their objects: their rows in the
// fetch's order and, row by row, the values of its sort descriptors.
struct StoredMatches {
  std::vector<std::int64_t> primaryKeys;
  std::vector<Value> sortValues;  // primaryKeys.size() x sortDescriptors.size()
};

}  // namespace platform::data

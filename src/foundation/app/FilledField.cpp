/*
 * Decides whether a reply may write a field by comparing its present reading with the one taken
 * after the last fill.
 */
#include "foundation/app/FilledField.h"

namespace vorn {

platform::Value FilledField::now() const { return reading_ ? reading_() : platform::Value(); }

bool FilledField::empty(const platform::Value& value) {
  if (value.isNilOrNull()) return true;
  if (value.isString()) return value.stringValue().empty();
  if (!value.isArray()) return false;
  for (std::size_t i = 0; i < value.count(); ++i)
    if (!empty(value[i])) return false;
  return true;
}

bool FilledField::takes() const {
  const platform::Value held = now();
  return empty(held) || (filled_ && held == *filled_);
}

bool FilledField::fill(const std::function<void()>& put) {
  if (!takes()) return false;
  if (put) put();
  // Read back from the field, not taken from the reply, since a field may alter what it is given.
  filled_ = now();
  return true;
}

}  // namespace vorn

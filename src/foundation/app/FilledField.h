#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "foundation/app/AskedFields.h"
#include "platform/core/Value.h"

namespace vorn {

// A field a reply fills for the user (the first of the numbers recharged before, a saved role): it
// takes a reply's value only while it is empty or still holds what a reply last put there, never
// over what the user typed, picked or chose, whenever that was: before the reply was asked (a number
// typed, then a choice that asks the numbers again) or while it was on its way. The rest of the
// reply (the list offered) still counts. The page owns it beside the field.
//
//   FilledField number_{AskedFields::textOf(field)};
//   reply:  number_.fill([&] { field->setText(first); });
//
// A reading that went reads as empty. Main run loop only.
class FilledField {
 public:
  FilledField() = default;  // reads nothing: empty
  explicit FilledField(AskedFields::Reading reading) : reading_(std::move(reading)) {}

  // Whether a reply may fill the field now.
  bool takes() const;
  // Fills it with `put` when it takes a reply; what it then holds is the replies'. Whether it did.
  bool fill(const std::function<void()>& put);

  // Whether a reading is empty: nil, null, an empty text, or a list of such.
  static bool empty(const platform::Value& value);

 private:
  platform::Value now() const;

  AskedFields::Reading reading_;
  std::optional<platform::Value> filled_;  // what the last fill left
};

}  // namespace vorn

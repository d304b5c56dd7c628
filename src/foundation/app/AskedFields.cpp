/*
 * Stores the readings beside the values they gave, and later calls them again to compare.
 */
#include "foundation/app/AskedFields.h"

#include "platform/ui/TextField.h"

namespace vorn {

AskedFields AskedFields::now(std::vector<Reading> readings) {
  AskedFields asked;
  for (const auto& reading : readings) asked.asked_.push_back(reading ? reading() : platform::Value());
  // Moved only after the loop has called them. Both lists keep the same order and length, which
  // stand() needs to compare by index.
  asked.readings_ = std::move(readings);
  return asked;
}

AskedFields::Reading AskedFields::textOf(const std::weak_ptr<ui::TextField>& field) {
  return [field] {
    auto shown = field.lock();
    return platform::Value(shown ? shown->text() : std::string());
  };
}

bool AskedFields::stand() const {
  for (std::size_t i = 0; i < readings_.size(); ++i)
    if ((readings_[i] ? readings_[i]() : platform::Value()) != asked_[i]) return false;
  return true;
}

}  // namespace vorn

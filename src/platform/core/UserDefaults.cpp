/*
 * Keeps settings in memory as one dictionary and writes the whole of it to a property-list file.
 * Readers look a key up in values_ and let Value convert it; setters pass through store(), which
 * drops unchanged values and otherwise calls changed(). That marks the dictionary dirty and posts
 * a single save to the main run loop, so several changes share one write. synchronize() and the
 * destructor call the same save() directly.
 */
#include "platform/core/UserDefaults.h"

#include <nlohmann/json.hpp>

#include "platform/core/Bundle.h"
#include "platform/core/Home.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"

namespace platform {

std::shared_ptr<UserDefaults> UserDefaults::standard() {
  return sharedInstance<UserDefaults>([] {
    std::string name = Bundle::main()->bundleIdentifier();
    if (name.empty()) name = "preferences";  // a bundle without Info.plist still keeps its settings
    auto defaults = std::make_shared<UserDefaults>(Home::preferences() / (name + ".plist"));
    // Whoever still holds the dropped instance, the file holds its changes after a reset.
    registerReset([weak = std::weak_ptr<UserDefaults>(defaults)] {
      if (auto dropped = weak.lock()) dropped->synchronize();
    });
    return defaults;
  });
}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)), values_(nlohmann::json::object()) {
  Value stored = PropertyList::readStored(file_);
  // Anything but a dictionary is ignored, so values_ stays the empty dictionary made above.
  if (stored.isObject()) values_ = std::move(stored);
}

// A save still posted holds only a weak pointer and finds nothing from here on, so waiting changes
// are written now.
UserDefaults::~UserDefaults() { save(); }

Value UserDefaults::objectForKey(const std::string& key) const { return values_[key]; }

bool UserDefaults::boolForKey(const std::string& key) const { return values_[key].boolValue(); }

long long UserDefaults::integerForKey(const std::string& key) const { return values_[key].intValue(); }

double UserDefaults::doubleForKey(const std::string& key) const { return values_[key].doubleValue(); }

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  Value v = values_[key];
  // A boolean is not a number to Value, so it gives no text.
  if (v.isString() || v.isNumber()) return v.stringValue();
  return std::nullopt;
}

std::optional<Date> UserDefaults::dateForKey(const std::string& key) const { return PropertyList::dateOf(values_[key]); }

Value UserDefaults::dictionaryForKey(const std::string& key) const {
  Value v = values_[key];
  // Dates and data are also held as dictionaries, in a tagged form, and must not pass for one of
  // the app's own.
  if (!v.isObject() || PropertyList::isDate(v.json()) || PropertyList::dataOf(v)) return Value();
  return v;
}

Value UserDefaults::arrayForKey(const std::string& key) const {
  Value v = values_[key];
  return v.isArray() ? v : Value();
}

bool UserDefaults::setObject(const Value& value, const std::string& key) {
  if (value.isNil()) {
    removeObjectForKey(key);
    return true;
  }
  // Only a test of whether a property list can hold the value, made before anything changes; the
  // result is not used.
  if (!PropertyList::serialize(value, PropertyList::Format::Binary)) return false;
  return store(key, value.json());
}

void UserDefaults::setBool(bool value, const std::string& key) { store(key, value); }
void UserDefaults::setInteger(long long value, const std::string& key) { store(key, value); }
void UserDefaults::setDouble(double value, const std::string& key) { setObject(Value(value), key); }
void UserDefaults::setString(const std::string& value, const std::string& key) { setObject(Value(value), key); }
void UserDefaults::setDate(Date value, const std::string& key) { store(key, PropertyList::dateJson(value)); }

void UserDefaults::removeObjectForKey(const std::string& key) {
  if (!values_.json().contains(key)) return;
  values_.mutableJson().erase(key);
  changed();
}

bool UserDefaults::store(const std::string& key, nlohmann::json value) {
  const auto& current = values_.json();
  if (auto it = current.find(key); it != current.end() && *it == value) return true;
  // mutableJson() may move values_ to a fresh tree when a copy is held elsewhere, so `current` and
  // `it` must not be used after this call.
  values_.mutableJson()[key] = std::move(value);
  changed();
  return true;
}

void UserDefaults::changed() {
  dirty_ = true;
  if (saveScheduled_) return;
  saveScheduled_ = true;
  RunLoop::main().post([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->save();
  });
}

bool UserDefaults::save() {
  // Cleared even when the write below fails, so that the next change posts a new save; dirty_
  // stays set until a write succeeds.
  saveScheduled_ = false;
  if (!dirty_) return true;
  if (PropertyList::write(values_, file_, true, PropertyList::Format::Binary)) dirty_ = false;
  return !dirty_;
}

bool UserDefaults::synchronize() { return save(); }

// The caller shares the tree, and the next change here copies it first, so the returned dictionary
// keeps its contents.
Value UserDefaults::dictionaryRepresentation() const { return values_; }

}  // namespace platform

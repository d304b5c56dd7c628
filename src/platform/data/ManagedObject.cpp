/*
 * Keeps one object's attribute values in a map and passes relationship work on to the context the
 * object belongs to. Attribute writes funnel through setValueForKey, which finds the key in the
 * entity, converts the value, stores it, tells the context and then the observers; the typed
 * getters read back through valueForKey. The relationship methods check their arguments here and
 * leave the change itself to the context. That context is held weakly, so each of them locks it
 * first and gives an empty or false result when it is gone.
 */
#include "platform/data/ManagedObject.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/data/Context.h"
#include "platform/data/Model.h"

namespace platform::data {

namespace {
// Bytes are held only by values built in code (the library's binary): a value of a reply is
// read as it lies, never made into a tree to ask.
bool holdsBytes(const Value& v) {
  if (v.isNilOrNull() || v.isString() || v.isNumber() || v.isBool() || v.isArray() || v.isObject()) return false;
  return v.json().is_binary();
}
}  // namespace

ManagedObject::~ManagedObject() {
  // The context may have gone before its objects, so it is locked rather than assumed; the lock
  // also keeps it alive during the call.
  if (auto context = context_.lock()) context->forget(*this);
}

std::string ManagedObject::entityName() const { return entity_ ? entity_->name() : std::string(); }

Value ManagedObject::valueForKey(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? Value() : it->second;
}

void ManagedObject::setValueForKey(const Value& value, const std::string& key) {
  const Attribute* attribute = entity_ ? entity_->attributeNamed(key) : nullptr;
  if (!attribute) {
    // A relationship is not set from a value; anything else is the class's to judge.
    if (!entity_ || !entity_->relationshipNamed(key)) setValueForUndefinedKey(value, key);
    return;
  }
  Value converted = coerceAttributeValue(attribute->type, value);
  // Compared after conversion, so writing the text "5" to an integer attribute that holds 5 is no
  // change: the context is not told and no observer runs.
  if (valueForKey(key) == converted) return;
  willChangeValueForKey(key);
  // Nil is kept as a missing entry, which is why dictionaryValue can copy the map as it stands.
  if (converted.isNil()) values_.erase(key);
  else values_[key] = std::move(converted);
  // The context hears of the change before didChangeValueForKey, so an observer sees both the new
  // value and a context that knows of it.
  if (auto context = context_.lock()) context->noteChanged(*this);
  didChangeValueForKey(key);
}

void ManagedObject::setValuesForKeysWithDictionary(const Value& dictionary) {
  if (!dictionary.isObject()) return;
  // Each entry takes the normal path, with its own conversion and notification; attributes the
  // dictionary does not name keep their values.
  dictionary.forEachEntry([this](const std::string& key, const Value& value) { setValueForKey(value, key); });
}

void ManagedObject::setDateForKey(std::optional<Date> date, const std::string& key) {
  setValueForKey(date ? Value(date->seconds) : Value(), key);
}

std::optional<long long> ManagedObject::integerForKey(const std::string& key) const {
  Value v = valueForKey(key);
  // Checked before converting, so that an attribute without a value can be told from one that
  // holds 0.
  if (v.isNilOrNull()) return std::nullopt;
  return v.intValue();
}

std::optional<double> ManagedObject::doubleForKey(const std::string& key) const {
  Value v = valueForKey(key);
  if (v.isNilOrNull()) return std::nullopt;
  return v.doubleValue();
}

std::optional<bool> ManagedObject::boolForKey(const std::string& key) const {
  Value v = valueForKey(key);
  if (v.isNilOrNull()) return std::nullopt;
  return v.boolValue();
}

std::optional<std::string> ManagedObject::textForKey(const std::string& key) const {
  Value v = valueForKey(key);
  // Numbers and Booleans pass and come back as their text; lists, dictionaries and bytes count as
  // having none.
  if (v.isNilOrNull() || v.isArray() || v.isObject() || holdsBytes(v)) return std::nullopt;
  return v.stringValue();
}

std::optional<Date> ManagedObject::dateForKey(const std::string& key) const {
  Value v = valueForKey(key);
  // Stricter than the number getters: a text is not read as a date, just as a date attribute does
  // not accept one.
  if (!v.isNumber()) return std::nullopt;
  return Date{v.doubleValue()};
}

std::optional<std::string> ManagedObject::bytesForKey(const std::string& key) const {
  Value v = valueForKey(key);
  if (!holdsBytes(v)) return std::nullopt;
  const auto& bytes = v.json().get_binary();
  return std::string(bytes.begin(), bytes.end());
}

Value ManagedObject::dictionaryValue() const {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : values_) out[key] = value.json();
  return Value(std::move(out));
}

std::shared_ptr<ManagedObject> ManagedObject::objectForKey(const std::string& key) const {
  auto context = context_.lock();
  auto it = toOne_.find(key);
  if (!context || it == toOne_.end()) return nullptr;
  // Only the target's id is kept here, so the object is looked up on each call and this reference
  // does not keep it alive.
  return context->objectWithID(it->second);
}

bool ManagedObject::setObjectForKey(const std::shared_ptr<ManagedObject>& object, const std::string& key) {
  auto context = context_.lock();
  const Relationship* relationship = entity_ ? entity_->relationshipNamed(key) : nullptr;
  if (!context || !relationship || relationship->toMany) return false;
  // Null skips these checks because it clears the relationship. Otherwise both objects must live
  // in the very same context, and the entity is matched by name.
  if (object && (object->context_.lock() != context || object->entityName() != relationship->destination)) return false;
  return context->setToOne(*this, *relationship, object.get());
}

std::vector<std::shared_ptr<ManagedObject>> ManagedObject::objectsForKey(const std::string& key) const {
  std::vector<std::shared_ptr<ManagedObject>> out;
  auto context = context_.lock();
  const Relationship* relationship = entity_ ? entity_->relationshipNamed(key) : nullptr;
  if (!context || !relationship || !relationship->toMany) return out;
  // Reading may first have to load the member ids, and the context takes the object as non-const
  // for that; toMany_ is mutable for the same reason.
  auto& self = const_cast<ManagedObject&>(*this);
  if (!context->ensureMembers(self, *relationship)) return out;
  for (const auto& id : toMany_[key].ids)
    if (auto member = context->objectWithID(id)) out.push_back(member);
  return out;
}

bool ManagedObject::addObject(const std::shared_ptr<ManagedObject>& object, const std::string& key) {
  auto context = context_.lock();
  const Relationship* relationship = entity_ ? entity_->relationshipNamed(key) : nullptr;
  if (!context || !object || !relationship || !relationship->toMany) return false;
  if (object->context_.lock() != context || object->entityName() != relationship->destination) return false;
  return context->addMember(*this, *relationship, *object);
}

bool ManagedObject::removeObject(const std::shared_ptr<ManagedObject>& object, const std::string& key) {
  auto context = context_.lock();
  const Relationship* relationship = entity_ ? entity_->relationshipNamed(key) : nullptr;
  if (!context || !object || !relationship || !relationship->toMany) return false;
  if (object->context_.lock() != context) return false;
  return context->removeMember(*this, *relationship, *object);
}

void ManagedObject::willChangeValueForKey(const std::string& key) { ++changeDepth_[key]; }

void ManagedObject::didChangeValueForKey(const std::string& key) {
  auto it = changeDepth_.find(key);
  if (it == changeDepth_.end()) return;  // unbalanced: nothing was announced as changing
  // With two nested pairs the depth goes 1, 2, then 1 here, which returns, then 0, which goes on
  // to notify.
  if (--it->second > 0) return;
  // Erased before the observers run, so one that changes the same key again starts a fresh count
  // and causes its own notification.
  changeDepth_.erase(it);
  // A copy is walked because an observer may add or remove observers while it runs; such changes
  // count from the next notification.
  const auto observers = observers_;
  for (const auto& o : observers)
    if (o.key == key) o.fn(*this, key);
}

void ManagedObject::addValueObserver(const void* owner, const std::string& key, ValueObserver observer) {
  observers_.push_back(Observer{owner, key, std::move(observer)});
}

void ManagedObject::removeValueObserver(const void* owner) {
  // The owner is only compared as an address, and its observers go for every key at once.
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.owner == owner; }),
                   observers_.end());
}

}  // namespace platform::data

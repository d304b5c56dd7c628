/*
 * Reaches a stored push's articles through the key-based calls of ManagedObject, always under the
 * key "list", and separately turns one reply item into the attributes of a push. That conversion
 * is static and touches no stored object.
 */
#include "store/NewRemoteEntityModel.h"

#include <nlohmann/json.hpp>

#include "messages/records/MessageTimes.h"
#include "platform/core/PropertyList.h"

namespace vorn {

std::vector<std::shared_ptr<NewRemoteEntityItemModel>> NewRemoteEntityModel::list() const {
  std::vector<std::shared_ptr<NewRemoteEntityItemModel>> items;
  for (auto& object : objectsForKey("list")) {
    // Objects of another class are skipped, so the result can be shorter than the stored set but
    // holds no null.
    if (auto item = std::dynamic_pointer_cast<NewRemoteEntityItemModel>(object)) items.push_back(std::move(item));
  }
  return items;
}

void NewRemoteEntityModel::addListObject(const std::shared_ptr<NewRemoteEntityItemModel>& value) {
  addObject(value, "list");
}

void NewRemoteEntityModel::removeListObject(const std::shared_ptr<NewRemoteEntityItemModel>& value) {
  removeObject(value, "list");
}

void NewRemoteEntityModel::addList(const std::vector<std::shared_ptr<NewRemoteEntityItemModel>>& values) {
  // The pair encloses the whole batch and must stay balanced around the loop.
  willChangeValueForKey("list");
  for (const auto& value : values) addObject(value, "list");
  didChangeValueForKey("list");
}

void NewRemoteEntityModel::removeList(const std::vector<std::shared_ptr<NewRemoteEntityItemModel>>& values) {
  willChangeValueForKey("list");
  for (const auto& value : values) removeObject(value, "list");
  didChangeValueForKey("list");
}

void NewRemoteEntityModel::setAttributeValue(const platform::Value& value, const std::string& key) {
  setValueForKey(value, key);
}

// All checks come before the dictionary is built, so the result is either nil or has both keys.
// The date is stored in property-list form, while pushid keeps the JSON type it came with.
platform::Value NewRemoteEntityModel::transfromWithGetDict(const platform::Value& item) {
  const auto pushtimeText = item["pushtime"].string();
  if (!pushtimeText) return {};
  const auto pushtime = MessageTimes::dateFromText(*pushtimeText);
  if (!pushtime) return {};
  const auto pushid = item["pushid"];
  const auto list = item["list"];
  if (pushid.isNilOrNull() || list.isNilOrNull()) return {};
  return platform::Value(
      nlohmann::json{{"pushtime", platform::PropertyList::dateJson(*pushtime)}, {"pushid", pushid.json()}});
}

}  // namespace vorn

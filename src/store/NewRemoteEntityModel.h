#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Date.h"
#include "platform/core/Value.h"
#include "platform/data/ManagedObject.h"
#include "store/NewRemoteEntityItemModel.h"

namespace vorn {

// A news push with its articles: the object class of the entity "NewRemoteEntityModel" of the
// messages store. Main run loop only.
class NewRemoteEntityModel : public platform::data::ManagedObject {
 public:
  std::optional<std::string> pushid() const { return textForKey("pushid"); }
  std::optional<platform::Date> pushtime() const { return dateForKey("pushtime"); }
  // The articles (an unordered set; here in the order they were added).
  std::vector<std::shared_ptr<NewRemoteEntityItemModel>> list() const;

  void addListObject(const std::shared_ptr<NewRemoteEntityItemModel>& value);
  void removeListObject(const std::shared_ptr<NewRemoteEntityItemModel>& value);
  void addList(const std::vector<std::shared_ptr<NewRemoteEntityItemModel>>& values);
  void removeList(const std::vector<std::shared_ptr<NewRemoteEntityItemModel>>& values);
  // One attribute, with change notifications around it.
  void setAttributeValue(const platform::Value& value, const std::string& key);

  // One item of the news push reply as {"pushtime": date, "pushid"}; nil when its "pushtime" is
  // missing or not "yyyy/MM/dd HH:mm:ss", or it has no "pushid" or "list". The articles ("list")
  // stay with the item: the store takes them from there (CoreDataManager::Articles).
  static platform::Value transfromWithGetDict(const platform::Value& item);
};

}  // namespace vorn

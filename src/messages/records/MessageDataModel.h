#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Date.h"
#include "platform/core/Value.h"
#include "platform/data/ManagedObject.h"

namespace vorn {

// A stored message: the object class of the entity "MessageDataModel" of the messages store.
// Categories: 1 news, 2 order message, 3 notice, 4 activity, 5 order assistant (2 and 5 belong
// to one user, `uid`). Typed readings over the keyed attributes; setting a key the entity does
// not define does nothing. Main run loop only.
class MessageDataModel : public platform::data::ManagedObject {
 public:
  std::optional<long long> msgCategory() const { return integerForKey("msgCategory"); }
  std::optional<long long> msgType() const { return integerForKey("msgType"); }
  std::optional<std::string> iD() const { return textForKey("iD"); }
  std::optional<std::string> uid() const { return textForKey("uid"); }
  std::optional<std::string> title() const { return textForKey("title"); }
  std::optional<std::string> content() const { return textForKey("content"); }
  std::optional<platform::Date> time() const { return dateForKey("time"); }
  bool isRead() const { return boolForKey("isRead").value_or(false); }
  // JSON text of the message's extra fields ("inEffect" among them for category 5).
  std::optional<std::string> parmeters() const { return textForKey("parmeters"); }
  std::optional<std::string> pushid() const { return textForKey("pushid"); }
  // The news push of a news message with articles (a NewRemoteEntityModel), or null.
  template <class T = platform::data::ManagedObject>
  std::shared_ptr<T> newRemoteEntityModel() const {
    return objectForKeyAs<T>("newRemoteEntityModel");
  }

  void setIsRead(bool read) { setValueForKey(read, "isRead"); }
  void setParmeters(const std::string& text) { setValueForKey(text, "parmeters"); }
  // One attribute, with change notifications around it.
  void setAttributeValue(const platform::Value& value, const std::string& key) { setValueForKey(value, key); }
};

}  // namespace vorn

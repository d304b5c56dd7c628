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
//
// The three transforms turn what arrives (a push payload, an element of the personal-message
// poll, an element of the broadcast poll) into a stored-message record, the dictionary the
// messages store inserts: "msgCategory" (integer), "iD", "uid", "title", "content" (texts),
// "time" (a property-list date), "parmeters" (JSON text) and "pushid" (text, when given). They
// return nil for a record they refuse and store nothing themselves. The logged-in user's id is
// handed in by the caller (the session centre owns it; this record class sits below it):
// none when nobody is logged in. Time texts are read in the device's zone (MessageTimes).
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

  // A remote notification's payload: {"aps": {"alert": {"title", "body"}}, "msgCategory",
  // "msgId", "pushid"?, "userId"?, "updateTime"?, any other keys}. A payload without an "aps"
  // dictionary gives an empty record (nothing of it is stored). Refused: no alert dictionary, no
  // category, title, body or message id, an "updateTime" that is not "yyyy/MM/dd HH:mm:ss", or a
  // "userId" other than the logged-in user's (also while nobody is logged in). Without
  // "updateTime" the message is dated now; "parmeters" holds every key but "aps" (and
  // "inEffect": true for category 5).
  static platform::Value tranformWithRemoteNotificationInfo(const platform::Value& info,
                                                            const std::optional<std::string>& loginUserID);
  // One personal message of the poll: {"Id", "Title", "Content", "Parmeters": {"msgCategory",
  // "updateTime", "userId"?, "pushid"?, ...}}. Refused when a required key is missing, the time
  // does not read, or "userId" names another user than the logged-in one. "parmeters" is the
  // JSON text of "Parmeters" (with "inEffect": true for category 5).
  static platform::Value tranformWithUserInfoDict(const platform::Value& dict,
                                                  const std::optional<std::string>& loginUserID);
  // One broadcast of the poll: {"Id", "Title", "Content", "Time", "Parmeters": {"msgCategory",
  // "pushid"?}}. Refused when a required key is missing or the time does not read. No "uid".
  static platform::Value tranformWithBoardCastDict(const platform::Value& dict);
};

}  // namespace vorn

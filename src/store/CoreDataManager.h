#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/data/Context.h"
#include "platform/data/Error.h"
#include "platform/data/ResultsController.h"

namespace vorn {

class MessageDataModel;
class MessageItem;
class NewRemoteEntityModel;
class PersistentStoreStack;
class User;

// The object stores: the messages store ("messagedb.sqlite": messages, news pushes and their
// articles) and the user store ("userdb.sqlite"), each opened on first use. One instance per
// process; main run loop only. Everything runs synchronously except inserting messages, which
// runs on a later turn of the run loop.
//
// Categories 2 (order messages) and 5 (order assistant) belong to one user: their reads take
// the user id, and deleting or marking them touches only the logged-in user's messages
// (LoginUserSource). The other categories are the device's.
class CoreDataManager : public std::enable_shared_from_this<CoreDataManager> {
 public:
  using Error = platform::data::Error;
  using Messages = std::vector<std::shared_ptr<MessageDataModel>>;
  using ErrorAndMessages = std::function<void(std::optional<Error>, Messages)>;
  using ErrorAndSuccess = std::function<void(std::optional<Error>, bool)>;

  // Key selectors of messageIsExistKey.
  static constexpr int kKeyPushid = 0;
  static constexpr int kKeyID = 1;

  // The user default that holds where the next broadcast poll begins: the end of the last one
  // whose messages the messages store keeps. It goes when the store is set aside (damaged, or
  // of another model), so that the day's broadcasts come again into the new one.
  static constexpr const char* kBroadcastTimeKey = "messageBroadcastTime";

  static std::shared_ptr<CoreDataManager> shareManager();

  // True when the messages store, damaged, was set aside and messages of it could not be read
  // back into the new one (messages that still read are carried over), until lostMessagesTold().
  // The store keeps that with the messages it took over, so that a start that ends before telling
  // it leaves it to the next one. For the start: the store is opened here when a mark of damage or
  // the note of a take-over lies beside it, so that what it lost is known at once; otherwise it
  // opens on first use, as ever.
  bool hasUntoldLostMessages();
  // What the messages store's take-over lost has been told (or there was nothing to tell): the
  // store forgets it.
  void lostMessagesTold();

  std::shared_ptr<PersistentStoreStack> messageStoreStack();
  std::shared_ptr<PersistentStoreStack> userStoreStack();
  std::shared_ptr<platform::data::Context> messagesContext();
  std::shared_ptr<platform::data::Context> userContext();

  // The articles of news pushes, each the list the server sent.
  using Articles = std::vector<platform::Value>;

  // Stores message records ({"msgCategory", "iD", "uid", "title", "content", "time", "parmeters",
  // "pushid"}, dates as seconds since 1970 or property-list dates; news messages with articles
  // also "newEntity": {"pushid", "pushtime", "list"}) on a later turn of the run loop, skipping
  // records without "iD", records whose iD or pushid is stored already, and news records
  // without articles. Then calls back with the messages stored, or with the save error and none
  // (nothing of the call is kept then).
  void insertMessagesWithDictArray(const platform::Value& array, ErrorAndMessages CallBack = nullptr);
  // The same where a news record's "newEntity" holds no "list": the articles of the record at a
  // place of `array` are those at that place of `articles`, stored from the reply as it came (no
  // copy of them is made).
  void insertMessagesWithDictArray(const platform::Value& array, Articles articles, ErrorAndMessages CallBack);
  // Deletes the category's messages (for 2 and 5, the logged-in user's) and saves.
  void deleteMessagesWithCategory(long long category, ErrorAndSuccess CallBack);
  // A results controller over the category's messages (for 2 and 5, the user's), oldest first;
  // not fetched yet.
  std::shared_ptr<platform::data::ResultsController> getMessageDataModelFetchedResultsControllerWithCategory(
      long long category, const std::optional<std::string>& uid);
  // The category's messages (of that user when one is given), oldest first.
  void getMessagesWithCategory(long long category, const std::optional<std::string>& Uid, ErrorAndMessages CallBack);
  // Marks the category's unread messages read (only the one of that id when one is given; for 2
  // and 5 only the logged-in user's); without an id, order-assistant messages of the last 480
  // seconds stay unread. Not saved.
  void markAllMessagesReadedWithCategory(long long category, const std::optional<std::string>& iD,
                                         ErrorAndSuccess CallBack);
  // Sets "inEffect" to false in the parameters of the order-assistant message of that id. Calls
  // back once: YES when a message was changed, NO when none has that id. Not saved.
  void markOrderAssistantMessageInvalid(const std::string& iD, ErrorAndSuccess CallBack);
  // One item per category that has messages (for 2 and 5, the user's), newest first.
  void getAllCategoryMessageItemsWithUid(
      const std::optional<std::string>& uid,
      std::function<void(std::optional<Error>, std::vector<std::shared_ptr<MessageItem>>)> CallBack);
  bool saveMessageContextWithError(std::optional<Error>* error = nullptr);

  std::shared_ptr<NewRemoteEntityModel> insertNewRemoteEntityModelWithDict(const platform::Value& dict,
                                                                           const platform::Value& list);
  bool messageIsExistKey(int key, const platform::Value& value,
                         const std::shared_ptr<platform::data::Context>& context);

  std::shared_ptr<User> insertUserWithDataDict(const platform::Value& dict);
  std::shared_ptr<User> getLoginedUser();
  bool saveUserContextWithError(std::optional<Error>* error = nullptr);

 private:
  std::shared_ptr<PersistentStoreStack> messageStoreStack_;
  std::shared_ptr<PersistentStoreStack> userStoreStack_;
};

}  // namespace vorn

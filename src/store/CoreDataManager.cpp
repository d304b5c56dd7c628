#include "store/CoreDataManager.h"

#include <cmath>
#include <set>
#include <utility>

#include "messages/records/MessageDataModel.h"
#include "messages/records/MessageItem.h"
#include "platform/core/Bundle.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Reset.h"
#include "platform/core/UserDefaults.h"
#include "platform/sql/Database.h"
#include "store/LoginUserSource.h"
#include "store/NewRemoteEntityModel.h"
#include "store/PersistentStoreStack.h"
#include "store/StorageFullNotice.h"
#include "store/User.h"

namespace vorn {

namespace {

using platform::Json;
using platform::Value;
using platform::data::FetchRequest;
using platform::data::ManagedObject;
using platform::data::Predicate;

constexpr const char* kMessageEntity = "MessageDataModel";
constexpr const char* kMessageStoreFile = "messagedb.sqlite";
constexpr long long kOrderAssistant = 5;
// Fresh order-assistant messages stay unread and new: the user has a few minutes to act on them.
constexpr double kOrderAssistantFreshSeconds = 480;
constexpr std::size_t kMessageListBatchSize = 20;

bool isPerUser(long long category) { return category == 2 || category == kOrderAssistant; }

const char* categoryName(long long category) {
  switch (category) {
    case 1:
      return "资讯";
    case 2:
      return "订单消息";
    case 3:
      return "公告";
    case 4:
      return "活动";
    case 5:
      return "订单助手";
    default:
      return "";
  }
}

// A save (or a store's making) the disk refused: what it held is not kept, and the user is told
// what the disk refused.
void tellWhenRefused(const std::optional<platform::data::Error>& error) {
  if (error) StorageFullNotice::diskRefused(error->diskFault);
}

std::shared_ptr<PersistentStoreStack> makeStack(const std::string& model, const std::string& file) {
  auto modelPath = platform::Bundle::main()->pathForResource(model, "momd");
  auto stack = std::make_shared<PersistentStoreStack>(modelPath.value_or(std::filesystem::path()),
                                                      platform::Home::documents() / file);
  tellWhenRefused(stack->storeError);
  return stack;
}

// A date in a record, as a date attribute takes it: seconds since 1970.
Value attributeDate(const Value& value) {
  if (auto date = platform::PropertyList::dateOf(value)) return date->seconds;
  return value;
}

// Sets the record's keys on the message as the attributes take them: dates as seconds, the news
// push left out.
void setMessageAttributes(MessageDataModel& message, const Value& record) {
  record.forEachEntry([&](const std::string& key, const Value& value) {
    if (key == "newEntity") return;
    message.setValueForKey(key == "time" ? attributeDate(value) : value, key);
  });
}

bool isFresh(const MessageDataModel& message) {
  auto time = message.time();
  return time && std::fabs(platform::Date::now().timeIntervalSinceDate(*time)) <= kOrderAssistantFreshSeconds;
}

// The category's messages, of the user for per-user categories.
Predicate categoryPredicate(long long category, const std::optional<std::string>& uid) {
  auto predicate = Predicate::equal("msgCategory", category);
  if (isPerUser(category)) predicate = predicate && Predicate::equal("uid", uid);
  return predicate;
}

CoreDataManager::Messages asMessages(const std::vector<std::shared_ptr<ManagedObject>>& objects) {
  CoreDataManager::Messages messages;
  for (const auto& object : objects) {
    if (auto message = std::dynamic_pointer_cast<MessageDataModel>(object)) messages.push_back(message);
  }
  return messages;
}

}  // namespace

std::shared_ptr<CoreDataManager> CoreDataManager::shareManager() { return platform::sharedInstance<CoreDataManager>(); }

std::shared_ptr<PersistentStoreStack> CoreDataManager::messageStoreStack() {
  if (!messageStoreStack_) {
    messageStoreStack_ = makeStack("MessageDataModel", kMessageStoreFile);
    // Where the next broadcast poll begins holds only for a store that holds what it polled. On
    // disk at once: the take-over it goes with is recorded already.
    if (!messageStoreStack_->keptEverything()) {
      auto defaults = platform::UserDefaults::standard();
      if (!defaults->objectForKey(kBroadcastTimeKey).isNil()) {
        defaults->removeObjectForKey(kBroadcastTimeKey);
        defaults->synchronize();
      }
    }
  }
  return messageStoreStack_;
}

bool CoreDataManager::hasUntoldLostMessages() {
  if (!messageStoreStack_) {
    // Opened now only when there is something to settle: a mark of damage, or a take-over.
    const auto file = platform::Home::documents() / kMessageStoreFile;
    if (platform::sql::Database::damageMarkOf(file.string()) || platform::notedForTakeOver(file)) messageStoreStack();
  }
  return messageStoreStack_ && messageStoreStack_->lostStoredRows();
}

void CoreDataManager::lostMessagesTold() {
  if (messageStoreStack_ && messageStoreStack_->takenOver) messageStoreStack_->settleTakeOver();
}

std::shared_ptr<PersistentStoreStack> CoreDataManager::userStoreStack() {
  if (!userStoreStack_) {
    userStoreStack_ = makeStack("User", "userdb.sqlite");
    // What the user store's take-over lost is told to nobody.
    if (userStoreStack_->takenOver) userStoreStack_->settleTakeOver();
  }
  return userStoreStack_;
}

std::shared_ptr<platform::data::Context> CoreDataManager::messagesContext() { return messageStoreStack()->context; }

std::shared_ptr<platform::data::Context> CoreDataManager::userContext() { return userStoreStack()->context; }

void CoreDataManager::insertMessagesWithDictArray(const Value& array, ErrorAndMessages CallBack) {
  insertMessagesWithDictArray(array, Articles(), std::move(CallBack));
}

void CoreDataManager::insertMessagesWithDictArray(const Value& array, Articles articles, ErrorAndMessages CallBack) {
  auto context = messagesContext();
  auto self = shared_from_this();
  context->perform([self, context, array, articles = std::move(articles), CallBack] {
    const auto articlesOf = [&articles](std::size_t i, const Value& newEntity) {
      const Value list = newEntity["list"];
      return list.isNil() && i < articles.size() ? articles[i] : list;
    };
    // First which records are new, against what the context held before this call and the
    // records of the call accepted before them; then the inserts. Checking each record against
    // the call's own unsaved inserts would make a batch quadratic.
    std::vector<std::pair<Value, Value>> accepted;  // a record and its news push's articles
    std::set<std::string> batchIds, batchPushids;
    const auto key = [](const Value& value) {
      return platform::data::coerceAttributeValue(platform::data::AttributeType::text, value).description();
    };
    for (std::size_t i = 0; i < array.count() && array.isArray(); ++i) {
      const Value item = array[i];
      if (!item.isObject()) continue;
      const Value iD = item["iD"];
      const Value pushid = item["pushid"];
      const Value newEntity = item["newEntity"];
      if (iD.isNilOrNull()) continue;
      if (batchIds.count(key(iD)) || self->messageIsExistKey(kKeyID, iD, context)) continue;
      const bool withPushid = !pushid.isNilOrNull();
      if (withPushid && (batchPushids.count(key(pushid)) || self->messageIsExistKey(kKeyPushid, pushid, context)))
        continue;
      const Value list = newEntity.isNilOrNull() ? Value() : articlesOf(i, newEntity);
      if (!newEntity.isNilOrNull() && (!list.isArray() || list.count() == 0)) continue;
      batchIds.insert(key(iD));
      if (withPushid) batchPushids.insert(key(pushid));
      accepted.emplace_back(item, list);
    }

    Messages inserted;
    std::vector<std::shared_ptr<ManagedObject>> created;
    for (const auto& [item, list] : accepted) {
      const Value newEntity = item["newEntity"];
      std::shared_ptr<NewRemoteEntityModel> entity;
      if (!newEntity.isNilOrNull()) {
        entity = self->insertNewRemoteEntityModelWithDict(newEntity, list);
        if (!entity) continue;
        created.push_back(entity);
      }
      auto message = platform::data::insertNewObject<MessageDataModel>(kMessageEntity, context);
      if (!message) continue;
      created.push_back(message);
      setMessageAttributes(*message, item);
      message->setIsRead(false);
      if (entity) message->setObjectForKey(entity, "newRemoteEntityModel");
      inserted.push_back(message);
    }
    std::optional<Error> error = context->save();
    tellWhenRefused(error);
    if (error) {
      // What this call inserted goes with the failure, so that no later save writes messages the
      // caller was told were not stored.
      for (const auto& object : created) context->deleteObject(object);
      // A message the store could not keep (a full disk) is lost unless its caller asks for it
      // again, as the polls do; a push is not sent again. No caller tells the user.
      if (!inserted.empty()) {
        platform::logError(std::string(kMessageStoreFile) + " could not keep " + std::to_string(inserted.size()) +
                           (inserted.size() == 1 ? " arriving message (" : " arriving messages (") +
                           error->description() + "): the messages stored before stay");
      }
      inserted.clear();
    }
    if (CallBack) CallBack(error, inserted);
  });
}

void CoreDataManager::deleteMessagesWithCategory(long long category, ErrorAndSuccess CallBack) {
  auto context = messagesContext();
  const auto uid = LoginUserSource::currentUserId();
  context->performAndWait([&] {
    FetchRequest request(kMessageEntity);
    request.predicate = categoryPredicate(category, uid);
    auto fetched = context->fetch(request);
    if (!fetched) {
      if (CallBack) CallBack(fetched.error(), false);
      return;
    }
    for (const auto& message : *fetched) context->deleteObject(message);
    auto error = context->save();
    tellWhenRefused(error);
    if (CallBack) CallBack(error, !error);
  });
}

std::shared_ptr<platform::data::ResultsController>
CoreDataManager::getMessageDataModelFetchedResultsControllerWithCategory(long long category,
                                                                         const std::optional<std::string>& uid) {
  FetchRequest request(kMessageEntity);
  request.predicate = categoryPredicate(category, uid);
  request.sortDescriptors = {{"time", true}};
  // A few screenfuls: the list reads the messages it shows, not every one it counts.
  request.fetchBatchSize = kMessageListBatchSize;
  return std::make_shared<platform::data::ResultsController>(request, messagesContext());
}

void CoreDataManager::getMessagesWithCategory(long long category, const std::optional<std::string>& Uid,
                                              ErrorAndMessages CallBack) {
  auto context = messagesContext();
  context->performAndWait([&] {
    FetchRequest request(kMessageEntity);
    auto predicate = Predicate::equal("msgCategory", category);
    if (Uid) predicate = predicate && Predicate::equal("uid", *Uid);
    request.predicate = predicate;
    request.sortDescriptors = {{"time", true}};
    auto fetched = context->fetch(request);
    if (!CallBack) return;
    if (!fetched)
      CallBack(fetched.error(), {});
    else
      CallBack(std::nullopt, asMessages(*fetched));
  });
}

void CoreDataManager::markAllMessagesReadedWithCategory(long long category, const std::optional<std::string>& iD,
                                                        ErrorAndSuccess CallBack) {
  auto context = messagesContext();
  const auto uid = LoginUserSource::currentUserId();
  const bool withId = iD && !iD->empty();
  context->performAndWait([&] {
    FetchRequest request(kMessageEntity);
    auto predicate = Predicate::equal("isRead", false) && categoryPredicate(category, uid);
    if (withId) predicate = predicate && Predicate::equal("iD", *iD);
    request.predicate = predicate;
    auto fetched = context->fetch(request);
    if (!fetched) {
      if (CallBack) CallBack(fetched.error(), false);
      return;
    }
    for (const auto& message : asMessages(*fetched)) {
      if (category == kOrderAssistant && !withId && isFresh(*message)) continue;
      message->setIsRead(true);
    }
    if (CallBack) CallBack(std::nullopt, true);
  });
}

void CoreDataManager::markOrderAssistantMessageInvalid(const std::string& iD, ErrorAndSuccess CallBack) {
  auto context = messagesContext();
  context->performAndWait([&] {
    FetchRequest request(kMessageEntity);
    request.predicate = Predicate::equal("msgCategory", kOrderAssistant) && Predicate::equal("iD", iD);
    auto fetched = context->fetch(request);
    if (!fetched) {
      if (CallBack) CallBack(fetched.error(), false);
      return;
    }
    bool changed = false;
    for (const auto& message : asMessages(*fetched)) {
      std::optional<Json> parameters = platform::parseJson(message->parmeters().value_or(""));
      if (!parameters || !parameters->is_object()) parameters = Json::object();
      (*parameters)["inEffect"] = false;
      message->setParmeters(platform::jsonText(*parameters));
      changed = true;
    }
    if (CallBack) CallBack(std::nullopt, changed);
  });
}

void CoreDataManager::getAllCategoryMessageItemsWithUid(
    const std::optional<std::string>& uid,
    std::function<void(std::optional<Error>, std::vector<std::shared_ptr<MessageItem>>)> CallBack) {
  auto context = messagesContext();
  // A context of its own sees only what was saved.
  auto saved = platform::data::Context::create(context->coordinator());
  std::vector<std::shared_ptr<MessageItem>> items;
  std::optional<Error> failure;
  context->performAndWait([&] {
    for (long long category = 1; category <= 5; ++category) {
      // Only the newest message, and whether one unread message counts as new.
      FetchRequest request(kMessageEntity);
      request.predicate = categoryPredicate(category, uid);
      request.sortDescriptors = {{"time", false}};
      request.fetchLimit = 1;
      auto all = saved->fetch(request);
      if (!all) {
        failure = all.error();
        return;
      }
      if (all->empty()) continue;
      FetchRequest unreadRequest(kMessageEntity);
      unreadRequest.predicate = Predicate::equal("isRead", false) && categoryPredicate(category, uid);
      if (category == kOrderAssistant) {
        // Order-assistant messages count as new only while fresh.
        const double now = platform::Date::now().timeIntervalSince1970();
        unreadRequest.predicate = *unreadRequest.predicate &&
                                  Predicate::greaterOrEqual("time", platform::Date{now - kOrderAssistantFreshSeconds}) &&
                                  Predicate::lessOrEqual("time", platform::Date{now + kOrderAssistantFreshSeconds});
      }
      unreadRequest.fetchLimit = 1;
      auto unread = saved->fetch(unreadRequest);
      if (!unread) {
        failure = unread.error();
        return;
      }
      const bool hasNew = !asMessages(*unread).empty();
      auto newest = std::dynamic_pointer_cast<MessageDataModel>(all->front());
      items.push_back(std::make_shared<MessageItem>(category, hasNew, categoryName(category),
                                                    newest ? newest->content().value_or("") : std::string(),
                                                    newest ? newest->time() : std::nullopt));
    }
  });
  if (!failure) {
    // Newest first; an item without a time is equal to any other, so it stays where it is among
    // them (an insertion sort keeps that well defined).
    for (std::size_t i = 1; i < items.size(); ++i) {
      for (std::size_t j = i; j > 0; --j) {
        const auto& later = items[j];
        const auto& earlier = items[j - 1];
        if (!(later->time && earlier->time && *later->time > *earlier->time)) break;
        std::swap(items[j], items[j - 1]);
      }
    }
  }
  if (CallBack) CallBack(failure, items);
}

bool CoreDataManager::saveMessageContextWithError(std::optional<Error>* error) {
  auto failure = messagesContext()->save();
  tellWhenRefused(failure);
  if (error) *error = failure;
  return !failure;
}

std::shared_ptr<NewRemoteEntityModel> CoreDataManager::insertNewRemoteEntityModelWithDict(const Value& dict,
                                                                                          const Value& list) {
  auto context = messagesContext();
  auto entity = platform::data::insertNewObject<NewRemoteEntityModel>("NewRemoteEntityModel", context);
  if (!entity) return nullptr;
  const Value pushid = dict["pushid"];
  if (!pushid.isNilOrNull()) entity->setValueForKey(pushid.stringValue(), "pushid");
  entity->setValueForKey(attributeDate(dict["pushtime"]), "pushtime");
  list.forEachElement([&](const Value& article) {
    if (!article.isObject()) return;
    auto item = platform::data::insertNewObject<NewRemoteEntityItemModel>("NewRemoteEntityItemModel", context);
    if (!item) return;
    item->setValuesForKeysWithDictionary(article);
    entity->addListObject(item);
  });
  return entity;
}

bool CoreDataManager::messageIsExistKey(int key, const Value& value,
                                        const std::shared_ptr<platform::data::Context>& context) {
  if (!context) return false;
  FetchRequest request(kMessageEntity);
  request.predicate = Predicate::equal(key == kKeyPushid ? "pushid" : "iD", value);
  request.fetchLimit = 1;
  auto fetched = context->fetch(request);
  return fetched && !fetched->empty();
}

std::shared_ptr<User> CoreDataManager::insertUserWithDataDict(const Value& dict) {
  auto user = platform::data::insertNewObject<User>("User", userContext());
  if (user) user->setValuesForKeysWithDictionary(dict);
  return user;
}

std::shared_ptr<User> CoreDataManager::getLoginedUser() {
  FetchRequest request("User");
  request.predicate = Predicate::equal("isLogin", true);
  auto fetched = userContext()->fetch(request);
  if (!fetched || fetched->empty()) return nullptr;
  return std::dynamic_pointer_cast<User>(fetched->front());
}

bool CoreDataManager::saveUserContextWithError(std::optional<Error>* error) {
  auto failure = userContext()->save();
  tellWhenRefused(failure);
  if (error) *error = failure;
  return !failure;
}

}  // namespace vorn

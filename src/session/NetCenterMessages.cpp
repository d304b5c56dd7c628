// The session centre's message and news fetching: the polls that fill the message store.

#include <algorithm>
#include <cctype>

#include "messages/NetMessageBroadcastGetModel.h"
#include "messages/NetMessageGetModel.h"
#include "messages/NetMessageNewsEntityGet.h"
#include "messages/records/MessageDataModel.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Json.h"
#include "platform/core/UserDefaults.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/InstantMessaging.h"
#include "store/CoreDataManager.h"
#include "store/NewRemoteEntityModel.h"

namespace vorn {

namespace {

using platform::Date;
using platform::Json;

constexpr const char* kBeginTimeKeySuffix = "MessageBeginTime";
constexpr const char* kBroadcastTimeKey = CoreDataManager::kBroadcastTimeKey;
constexpr double kFirstBroadcastLookBack = 86400;
constexpr long long kNewsCategory = 1;
constexpr long long kOrderAssistantCategory = 5;
constexpr double kChatDownloadTimeout = 10;

// Where a poll begins: the end of the last successful poll of its kind, or `fallback` without
// one; never after the poll's end. A begin ahead of now (the device clock was set back) would make
// every window end before it begins, which the server refuses until the clock catches up.
Date windowBegin(std::optional<Date> stored, Date end, Date fallback) { return std::min(stored.value_or(fallback), end); }

// Calls `done` once every part has reported, when all of them succeeded. Parts are added before
// `seal()`; a join without parts is done at the seal.
class Join : public std::enable_shared_from_this<Join> {
 public:
  explicit Join(std::function<void()> done) : done_(std::move(done)) {}
  std::function<void(bool)> part() {
    ++pending_;
    auto self = shared_from_this();
    return [self](bool ok) {
      self->ok_ = self->ok_ && ok;
      --self->pending_;
      self->finishIfDone();
    };
  }
  void seal() {
    sealed_ = true;
    finishIfDone();
  }

 private:
  void finishIfDone() {
    if (!sealed_ || pending_ > 0 || !done_) return;
    auto done = std::exchange(done_, nullptr);
    if (ok_) done();
  }
  std::function<void()> done_;
  int pending_ = 0;
  bool ok_ = true;
  bool sealed_ = false;
};

std::optional<std::string> loggedInId(NetCenter& center) {
  auto user = center.loginUser();
  if (!user || !user->isLogin) return std::nullopt;
  return user->UserID;
}

// The address as the chat service's downloads take it: UTF-8, with what may not stand in an
// address percent-escaped.
std::string percentEscaped(const std::string& url) {
  static const std::string kept = "-._~!*'();:@&=+$,/?#%";
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : url) {
    if (std::isalnum(c) && c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (kept.find(static_cast<char>(c)) != std::string::npos) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 0x0f]);
    }
  }
  return out;
}

}  // namespace

// ---- personal messages

void NetCenter::getMessagesWithSuccess(CallBack success, CallBack Faild) {
  getMessagesWithSuccess(std::move(success), std::move(Faild), NetRestDoBaseModel::create<NetMessageGetModel>());
}

void NetCenter::getMessagesWithSuccess(CallBack success, CallBack Faild,
                                       std::shared_ptr<NetMessageGetModel> RequestModel) {
  auto user = loginUser();
  if (!user || !user->isLogin || !RequestModel) return;
  const std::string key = user->UserID + kBeginTimeKeySuffix;
  const Date end = Date::now();
  const Date begin = windowBegin(platform::UserDefaults::standard()->dateForKey(key), end, end);

  RequestModel->ReTryCount = 3;
  RequestModel->pamaToken = user->Token;
  std::weak_ptr<NetCenter> weak = weak_from_this();
  auto request = RequestModel;
  RequestModel->modelLoadInfoWithPamaInfo(
      NetMessageGetModel::getRequestDictWithBeginTime(begin, end, 0, user->UserID),
      [weak, request, key, end, success] {
        auto self = weak.lock();
        if (!self) return;
        const auto uid = loggedInId(*self);
        Json stored = Json::array();
        Json orderAssistant = Json::array();
        const platform::Value list = request->messageList;
        list.forEachElement([&](const platform::Value& entry) {
          if (!entry.isObject()) return;
          const platform::Value record = MessageDataModel::tranformWithUserInfoDict(entry, uid);
          if (!record.isObject()) return;
          if (record["msgCategory"].intValue() == kOrderAssistantCategory) {
            orderAssistant.push_back(record.json());
          } else {
            stored.push_back(record.json());
          }
        });
        // The next window begins where this one ended, once what came is in the store: a failed
        // insert asks for it again.
        auto moveWindow = [key, end] { platform::UserDefaults::standard()->setDate(end, key); };
        if (!stored.empty()) {
          CoreDataManager::shareManager()->insertMessagesWithDictArray(
              stored, [moveWindow](std::optional<CoreDataManager::Error> error, CoreDataManager::Messages) {
                if (!error) moveWindow();
              });
        } else {
          moveWindow();
        }
        if (!orderAssistant.empty()) OrderAssistantHook::run(orderAssistant);
        if (success) success();
      },
      [Faild] {
        if (Faild) Faild();
      });
}

// ---- broadcasts

void NetCenter::getBroadcastMessageWithSuccess(CallBack success, CallBack Faild) {
  getBroadcastMessageWithSuccess(std::move(success), std::move(Faild),
                                 NetRestDoBaseModel::create<NetMessageBroadcastGetModel>());
}

void NetCenter::getBroadcastMessageWithSuccess(CallBack success, CallBack Faild,
                                               std::shared_ptr<NetMessageBroadcastGetModel> RequestModel) {
  if (!RequestModel) return;
  // The store opens first: one set aside as it opens takes the window's begin along with it.
  CoreDataManager::shareManager()->messageStoreStack();
  const Date end = Date::now();
  const Date begin = windowBegin(platform::UserDefaults::standard()->dateForKey(kBroadcastTimeKey), end,
                                 end.addingTimeInterval(-kFirstBroadcastLookBack));

  std::weak_ptr<NetCenter> weak = weak_from_this();
  auto request = RequestModel;
  RequestModel->modelLoadInfoWithPamaInfo(
      NetMessageBroadcastGetModel::getRequestDictWithBeginTime(begin, end, 0),
      [weak, request, end, success] {
        auto self = weak.lock();
        if (!self) return;
        Json stored = Json::array();
        Json news = Json::object();
        std::vector<std::string> newsIds;
        const platform::Value list = request->messageList;
        list.forEachElement([&](const platform::Value& entry) {
          if (!entry.isObject()) return;
          const platform::Value record = MessageDataModel::tranformWithBoardCastDict(entry);
          if (!record.isObject()) return;
          if (record["msgCategory"].intValue() != kNewsCategory) {
            stored.push_back(record.json());
            return;
          }
          const auto pushid = record["pushid"].string();
          if (!pushid) return;
          if (!news.contains(*pushid)) newsIds.push_back(*pushid);
          news[*pushid] = record.json();  // a later record of the same news push wins
        });

        // As for personal messages: the next window begins at this one's end once all is stored.
        auto join = std::make_shared<Join>([end] { platform::UserDefaults::standard()->setDate(end, kBroadcastTimeKey); });
        if (!stored.empty()) {
          auto stored_ = join->part();
          CoreDataManager::shareManager()->insertMessagesWithDictArray(
              stored,
              [stored_](std::optional<CoreDataManager::Error> error, CoreDataManager::Messages) { stored_(!error); });
        }
        if (!newsIds.empty()) {
          auto fetched = join->part();
          self->fetchNewsEntities(
              newsIds, news, [fetched](bool handled, const std::optional<InsertedMessages>&) { fetched(handled); });
        }
        join->seal();
        if (success) success();
      },
      [Faild] {
        if (Faild) Faild();
      });
}

// ---- news pushes

void NetCenter::getMessageNewsEntityWithList(const std::vector<std::string>& list,
                                             const platform::Value& newMessageDict,
                                             std::function<void(const InsertedMessages&)> insertDataCompletion) {
  fetchNewsEntities(list, newMessageDict, [insertDataCompletion](bool, const std::optional<InsertedMessages>& stored) {
    if (stored && insertDataCompletion) insertDataCompletion(*stored);
  });
}

void NetCenter::fetchNewsEntities(const std::vector<std::string>& list, const platform::Value& newMessageDict,
                                  NewsFetched done) {
  auto request = NetRestDoBaseModel::create<NetMessageNewsEntityGet>();
  request->modelLoadInfoWithPamaInfo(
      NetMessageNewsEntityGet::getRequestDictWithIds(list),
      [request, newMessageDict, done] {
        // A refusal is not an answer: the messages wait for the next poll.
        if (request->code.intValue() != 0) {
          done(false, std::nullopt);
          return;
        }
        Json collected = Json::array();
        // The articles go to the store as the reply holds them, beside their records.
        CoreDataManager::Articles articles;
        const platform::Value pushes = request->dataArr;
        pushes.forEachElement([&](const platform::Value& push) {
          if (!push.isObject()) return;
          const platform::Value entity = NewRemoteEntityModel::transfromWithGetDict(push);
          if (!entity.isObject()) return;
          const platform::Value message = newMessageDict[entity["pushid"].stringValue()];
          if (!message.isObject()) return;
          Json completed = message.json();
          completed["newEntity"] = entity.json();
          collected.push_back(std::move(completed));
          articles.push_back(push["list"]);
        });
        if (collected.empty()) {
          done(true, std::nullopt);
          return;
        }
        CoreDataManager::shareManager()->insertMessagesWithDictArray(
            collected, std::move(articles),
            [done](std::optional<CoreDataManager::Error> error, CoreDataManager::Messages inserted) {
              done(!error, inserted);
            });
      },
      [done] { done(false, std::nullopt); });
}

// ---- chat files

void NetCenter::downChatImageWithUrl(const std::string& url, const std::string& SecretKey,
                                     std::function<void(const std::string& data)> Success, CallBack Fairlure) {
  platform::http::HttpRequest request;
  request.method = platform::http::HttpRequest::Method::Get;
  request.url = percentEscaped(url);
  request.headers = {{"share-secret", SecretKey},
                     {"Authorization", "Bearer " + platform::outside::InstantMessaging::shared()->loginToken()},
                     {"Accept", "application/octet-stream"}};
  request.timeout = kChatDownloadTimeout;
  // The secret and the token are for the address named: a redirect would carry them elsewhere.
  request.followRedirects = false;
  platform::http::HttpClient::shared()->send(std::move(request),
                                             [Success, Fairlure](const platform::http::HttpResponse& response) {
                                               if (response.isSuccessStatus()) {
                                                 if (Success) Success(response.body);
                                               } else if (Fairlure) {
                                                 Fairlure();
                                               }
                                             });
}

}  // namespace vorn

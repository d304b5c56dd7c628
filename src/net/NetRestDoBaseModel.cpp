#include "net/NetRestDoBaseModel.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "foundation/HandleHelp.h"
#include "net/AccessPairStore.h"
#include "net/FailureTexts.h"
#include "net/NetRequestManage.h"
#include "net/NetStackHandle.h"
#include "net/ReplyStatusObserver.h"
#include "net/RequestDisplay.h"
#include "platform/core/Date.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/core/URL.h"
#include "platform/core/UserDefaults.h"

namespace vorn {

namespace {

constexpr long long kAccessPairLifetime = 300;
constexpr unsigned long kExchangeRetryCount = 3;
constexpr const char* kAccessTokenKey = "accessTokenKey";
constexpr const char* kAccessSecretKey = "accessSecretKey";
constexpr const char* kAccessTimeKey = "accessTimeKey";
constexpr const char* kClientAddressKey = "LocalHost_iP";
constexpr double kCacheLifetime = 1800;
constexpr double kWarningDuration = 2.0;
constexpr const char* kNoReasonText = "网络超时!";

long long nowSeconds() { return static_cast<long long>(std::trunc(platform::Date::now().timeIntervalSince1970())); }

// The reply's Status as a whole number; none when the reply is not an object or carries no
// readable Status (such a reply is not taken for a success).
std::optional<long long> statusOf(const platform::Value& reply) {
  if (!reply.isObject()) return std::nullopt;
  const platform::Value status = reply["Status"];
  if (status.isInteger()) return status.intValue();
  if (status.isNumber() && std::floor(status.doubleValue()) == status.doubleValue()) return status.intValue();
  if (auto text = status.string()) {
    long long value = 0;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value);
    if (ec == std::errc() && ptr == end && !text->empty()) return value;
  }
  return std::nullopt;
}

std::string lowerCase(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The services whose methods carry a password, a security answer or a payment ("zamet.passport.…",
// the payment's "zamet.lokit.…" and the trade password's "zamet.security.…"): such a method never
// travels without TLS unless the deployment allows plain http ("server.plainHttpAllowed").
bool refusedWithoutTls(const std::string& method, const std::string& address) {
  const auto first = method.find('.');
  const auto second = first == std::string::npos ? std::string::npos : method.find('.', first + 1);
  if (second == std::string::npos || lowerCase(method.substr(0, first)) != "zamet") return false;
  const std::string service = lowerCase(method.substr(first + 1, second - first - 1));
  if (service != "passport" && service != "lokit" && service != "security") return false;
  auto url = platform::URL::URLWithString(address);
  if (url && lowerCase(url->scheme()) == "https") return false;
  return !platform::DeploySettings::shared()->value("server.plainHttpAllowed").boolValue();
}

// One access-token exchange at a time for every request: whoever needs a pair while one is
// on its way waits for it, so the server never hands out pairs that overtake each other.
class SharedAccessExchange : public std::enable_shared_from_this<SharedAccessExchange> {
 public:
  static std::shared_ptr<SharedAccessExchange> shared() { return platform::sharedInstance<SharedAccessExchange>(); }

  void join(unsigned long retryCount, NetAccessTokenModel::PairCallBack success,
            NetAccessTokenModel::FailureCallBack failure) {
    waiters_.push_back({std::move(success), std::move(failure)});
    if (running_) return;
    running_ = std::make_shared<NetAccessTokenModel>();
    running_->ReTryCount = retryCount;
    std::weak_ptr<SharedAccessExchange> weak = weak_from_this();
    running_->getAccessInfoWithCallBack(
        [weak](const std::string& token, const std::string& secret) {
          if (auto self = weak.lock())
            for (auto& waiter : self->finish())
              if (waiter.success) waiter.success(token, secret);
        },
        [weak](const std::shared_ptr<NetError>& error) {
          if (auto self = weak.lock())
            for (auto& waiter : self->finish())
              if (waiter.failure) waiter.failure(error);
        });
  }

 private:
  struct Waiter {
    NetAccessTokenModel::PairCallBack success;
    NetAccessTokenModel::FailureCallBack failure;
  };

  std::vector<Waiter> finish() {
    running_.reset();
    return std::exchange(waiters_, {});
  }

  std::shared_ptr<NetAccessTokenModel> running_;
  std::vector<Waiter> waiters_;
};

}  // namespace

NetRestDoBaseModel::NetRestDoBaseModel() : requestUrl(NetStackHandle::restDoAddress()) {}

void NetRestDoBaseModel::init() {
  pamaToken.clear();
  method.clear();
  feild.clear();
  vers.clear();
  configMutablePamas();
}

void NetRestDoBaseModel::configMutablePamas() {
  pamaToken.clear();
  feild.clear();
  vers = "1.0";
}

const platform::PropertyTable& NetRestDoBaseModel::staticPropertyTable() {
  // Only what a reply may fill; the request's own plumbing is never set from the server.
  static const platform::PropertyTable table =
      platform::PropertyTable::of<NetRestDoBaseModel>().add("Status", &NetRestDoBaseModel::Status);
  return table;
}

const platform::PropertyTable& NetRestDoBaseModel::propertyTable() const { return staticPropertyTable(); }

void NetRestDoBaseModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  const platform::Value biz = reply["BizResult"];
  if (biz.isObject()) setValuesForKeysWithDictionary(biz);
}

// ---- starting

void NetRestDoBaseModel::modelLoadInfoWithPamaInfo(const platform::Value& pamaInfo, CallBack success,
                                                   CallBack failure) {
  begin(pamaInfo, std::move(success), std::move(failure), false);
}

void NetRestDoBaseModel::modelLoadInfoWithPamaInfo(const platform::Value& pamaInfo, const std::string& methodName,
                                                   CallBack success, CallBack failure) {
  if (NetRequestManage::defaultNetRequestManage()->isRegistered(*this, identifier)) return;
  if (method.empty()) method = methodName;
  begin(pamaInfo, std::move(success), std::move(failure), true);
}

void NetRestDoBaseModel::begin(const platform::Value& pamaInfo, CallBack success, CallBack failure, bool quiet) {
  // Still registered: this very object is running from an earlier start.
  if (NetRequestManage::defaultNetRequestManage()->isRegistered(*this, identifier)) return;
  auto self = std::static_pointer_cast<NetRestDoBaseModel>(weak_from_this().lock());
  if (!self) return;  // made without create<T>(): nothing could keep it alive while it runs
  askedFor_.clear();
  askedIn_.clear();
  if (const auto user = LoggedInUserHook::current()) {
    askedIn_ = user->token;
    if (!pamaToken.empty() && user->token == pamaToken) askedFor_ = user->id;
  }
  const auto serial = run_.begin(std::move(success), std::move(failure));
  // A transfer of an earlier start, still on the wire, must not answer for this one.
  closeTransportRun();
  if (!quiet) showProgress();
  if (refusedWithoutTls(method, requestUrl)) {
    // Nothing is sent, not even for the access pair: it fails as a refused connection does, on
    // a later turn like every failure (the caller registers the request after starting it).
    platform::RunLoop::main().post([self, serial, quiet] {
      if (!self->run_.isCurrent(serial)) return;
      auto refused = std::make_shared<NetError>();
      refused->NetError = "plain http refused for " + self->method;
      refused->netStatusCode = 0;
      refused->neverSent = true;
      self->error = refused;
      self->transportFailed(refused, quiet);
      // As after any failure that is not repeated (a caller that started it again keeps that start).
      if (self->run_.serial() == serial) self->cancleOperation();
    });
    return;
  }
  // Callers often let their callbacks hold the request itself. Once nothing can answer this start
  // any more (its token wait or transfer was dropped unanswered, as when the client goes), the run
  // lets those callbacks go, so that the request is not kept alive by itself.
  auto inFlight = run_.watch();
  // The token callbacks hold the request: it lives until its access pair is settled.
  getAccessTokenWithSuccessCallBack(
      [self, serial, pamaInfo, quiet, inFlight](const std::string& token, const std::string& secret) {
        if (!self->run_.isCurrent(serial)) return;
        if (!quiet && self->cache && self->serveFromCache(inFlight)) return;
        self->send(pamaInfo, token, secret, quiet, inFlight);
      },
      [self, serial, quiet, inFlight](const std::shared_ptr<NetError>& error) {
        if (!self->run_.isCurrent(serial)) return;
        self->tokenFailed(error, quiet);
      });
}

void NetRestDoBaseModel::send(const platform::Value& pamaInfo, const std::string& token, const std::string& secret,
                              bool quiet, std::shared_ptr<void> inFlight) {
  auto fields =
      NetStackHandle::getRestDoParamsWithAccessToken(token, secret, method, pamaToken, feild, requestUrl, pamaInfo, vers);
  std::weak_ptr<NetRestDoBaseModel> weak = std::static_pointer_cast<NetRestDoBaseModel>(shared_from_this());
  NetRequestPOSTWithRequestURL(
      requestUrl, std::move(fields),
      [weak, quiet, inFlight](const platform::Value& reply) {
        if (auto self = weak.lock()) quiet ? self->quietReplyArrived(reply) : self->replyArrived(reply);
      },
      [weak, quiet, inFlight](const std::shared_ptr<NetError>& error) {
        if (auto self = weak.lock()) self->transportFailed(error, quiet);
      },
      [] {});
}

// ---- replies and failures

std::tuple<NetRestDoBaseModel::CallBack, NetRestDoBaseModel::CallBack> NetRestDoBaseModel::takeCallBacks() {
  return run_.take();
}

bool NetRestDoBaseModel::callbacksOwed() const { return run_.owed(); }

bool NetRestDoBaseModel::runAbandoned() const { return run_.abandoned(); }

void NetRestDoBaseModel::removeFromRegistry() {
  NetRequestManage::defaultNetRequestManage()->deleteModelValueForKey(*this, identifier);
}

bool NetRestDoBaseModel::droppedForAnotherUser(bool loginRefused) {
  if (askedFor_.empty()) return false;
  const auto user = LoggedInUserHook::current();
  if (user && user->id == askedFor_) return false;
  // The server refusing the login, with nobody logged in since, is news of the session rather than
  // the user's answer: the observer tells it when a quiet request logged the user out untold.
  if (!user && loginRefused) return false;
  dropAnswer();
  return true;
}

bool NetRestDoBaseModel::droppedAsRefusalOfAnEndedLogin() {
  const auto user = LoggedInUserHook::current();
  if (!user || user->token == askedIn_) return false;
  dropAnswer();
  return true;
}

void NetRestDoBaseModel::dropAnswer() {
  auto [success, failure] = takeCallBacks();
  hideProgress();
  auto dropped = std::make_shared<NetError>();
  dropped->NetError = "the answer of a user no longer logged in";
  dropped->netStatusCode = NetError::kAnswerDropped;
  error = dropped;
  if (!failure) return;
  // The one check for every screen: its failure callback runs, and whatever text it shows is not
  // the next user's to read.
  if (auto display = RequestDisplay::installed()) display->silently(failure);
  else failure();
}

void NetRestDoBaseModel::replyArrived(const platform::Value& reply) {
  auto self = shared_from_this();  // the registry may have held the last other reference
  removeFromRegistry();
  const auto status = statusOf(reply);
  if ((status == 50 && droppedAsRefusalOfAnEndedLogin()) || droppedForAnotherUser(status == 50)) return;
  if (!status) {
    // Not the server's envelope (JSON, but no readable Status): never a success. The server
    // answered, so what the user reads is the server's failure text, not a network's.
    auto unreadable = std::make_shared<NetError>();
    unreadable->NetError = "reply without a Status";
    unreadable->netStatusCode = 200;
    unreadable->reason = kOtherFailureText;
    error = unreadable;
    transportFailed(unreadable, false);
    return;
  }
  downFinishConfigDataWith(reply);
  auto [success, failure] = takeCallBacks();
  const auto serial = run_.serial();
  if (auto observer = ReplyStatusObserver::installed()) observer->receiveOpenAPIStatuSignal(reply);
  if (!run_.isCurrent(serial)) return;  // cancelled meanwhile (its owner went)
  hideProgress();
  switch (*status) {
    case 0:
      if (cache) writeCache(reply);
      if (success) success();
      break;
    case 63:
      cleanAccesstoken();
      renewAccessTokenAfterRefusal(kExchangeRetryCount);
      operationErrorWithStatus(63);
      if (failure) failure();
      break;
    case 50:
      // The observer has logged the user out and asks for a login: no warning bar.
      if (failure) failure();
      break;
    default:
      operationErrorWithStatus(*status);
      if (failure) failure();
      break;
  }
}

void NetRestDoBaseModel::quietReplyArrived(const platform::Value& reply) {
  auto self = shared_from_this();
  removeFromRegistry();
  const auto status = statusOf(reply);
  if ((status == 50 && droppedAsRefusalOfAnEndedLogin()) || droppedForAnotherUser()) return;
  auto [success, failure] = takeCallBacks();
  if (!status) {
    if (failure) failure();
    return;
  }
  downFinishConfigDataWith(reply);
  switch (*status) {
    case 0:
      if (success) success();
      break;
    case 63:
      cleanAccesstoken();
      renewAccessTokenAfterRefusal(0);
      if (failure) failure();
      break;
    case 50:
      LoginOutHook::run();
      break;
    default:
      if (failure) failure();
      break;
  }
}

void NetRestDoBaseModel::transportFailed(const std::shared_ptr<NetError>& failed, bool quiet) {
  auto self = shared_from_this();
  removeFromRegistry();
  if (droppedForAnotherUser()) return;
  auto [success, failure] = takeCallBacks();
  if (failure) failure();
  if (quiet) return;
  if (!view && changesState) {
    // A change that was sent once and got no answer is never left unexplained, view or not.
    std::optional<std::string> reason = failed ? failed->failReason() : std::nullopt;
    showWarning(reason.value_or(kNoReasonText), kWarningDuration);
    return;
  }
  hiddenViewOfError(failed);
}

void NetRestDoBaseModel::tokenFailed(const std::shared_ptr<NetError>& failed, bool quiet) {
  auto self = shared_from_this();
  // Out of the registry in both starts, so that the owner may start it again.
  removeFromRegistry();
  if (droppedForAnotherUser()) return;
  // The failure callback reads why on `error`, as after a failed transfer; the method itself was
  // never posted. A copy: the exchange's error is shared by every request that waited on it.
  if (failed) {
    error = std::make_shared<NetError>(*failed);
    error->neverSent = true;
  }
  auto [success, failure] = takeCallBacks();
  if (failure) failure();
  if (!quiet) hiddenViewOfError(failed);
}

void NetRestDoBaseModel::operationErrorWithStatus(long long status) {
  if (!error) error = std::make_shared<NetError>();
  error->netStatusCode = -1;
  error->setOperationStatus(status);
  if (status == 21) {
    // The server wants the device's current address in the next signed request.
    auto defaults = platform::UserDefaults::standard();
    if (auto address = HandleHelp::LocalHostAddress()) {
      defaults->setString(*address, kClientAddressKey);
    } else {
      defaults->removeObjectForKey(kClientAddressKey);
    }
  }
  hiddenViewOfError(error);
}

void NetRestDoBaseModel::hiddenViewOfError(const std::shared_ptr<NetError>& failed) {
  hideProgress();
  if (!view) return;
  std::optional<std::string> reason = failed ? failed->failReason() : std::nullopt;
  showWarning(reason.value_or(kNoReasonText), kWarningDuration);
}

void NetRestDoBaseModel::cancleOperation() {
  hideProgress();
  run_.end();
  BaseNetRequestModel::cancleOperation();
}

// ---- the access pair

void NetRestDoBaseModel::getAccessTokenWithSuccessCallBack(NetAccessTokenModel::PairCallBack success,
                                                           NetAccessTokenModel::FailureCallBack Fairlure) {
  const platform::Value stored = getAccessToken();
  const std::string token = stored[kAccessTokenKey].stringValue();
  const std::string secret = stored[kAccessSecretKey].stringValue();
  const long long obtained = stored[kAccessTimeKey].intValue();
  if (!token.empty() && nowSeconds() - obtained < kAccessPairLifetime) {
    if (success) success(token, secret);
    return;
  }
  cleanAccesstoken();
  auto self = std::static_pointer_cast<NetRestDoBaseModel>(weak_from_this().lock());
  if (!self) {
    if (Fairlure) Fairlure(nullptr);
    return;
  }
  SharedAccessExchange::shared()->join(
      kExchangeRetryCount,
      [self, success, Fairlure](const std::string& newToken, const std::string& newSecret) {
        if (newSecret.empty()) {
          if (Fairlure) Fairlure(self->error);
          return;
        }
        self->setAccessTokenDicWithAccessToken(newToken, newSecret);
        // Every request that waited on the exchange hears of the same pair: the first stores it,
        // the others would only seal and sync the keychain again for nothing.
        if (AccessPairStore::stored()[kAccessTokenKey].stringValue() != newToken) self->saveAccessToken();
        if (success) success(newToken, newSecret);
      },
      [Fairlure](const std::shared_ptr<NetError>& failed) {
        if (Fairlure) Fairlure(failed);
      });
}

void NetRestDoBaseModel::renewAccessTokenAfterRefusal(unsigned long retryCount) {
  // The new pair goes to the shared store even when this request is gone by then (its screen
  // has usually let it go): otherwise the next request would make an exchange of its own.
  SharedAccessExchange::shared()->join(
      retryCount,
      [](const std::string& token, const std::string& secret) {
        if (secret.empty()) return;  // as a fetch before a request: a pair without a secret signs nothing
        AccessPairStore::store(
            platform::Json{{kAccessTokenKey, token}, {kAccessSecretKey, secret}, {kAccessTimeKey, nowSeconds()}});
      },
      nullptr);
}

platform::Value NetRestDoBaseModel::getAccessToken() {
  if (!accessTokenDic.isObject()) accessTokenDic = platform::Json::object();
  return AccessPairStore::stored();
}

void NetRestDoBaseModel::setAccessTokenDicWithAccessToken(const std::string& token, const std::string& secret) {
  platform::Json record = accessTokenDic.isObject() ? accessTokenDic.json() : platform::Json::object();
  record[kAccessTokenKey] = token;
  record[kAccessSecretKey] = secret;
  record[kAccessTimeKey] = nowSeconds();
  accessTokenDic = std::move(record);
}

void NetRestDoBaseModel::saveAccessToken() { AccessPairStore::store(accessTokenDic); }

void NetRestDoBaseModel::cleanAccesstoken() {
  accessTokenDic = platform::Json{{kAccessTokenKey, ""}, {kAccessSecretKey, ""}, {kAccessTimeKey, 0}};
}

// ---- the reply cache

bool NetRestDoBaseModel::serveFromCache(const std::shared_ptr<void>& inFlight) {
  const auto path = HandleHelp::getFullCachePathFromIdentifier(cacheIdentifier);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) || HandleHelp::isOutTimeFromIdentifier(cacheIdentifier, kCacheLifetime))
    return false;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto cached = platform::parseJson(text.str());
  if (!cached || !cached->is_object()) return false;  // a spoilt entry is fetched again
  // Delivered on a later turn, as every reply is: the caller registers after starting.
  auto self = std::static_pointer_cast<NetRestDoBaseModel>(shared_from_this());
  const auto serial = run_.serial();
  platform::RunLoop::main().post([self, serial, inFlight, reply = platform::Value(std::move(*cached))] {
    if (!self->run_.isCurrent(serial)) return;
    self->removeFromRegistry();
    if (self->droppedForAnotherUser()) return;
    self->downFinishConfigDataWith(reply);
    auto [success, failure] = self->takeCallBacks();
    if (success) success();
    self->hideProgress();
  });
  return true;
}

void NetRestDoBaseModel::writeCache(const platform::Value& reply) {
  const auto path = HandleHelp::getFullCachePathFromIdentifier(cacheIdentifier);
  if (!platform::writeFileAtomically(path, reply.jsonText())) return;
  // Its age is read against the app's clock, so it is dated by that clock.
  const double now = platform::Date::now().timeIntervalSince1970();
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(now);
  times[0].tv_nsec = times[1].tv_nsec = static_cast<long>((now - std::floor(now)) * 1e9);
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// ---- what the user sees

void NetRestDoBaseModel::showProgress() {
  if (!view) return;
  hideProgress();
  if (auto display = RequestDisplay::installed()) overlay_ = display->showProgress(view);
}

void NetRestDoBaseModel::hideProgress() {
  // Only this request's own overlay: another request on the same view keeps its one.
  auto overlay = std::exchange(overlay_, {}).lock();
  if (!overlay) return;
  if (auto display = RequestDisplay::installed()) display->hideProgress(overlay);
}

void NetRestDoBaseModel::showWarning(const std::string& text, double duration) {
  if (auto display = RequestDisplay::installed()) display->showWarning(text, duration);
}

}  // namespace vorn

/*
 * Talks to the feedback service over HTTP and keeps the last thread it sent. fetchThread() and
 * postEntry() both go through send(), which posts JSON and passes the response to readAnswer();
 * that updates the thread before the delegate hears of the outcome. The key must be set first, or
 * send() reports an error without making a request. Callbacks hold the client weakly, so a pending
 * request does not keep it alive.
 */
#include "platform/outside/Feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Date.h"
#include "platform/core/Json.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/crypto/Crypto.h"
#include "platform/http/HttpClient.h"
#include "platform/http/JsonReply.h"
#include "platform/outside/ServiceAddress.h"

namespace platform::outside {

namespace {

constexpr const char* kDefaultServicePath = "/feedback/";

struct InstalledFeedback {
  std::shared_ptr<FeedbackService> service;
};

// Two lower-case digits for each byte, high half first: 0xA7 gives "a7", and 16 bytes give 32
// characters. The loop variable is unsigned because a negative char would index before the digits.
std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : bytes) {
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 15]);
  }
  return out;
}

// Why an answer of the service is no success, or none when it is one.
std::optional<std::string> failureOf(const http::HttpResponse& response, const std::optional<Json>& body) {
  if (!response.received()) return "no answer: " + response.errorText;
  // A success status is not enough: the body must also be a JSON object. readAnswer() relies on
  // this when it uses the body without checking it again.
  if (response.isSuccessStatus() && body && body->is_object()) return std::nullopt;
  std::string reason = "HTTP " + std::to_string(response.statusCode);
  if (body && body->is_object() && body->contains("error") && (*body)["error"].is_string())
    reason += ": " + (*body)["error"].get<std::string>();
  else if (response.isSuccessStatus())
    reason += ": the answer is no JSON object";
  return reason;
}

}  // namespace

std::shared_ptr<FeedbackService> FeedbackService::shared() {
  auto installed = sharedInstance<InstalledFeedback>();
  if (!installed->service) installed->service = std::make_shared<LocalFeedbackService>();
  return installed->service;
}

void FeedbackService::install(std::shared_ptr<FeedbackService> service) {
  sharedInstance<InstalledFeedback>()->service = std::move(service);
}

// Cancels what is still under way, as nobody is left to take the answers.
LocalFeedbackService::~LocalFeedbackService() {
  if (fetchTask_) fetchTask_->cancel();
  for (auto& task : postTasks_) task->cancel();
}

std::shared_ptr<LocalFeedbackService> LocalFeedbackService::installed() {
  return std::dynamic_pointer_cast<LocalFeedbackService>(FeedbackService::shared());
}

std::string LocalFeedbackService::serviceAddress() {
  return serviceAddressBesideServer("outside.feedbackServicePath", kDefaultServicePath);
}

void LocalFeedbackService::setAppkey(const std::string& appKey) {
  calls_.push_back("setAppkey");
  appKey_ = appKey;
}

std::string LocalFeedbackService::installationId() const {
  auto defaults = UserDefaults::standard();
  // An empty stored id counts as none, and a new one is made and stored in its place.
  if (auto stored = defaults->stringForKey(kInstallationKey); stored && !stored->empty()) return *stored;
  const std::string made = hex(crypto::randomBytes(16).value_or(std::string(16, '\0')));
  defaults->setObject(Value(made), kInstallationKey);
  return made;
}

Value LocalFeedbackService::thread() const { return thread_.isArray() ? thread_ : Value(Json::array()); }

Value LocalFeedbackService::identity() const { return Json{{"appkey", appKey_}, {"device", installationId()}}; }

std::shared_ptr<http::HttpTask> LocalFeedbackService::send(
    const std::string& operation, const Value& body, std::function<void(const std::optional<std::string>& error)> done) {
  std::weak_ptr<LocalFeedbackService> weak = shared_from_this();
  // Posting the error instead of calling `done` here keeps the order the same in both cases: the
  // caller gets control back before its delegate is told. The null return means there is no task
  // to track.
  if (!hasAppkey()) {
    // The library refuses to work before it has the app's key; it answers on a later turn.
    RunLoop::main().post([done] { done("the app key is not set"); });
    return nullptr;
  }
  http::HttpRequest request;
  request.method = http::HttpRequest::Method::Post;
  request.url = serviceAddress() + operation;
  request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
  request.body = jsonText(body.json());
  request.timeout = kRequestTimeout;
  // The user's words and the installation's id are for the service alone: a redirect is not
  // followed but fails the request with its status.
  request.followRedirects = false;
  return http::HttpClient::shared()->send(std::move(request), [weak, done](const http::HttpResponse& response) {
    // Does nothing once the client is gone; otherwise thread_ is passed by reference, so a good
    // answer replaces it before `done` runs.
    auto self = weak.lock();
    if (!self) return;
    done(readAnswer(response, self->thread_));
  });
}

// Changes `thread` only when the answer brings a list; after a failure the last good one still
// stands.
std::optional<std::string> LocalFeedbackService::readAnswer(const http::HttpResponse& response, Value& thread) {
  const auto body = parseJson(response.body);
  auto failure = failureOf(response, body);
  if (failure) return failure;
  const auto list = body->find("thread");
  // An answer without a thread is still a success, and the thread already held is kept.
  if (list == body->end()) return std::nullopt;
  if (!list->is_array()) return "the thread is no list";
  thread = Value(*list);
  return std::nullopt;
}

void LocalFeedbackService::fetchThread() {
  calls_.push_back("fetch");
  // The call is recorded even when it is not sent; the end of the running fetch then serves both
  // callers. After a send without a key fetchTask_ is null, so the next fetch is tried afresh.
  if (fetchTask_ && !fetchTask_->isFinished() && !fetchTask_->isCancelled()) return;
  std::weak_ptr<LocalFeedbackService> weak = shared_from_this();
  fetchTask_ = send("thread", identity(), [weak](const std::optional<std::string>& error) {
    auto self = weak.lock();
    if (!self) return;
    if (auto delegate = self->delegate()) delegate->feedbackFetchFinished(error);
  });
}

void LocalFeedbackService::postEntry(const Value& entry) {
  calls_.push_back("post");
  // An entry that is not an object is sent as an empty one, holding just the time stamp added
  // below.
  Json sent = entry.isObject() ? entry.json() : Json::object();
  // Stamped by the client, as the library does, on the app's clock.
  if (!sent.contains("created_at")) sent["created_at"] = static_cast<long long>(std::floor(Date::now().seconds * 1000));
  Json body = identity().json();
  body["entry"] = std::move(sent);
  // Drops ended posts before adding another, so the list does not grow with every entry sent.
  std::erase_if(postTasks_, [](const auto& task) { return task->isFinished() || task->isCancelled(); });
  std::weak_ptr<LocalFeedbackService> weak = shared_from_this();
  auto task = send("post", body, [weak](const std::optional<std::string>& error) {
    auto self = weak.lock();
    if (!self) return;
    if (auto delegate = self->delegate()) delegate->feedbackPostFinished(error);
  });
  // Null when the key is not set; the destructor calls cancel() on each element without a check,
  // so null must not get in.
  if (task) postTasks_.push_back(std::move(task));
}

}  // namespace platform::outside

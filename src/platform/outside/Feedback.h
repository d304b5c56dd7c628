#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace platform::http {
class HttpTask;
struct HttpResponse;
}

namespace platform::outside {

// What the feedback client tells its delegate: a fetch of the thread or a post has ended, with
// the reason when it failed (none when it went through). Main thread only.
class FeedbackDelegate {
 public:
  virtual ~FeedbackDelegate() = default;
  virtual void feedbackFetchFinished(const std::optional<std::string>& error) {}
  virtual void feedbackPostFinished(const std::optional<std::string>& error) {}
};

// The vendor's feedback service: one conversation thread between this installation of the app
// and the app's service desk. The app gives the client its key at start-up; a screen then fetches
// the thread, posts entries ({"content", "type": "user_reply"}) and reads the thread, a list of
// entries {"reply_id", "type", "created_at" (ms), "is_failed", "content"}, as last received.
// Outcomes go to the one delegate, held weakly. Main thread only; resetAll() drops the installed
// client.
class FeedbackService {
 public:
  virtual ~FeedbackService() = default;

  // The installed client: a LocalFeedbackService unless another was installed.
  static std::shared_ptr<FeedbackService> shared();
  static void install(std::shared_ptr<FeedbackService> service);

  virtual void setAppkey(const std::string& appKey) = 0;
  virtual bool hasAppkey() const = 0;

  void setDelegate(const std::shared_ptr<FeedbackDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<FeedbackDelegate> delegate() const { return delegate_.lock(); }

  // Asks the service for the thread; the delegate hears feedbackFetchFinished.
  virtual void fetchThread() = 0;
  // Sends one entry, once; the delegate hears feedbackPostFinished, and on success the thread
  // holds the entry.
  virtual void postEntry(const Value& entry) = 0;
  // The thread as the service last gave it (an empty list before the first answer).
  virtual Value thread() const = 0;

 private:
  std::weak_ptr<FeedbackDelegate> delegate_;
};

// The service as it works here: the local marketplace serves it beside its methods, under
// "outside.feedbackServicePath" ("/feedback/") of the marketplace's host, JSON POSTs answered with
// JSON (sim/methods/FeedbackService.h). The installation is known by an id the client makes once
// and keeps in the user defaults. It keeps the key in memory only (never printed) and each call
// by name in order. A fetch asked for while one runs is not sent again; every post is sent once.
class LocalFeedbackService : public FeedbackService, public std::enable_shared_from_this<LocalFeedbackService> {
 public:
  static constexpr const char* kInstallationKey = "FeedbackInstallationId";
  static constexpr double kRequestTimeout = 20;

  ~LocalFeedbackService() override;

  // The installed client when it is a local one (the default), else null.
  static std::shared_ptr<LocalFeedbackService> installed();
  // "http://HOST:PORT/feedback/" of the deployment's server address.
  static std::string serviceAddress();

  void setAppkey(const std::string& appKey) override;
  bool hasAppkey() const override { return !appKey_.empty(); }
  void fetchThread() override;
  void postEntry(const Value& entry) override;
  Value thread() const override;

  const std::string& appKey() const { return appKey_; }
  // This installation's id at the service (made on first use).
  std::string installationId() const;
  // The calls made ("setAppkey", "fetch", "post"), in order.
  const std::vector<std::string>& calls() const { return calls_; }

  // Reads one answer of the service: none when it went through (a thread it brings replaces
  // `thread`), else why it did not.
  static std::optional<std::string> readAnswer(const http::HttpResponse& response, Value& thread);

 private:
  // Posts the body to the service's operation; `done` gets the error, if any, on the main loop.
  std::shared_ptr<http::HttpTask> send(const std::string& operation, const Value& body,
                                       std::function<void(const std::optional<std::string>& error)> done);
  // {"appkey", "device"}: who asks.
  Value identity() const;

  std::string appKey_;
  std::vector<std::string> calls_;
  Value thread_;
  std::shared_ptr<http::HttpTask> fetchTask_;
  std::vector<std::shared_ptr<http::HttpTask>> postTasks_;
};

}  // namespace platform::outside

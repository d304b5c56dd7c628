#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::outside {

// The vendor's feedback service (a conversation thread between the user and the app's team),
// which needs the app's key before its screens can be used. Main thread only; resetAll() drops
// the installed client.
class FeedbackService {
 public:
  virtual ~FeedbackService() = default;

  // The installed client: a LocalFeedbackService unless another was installed.
  static std::shared_ptr<FeedbackService> shared();
  static void install(std::shared_ptr<FeedbackService> service);

  virtual void setAppkey(const std::string& appKey) = 0;
  virtual bool hasAppkey() const = 0;
};

// The service as it behaves here: it keeps the key (in memory only; never printed) and each
// call by name in order.
class LocalFeedbackService : public FeedbackService {
 public:
  // The installed client when it is a local one (the default), else null.
  static std::shared_ptr<LocalFeedbackService> installed();

  void setAppkey(const std::string& appKey) override;
  bool hasAppkey() const override { return !appKey_.empty(); }

  const std::string& appKey() const { return appKey_; }
  // The calls made ("setAppkey"), in order.
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  std::string appKey_;
  std::vector<std::string> calls_;
};

}  // namespace platform::outside

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::outside {

// The client library of Weibo: the app registers itself under its Weibo application key at
// start-up. The library has a debug mode in which it writes its requests and answers (tokens
// included) to the system log. Main thread only; resetAll() drops the installed client.
class WeiboApi {
 public:
  virtual ~WeiboApi() = default;

  // The installed client: a LocalWeiboApi unless another was installed.
  static std::shared_ptr<WeiboApi> shared();
  static void install(std::shared_ptr<WeiboApi> api);

  virtual void enableDebugMode(bool enabled) = 0;
  // False when the key is empty (the library refuses it).
  virtual bool registerApp(const std::string& appKey) = 0;
  virtual bool isRegistered() const = 0;
};

// The library as it behaves here: it keeps the key it was registered with (in memory only;
// never printed), whether debug mode is on, and each call by name in order.
class LocalWeiboApi : public WeiboApi {
 public:
  // The installed client when it is a local one (the default), else null.
  static std::shared_ptr<LocalWeiboApi> installed();

  void enableDebugMode(bool enabled) override;
  bool registerApp(const std::string& appKey) override;
  bool isRegistered() const override { return !appKey_.empty(); }

  bool debugMode() const { return debugMode_; }
  const std::string& appKey() const { return appKey_; }
  // The calls made ("enableDebugMode", "registerApp"), in order.
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  bool debugMode_ = false;
  std::string appKey_;
  std::vector<std::string> calls_;
};

}  // namespace platform::outside

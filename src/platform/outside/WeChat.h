#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::outside {

// The client library of WeChat: the app registers itself under its WeChat application id once
// at start-up, before any login, share or payment goes through WeChat. Main thread only;
// resetAll() drops the installed client.
class WeChatApi {
 public:
  virtual ~WeChatApi() = default;

  // The installed client: a LocalWeChatApi unless another was installed.
  static std::shared_ptr<WeChatApi> shared();
  static void install(std::shared_ptr<WeChatApi> api);

  // False when the id is empty (the library refuses it).
  virtual bool registerApp(const std::string& appId) = 0;
  virtual bool isRegistered() const = 0;
};

// The library as it behaves here: it keeps the id it was registered with (in memory only; the
// id is a deployment value and is never printed) and records each call in order.
class LocalWeChatApi : public WeChatApi {
 public:
  // The installed client when it is a local one (the default), else null.
  static std::shared_ptr<LocalWeChatApi> installed();

  bool registerApp(const std::string& appId) override;
  bool isRegistered() const override { return !appId_.empty(); }

  const std::string& appId() const { return appId_; }
  // The calls made, by name ("registerApp"), in order.
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  std::string appId_;
  std::vector<std::string> calls_;
};

}  // namespace platform::outside

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::outside {

// WeChat's answers, as its library hands them to the app's answer delegate while it handles the
// URL by which WeChat returns to the app. The kind of answer is its class.
class WeChatResponse {
 public:
  virtual ~WeChatResponse() = default;
  int errCode = 0;  // 0 success, -2 cancelled by the user, -4 refused, other values failures
  std::string errStr;
};
// A message sent to a chat or the moments (sharing).
class WeChatMessageResponse : public WeChatResponse {
 public:
  std::string lang;
  std::string country;
};
// An authorisation (sign-in with WeChat): the code the app's server exchanges.
class WeChatAuthResponse : public WeChatResponse {
 public:
  std::string code;
  std::string state;
  std::string lang;
  std::string country;
};
// Cards added to the user's card package.
class WeChatAddCardResponse : public WeChatResponse {
 public:
  std::vector<std::string> cardIds;
};
// A payment.
class WeChatPayResponse : public WeChatResponse {
 public:
  std::string returnKey;
};

// A link message to send into a chat (scene 0) or the moments (scene 1): a web page with its
// title, description and the name of the thumbnail image.
struct WeChatLinkMessage {
  std::string webpageUrl;
  std::string title;
  std::string description;
  std::string thumbImageName;
  int scene = 0;
};

// The receiver of WeChat's answers while the library handles an opened URL.
class WeChatApiDelegate {
 public:
  virtual ~WeChatApiDelegate() = default;
  virtual void onResp(const WeChatResponse& resp) {}
};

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
  // The URL by which WeChat returns to the app (its scheme is the registered app id): its answer
  // goes to the delegate before this returns. False for a URL that is not WeChat's.
  virtual bool handleOpenURL(const std::string& url, const std::shared_ptr<WeChatApiDelegate>& delegate) = 0;
  // Asks WeChat (its app, or its own authorisation page without it) to authorise this app with
  // the scope; `state` comes back with the answer. False when the request could not be made.
  virtual bool sendAuthReq(const std::string& scope, const std::string& state) = 0;
  // Hands a link message to WeChat; false when WeChat is not there or refuses it. The answer
  // comes back later by the return URL.
  virtual bool sendLinkMessage(const WeChatLinkMessage& message) { return false; }
};

// The library as it behaves here: it keeps the id it was registered with (in memory only; the
// id is a deployment value and is never printed) and records each call in order. A return URL
// "<app id>://<kind>?<answer>" carries the answer: kind "oauth" (code, state, errCode, lang,
// country), "pay" (ret, returnKey), "message" (errCode, lang, country), "cardPackage" (errCode,
// cardIds joined by ","); any other kind is an answer of no kind the app knows.
class LocalWeChatApi : public WeChatApi {
 public:
  // The installed client when it is a local one (the default), else null.
  static std::shared_ptr<LocalWeChatApi> installed();

  bool registerApp(const std::string& appId) override;
  bool isRegistered() const override { return !appId_.empty(); }
  bool handleOpenURL(const std::string& url, const std::shared_ptr<WeChatApiDelegate>& delegate) override;
  // Recorded; the answer comes as a return URL (authURL) that the test or the user opens.
  bool sendAuthReq(const std::string& scope, const std::string& state) override;
  // The scope and state of the last authorisation asked for.
  const std::string& lastAuthScope() const { return lastAuthScope_; }
  const std::string& lastAuthState() const { return lastAuthState_; }
  // Keeps the message ("sendLinkMessage" in the calls); true once registered.
  bool sendLinkMessage(const WeChatLinkMessage& message) override;
  const std::vector<WeChatLinkMessage>& sentLinkMessages() const { return sentLinkMessages_; }

  // Return URLs as WeChat would open them.
  static std::string authURL(const std::string& appId, const std::string& code, const std::string& state,
                             int errCode = 0);
  static std::string payURL(const std::string& appId, int errCode, const std::string& returnKey = "");
  static std::string messageURL(const std::string& appId, int errCode);
  static std::string addCardURL(const std::string& appId, int errCode, const std::vector<std::string>& cardIds);

  const std::string& appId() const { return appId_; }
  // The calls made, by name ("registerApp", "handleOpenURL"), in order.
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  std::string appId_;
  std::vector<std::string> calls_;
  std::string lastAuthScope_;
  std::string lastAuthState_;
  std::vector<WeChatLinkMessage> sentLinkMessages_;
};

}  // namespace platform::outside

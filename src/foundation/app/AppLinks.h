#pragma once

#include <string>

namespace platform {
class URL;
}

namespace vorn {

// Which addresses from outside the app may act, by the deployment's values: the app's own link
// scheme ("links.appScheme"), the origins whose web pages may use it ("links.pageOrigins"), and the
// schemes by which the outside services return to the app (Alipay "outside.alipayScheme", WeChat
// its app id, QQ "tencent" and its app id, Weibo "wb" and its app key). Schemes compare without
// regard to letter case, except where the in-page scheme must be written exactly. Main run loop.
class AppLinks {
 public:
  // The app's link scheme, exactly as written ("bVorn").
  static std::string appScheme();
  static bool isAppLink(const platform::URL& url);
  // A link of the in-page scheme: the text before the first "://" is the app's scheme, exactly.
  static bool isInPageLink(const std::string& address);
  // An http or https address on one of the marketplace's page origins (scheme, host and port).
  static bool isMarketplacePage(const std::string& address);
  // A page on a web host the deployment names (`hostSetting`, host and port) with `path`: over
  // https, unless the deployment lists that host's plain http origin among its page origins.
  static std::string pageAddress(const char* hostSetting, const std::string& path);

  static bool isAlipayReturn(const platform::URL& url);
  static bool isWeChatReturn(const platform::URL& url);
  static bool isQQReturn(const platform::URL& url);
  static bool isWeiboReturn(const platform::URL& url);
};

}  // namespace vorn

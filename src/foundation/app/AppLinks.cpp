/*
 * Decides whether an address belongs to the app, to a marketplace page or to an outside service's
 * return, reading the deployment's settings on each call. The checks on a parsed URL's scheme go
 * through schemeIs(), while isInPageLink() compares the raw text. pageAddress() relies on
 * isMarketplacePage() to choose between http and https.
 */
#include "foundation/app/AppLinks.h"

#include <cctype>

#include "platform/core/DeploySettings.h"
#include "platform/core/URL.h"

namespace vorn {

namespace {

std::string lower(std::string text) {
  // tolower needs a value in the range of unsigned char, so a char that may be negative is
  // converted first.
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string setting(const char* path) { return platform::DeploySettings::shared()->string(path); }

// A scheme made of a fixed prefix and a deployment value; never matches when the value is unset.
bool schemeIs(const platform::URL& url, const std::string& prefix, const std::string& value) {
  if (value.empty()) return false;
  return lower(url.scheme()) == lower(prefix + value);
}

}  // namespace

std::string AppLinks::appScheme() { return setting("links.appScheme"); }

bool AppLinks::isAppLink(const platform::URL& url) { return schemeIs(url, "", appScheme()); }

bool AppLinks::isInPageLink(const std::string& address) {
  const std::string scheme = appScheme();
  if (scheme.empty()) return false;
  const auto separator = address.find("://");
  return separator != std::string::npos && address.compare(0, separator, scheme) == 0 && separator == scheme.size();
}

bool AppLinks::isMarketplacePage(const std::string& address) {
  auto url = platform::URL::URLWithString(address);
  if (!url) return false;
  const std::string scheme = lower(url->scheme());
  if (scheme != "http" && scheme != "https") return false;
  // Scheme, host and port together: the same host on another port or scheme is another site.
  const std::string origin = url->origin();
  const platform::Value origins = platform::DeploySettings::shared()->value("links.pageOrigins");
  // Stops here so that a listed entry without an origin cannot equal an address without one.
  if (origin.empty()) return false;
  bool listed = false;
  origins.forEachElement([&](const platform::Value& entry) {
    // The walk goes on after a match, so later entries are skipped lest they overwrite the result.
    if (!entry.isString() || listed) return;
    auto page = platform::URL::URLWithString(entry.stringValue());
    listed = page && page->origin() == origin;
  });
  return listed;
}

std::string AppLinks::pageAddress(const char* hostSetting, const std::string& path) {
  const std::string page = setting(hostSetting) + path;
  const std::string plain = "http://" + page;
  // The plain form is tested with its path, but only its origin decides.
  return isMarketplacePage(plain) ? plain : "https://" + page;
}

bool AppLinks::isAlipayReturn(const platform::URL& url) { return schemeIs(url, "", setting("outside.alipayScheme")); }

bool AppLinks::isWeChatReturn(const platform::URL& url) { return schemeIs(url, "", setting("outside.weChatAppId")); }

bool AppLinks::isQQReturn(const platform::URL& url) { return schemeIs(url, "tencent", setting("outside.qqAppId")); }

bool AppLinks::isWeiboReturn(const platform::URL& url) { return schemeIs(url, "wb", setting("outside.weiboAppKey")); }

}  // namespace vorn

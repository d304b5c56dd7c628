/*
 * Builds the address of a service that shares the server's origin, joining that origin to a
 * configured or fallback path.
 */
#include "platform/outside/ServiceAddress.h"

#include "platform/core/DeploySettings.h"

namespace platform::outside {

std::string originOf(const std::string& address) {
  auto schemeEnd = address.find("://");
  if (schemeEnd == std::string::npos) return {};
  // The search starts past "://", whose own slashes would otherwise end the host.
  auto hostEnd = address.find('/', schemeEnd + 3);
  return hostEnd == std::string::npos ? address : address.substr(0, hostEnd);
}

std::string serviceAddressBesideServer(const std::string& pathSetting, const std::string& fallback) {
  auto settings = DeploySettings::shared();
  std::string path = settings->string(pathSetting);
  if (path.empty()) path = fallback;
  // "im" becomes "/im/"; two empty values give a single "/".
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  if (path.back() != '/') path.push_back('/');
  return originOf(settings->string("server.baseAddress")) + path;
}

}  // namespace platform::outside

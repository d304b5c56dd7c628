#pragma once

#include <string>

namespace platform::outside {

// Where the local stand-ins of the outside services find their service: beside the marketplace,
// on the host of the deployment's server address ("server.baseAddress"). Main thread only.

// "https://HOST:PORT" of an address such as "https://127.0.0.1:18080/openapi/" ("" when it has none).
std::string originOf(const std::string& address);

// The service's address: the server's origin and the path under the deployment setting
// `pathSetting` (`fallback` when unset), with a leading and a trailing "/"
// ("https://127.0.0.1:18080/im/").
std::string serviceAddressBesideServer(const std::string& pathSetting, const std::string& fallback);

}  // namespace platform::outside

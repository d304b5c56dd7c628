#pragma once

#include <optional>
#include <string>

#include "platform/core/Value.h"
#include "platform/http/HttpClient.h"

namespace vorn {

// Builds the signed form fields of the server's three endpoints: "rest.do" (every server
// method), "request.do" and "access.do" (the two steps of the access-token exchange). It only
// computes; it sends nothing and keeps no state. The signing key and the secrets go into the
// signature only: they are never sent in the clear by these fields, and never logged.
class NetStackHandle {
 public:
  // The 13 fields of a rest.do request. `method`, `token` and `fields` may be empty;
  // `paraInfo` nil or null is sent as "{}". The access secret signs and is not sent. The
  // signed request line always names the configured rest.do address (`restDoAddress()`),
  // whatever `hostAddress` holds; callers pass that same address.
  static platform::http::FormFields getRestDoParamsWithAccessToken(
      const std::string& accessToken, const std::string& accessSecret, const std::string& method,
      const std::string& token, const std::string& fields, const std::string& hostAddress,
      const platform::Value& paraInfo, const std::string& vers);
  // The 6 fields of request.do.
  static platform::http::FormFields getRequestTokenParams();
  // The 7 fields of access.do; without a request token (a request.do reply that had none) the
  // field is left out and the server refuses the request. The request secret signs and is not
  // sent.
  static platform::http::FormFields getAccessTokenParamsWithRequestToken(const std::optional<std::string>& requestToken,
                                                                         const std::string& requestSecret);

  // The endpoints' full addresses: server.baseAddress followed by the path of each.
  static std::string restDoAddress();
  static std::string requestDoAddress();
  static std::string accessDoAddress();
  // The JSON text a parameter dictionary is sent and signed as ("{}" for nil and null).
  static std::string paraInfoText(const platform::Value& paraInfo);
};

}  // namespace vorn

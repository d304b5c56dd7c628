#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "MarketplaceFixture.h"

namespace vorn::test {

// A marketplace with an access token in hand, for calling its server methods.
class MethodTest : public MarketplaceTest {
 protected:
  void SetUp() override;

  // Posts a signed rest.do call of `method` with `paraInfo` (dumped as sent) and the user's
  // token, and returns the reply envelope.
  nlohmann::json call(const std::string& method, const nlohmann::json& paraInfo, const std::string& token = "",
                      const std::string& vers = "1.0");
  nlohmann::json callText(const std::string& method, const std::string& paraInfo, const std::string& token = "");
  // A copy of a seeded collection.
  nlohmann::json seeded(const std::string& name);
  // The marketplace's origin as the app addresses it ("https://127.0.0.1:PORT"), and a GET of a
  // path on it (pictures, the phone's inbox, the site's pages), its redirect
  // not followed.
  std::string origin() const;
  platform::http::HttpResponse get(const std::string& path);
  platform::http::HttpResponse getUrl(const std::string& url);

  Pair access;
};

// The same with two seeded users logged in: the buyer "10001" and the seller "10002", by their
// tokens.
class TwoUserMethodTest : public MethodTest {
 protected:
  void SetUp() override;

  std::string buyer, seller;
};

}  // namespace vorn::test

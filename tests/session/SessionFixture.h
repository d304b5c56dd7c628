#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/AccessPairStore.h"
#include "net/ReplyStatusObserver.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Json.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/http/HttpClient.h"
#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "support/AppTest.h"
#include "support/LocalMarketplace.h"
#include "support/Settle.h"

namespace vorn::test {

// Stands in for the global coordinator: keeps every reply, blanks the stored access pair on
// Status 63, and on Status 50 logs the user out and counts the login screen it would present.
class CoordinatorStandIn : public ReplyStatusObserver {
 public:
  void receiveOpenAPIStatuSignal(const platform::Value& reply) override {
    replies.push_back(reply);
    const long long status = reply["Status"].intValue();
    if (status == 63) AccessPairStore::forget();
    if (status == 50) {
      NetCenter::defaultCenter()->LoginOut();
      ++loginPresented;
    }
  }
  std::vector<platform::Value> replies;
  int loginPresented = 0;
};

// The local marketplace on a free loopback port, the app pointed at it, a stand-in coordinator,
// and counts of the session's notifications.
class SessionTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(startMarketplace(marketplace, base));
    pointAppAtMarketplace();
  }
  void TearDown() override {
    marketplace.reset();
    AppTest::TearDown();
  }

  // A new launch: every singleton dropped; files, keychain and the marketplace stay.
  void relaunch() {
    platform::resetAll();
    pointAppAtMarketplace();
  }

  // Logs the user in on the marketplace (a new login token) and, unless told otherwise, in the
  // app as its login screens do. Returns the token.
  std::string logIn(const std::string& userId, bool inApp = true) {
    std::string token, name;
    marketplace->withState([&](sim::MarketplaceState& state) {
      token = state.logIn(userId);
      name = (*state.userById(userId))["UserName"].get<std::string>();
    });
    if (inApp) NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, name, userId);
    return token;
  }

  std::vector<sim::RequestRecord> received(const std::string& method) const {
    std::vector<sim::RequestRecord> out;
    for (auto& record : marketplace->requestLog())
      if (record.endpoint == "rest.do" && record.method == method) out.push_back(record);
    return out;
  }
  // Turns the loop until every transfer has ended and everything it set off has run (the
  // requests that replies start included); false when that did not happen in time.
  bool settle() { return settleRunLoop(); }
  // Settles once that many requests of the method have reached the marketplace.
  bool waitFor(const std::string& method, std::size_t count) {
    return runUntil([&] { return received(method).size() >= count; }) && settle();
  }
  // The parameters a request carried (its "paraInfo" as JSON).
  static platform::Json paraInfo(const sim::RequestRecord& record) {
    auto it = record.parameters.find("paraInfo");
    if (it == record.parameters.end()) return nullptr;
    return platform::parseJson(it->second).value_or(nullptr);
  }
  static std::string field(const sim::RequestRecord& record, const std::string& name) {
    auto it = record.parameters.find(name);
    return it == record.parameters.end() ? std::string() : it->second;
  }

  std::unique_ptr<sim::Marketplace> marketplace;
  std::string base;
  std::shared_ptr<CoordinatorStandIn> coordinator;

 private:
  void pointAppAtMarketplace() {
    useMarketplace(*marketplace);
    coordinator = std::make_shared<CoordinatorStandIn>();
    ReplyStatusObserver::install(coordinator);
  }
};

// Counts the session's two notifications and keeps the last login announcement.
class SessionNotifications {
 public:
  SessionNotifications() {
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, NetCenter::kLoginInNotification, [this](const platform::Notification& n) {
      ++loginIn;
      lastLoginIn = n.userInfo;
    });
    center.addObserver(this, NetCenter::kLoginOutNotification, [this](const platform::Notification&) { ++loginOut; });
  }
  ~SessionNotifications() { platform::NotificationCenter::defaultCenter().removeObserver(this); }
  SessionNotifications(const SessionNotifications&) = delete;
  SessionNotifications& operator=(const SessionNotifications&) = delete;

  int loginIn = 0;
  int loginOut = 0;
  platform::Value lastLoginIn;
};

}  // namespace vorn::test

#pragma once

#include <memory>
#include <string>

#include "session/NetCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sim/MarketplaceState.h"
#include "storefront/records/DataCommodityDetailModel.h"
#include "support/ScreenTest.h"

namespace vorn::test {

// The local marketplace and a key window over a plain screen, with helpers to log a seeded user
// in and to make offers. Header only: the goods detail's tests share it.
class DetailTest : public ScreenTest {
 protected:
  // Logs a seeded user in ("10001" buyer01, "10002" seller02) as a login screen would end, and
  // runs only what that posted.
  void logIn(const std::string& userId = "10001") {
    logInSeededUser(userId);
    runPending();
  }

  static std::shared_ptr<DataCommodityDetailModel> offer(long long basicType) {
    auto model = std::make_shared<DataCommodityDetailModel>();
    model->BasicType = basicType;
    model->NotBuyStatus = 0;
    model->BizOfferId = "YX1";
    model->Title = "标题";
    model->Price = "12.50";
    model->GameName = "阿露娜远航";
    model->AreaName = "电信一区";
    model->ServerName = "星港码头";
    model->PostUserId = "10002";
    return model;
  }

};

}  // namespace vorn::test

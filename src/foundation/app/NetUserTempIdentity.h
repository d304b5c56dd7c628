#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The request of a short-lived login ticket for a web page of the marketplace
// ("zamet.passport.facility.createusertempidentity"): the page's code and the logged-in user
// give a ticket that the page reads from its address. Main run loop only.
class NetUserTempIdentity : public NetRestDoBaseModel {
 public:
  platform::Value Identity;           // the ticket
  platform::Value ResultNo;           // 0: issued
  platform::Value ResultDescription;
  platform::Value FeedBackResult;     // from the reply's top level

  void configMutablePamas() override;
  // Reads the base's way, then takes `Status` from the reply's top level and fills in the texts
  // of a refusal ("临时票据请求失败" where the server gave none).
  void downFinishConfigDataWith(const platform::Value& reply) override;

  // {"Code": code, "UserId": the logged-in user's id}.
  static platform::Value getParamentInfoWithCode(const std::string& code);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

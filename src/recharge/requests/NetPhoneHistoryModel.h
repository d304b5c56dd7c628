#pragma once

#include <string>
#include <vector>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The numbers the logged-in user has recharged before (zamet.trade.card.mobilehistory.get
// "1.0", no parameters; the user is known by the token): each element's MobileNum, in the
// reply's order. None: "暂无历史记录", or the reply's text when it was not served.
// Main run loop only.
class NetPhoneHistoryModel : public NetRestDoBaseModel {
 public:
  std::vector<std::string> phoneNumArr;
  platform::Value FeedBackResult;
  bool isExistHistory = false;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

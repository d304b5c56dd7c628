#pragma once

#include <string>
#include <vector>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The QQ numbers the logged-in user has recharged before for one service type
// (Zamet.trade.card.qqhistory.get "1.0", {"gm": type id}): each element's QqNum as text. None:
// "当前没有历史记录" for an empty list, else the reply's text or "获取QQ历史记录失败".
// Main run loop only.
class NetQQHistoryModel : public NetRestDoBaseModel {
 public:
  std::vector<std::string> qqNumArr;
  platform::Value FeedBackResult;
  bool isExistHistory = false;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

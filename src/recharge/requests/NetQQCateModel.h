#pragma once

#include <memory>
#include <vector>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

class DataGameCategoryModel;

// The QQ recharge services (zamet.lm.game.get "3.3", no parameters): one record per service,
// with GameName (shown) and GameId (its id). An empty list gives isExistCate NO and
// "服务列表获取失败"; a reply that was not served the reply's text or "连接失败，请重新获取".
// Main run loop only.
class NetQQCateModel : public NetRestDoBaseModel {
 public:
  std::vector<std::shared_ptr<DataGameCategoryModel>> dataModel;
  platform::Value FeedBackResult;
  bool isExistCate = false;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

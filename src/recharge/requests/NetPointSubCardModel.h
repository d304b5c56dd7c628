#pragma once

#include <memory>
#include <vector>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

class DataGameCategoryModel;

// The face values of a point-card game (zamet.trade.order.category.get "1.0", {"gm"}): read
// from BizResult's ListJson when BizResult's State is 1. Without faces isExistRechageNum is NO
// with "暂无面额列表" (an empty or missing list) or the reply's text, else "面额获取失败".
// Main run loop only.
class NetPointSubCardModel : public NetRestDoBaseModel {
 public:
  std::vector<std::shared_ptr<DataGameCategoryModel>> dataModel;
  platform::Value FeedBackResult;
  bool isExistRechageNum = false;

  void configMutablePamas() override;
  // {"gm": game id}
  static platform::Value getPointSubCateParaInfo(const platform::Value& gameId);
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

#pragma once

#include <memory>
#include <vector>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

class DataGameCategoryModel;

// The faces of a QQ service type (Zamet.lm.card.categoryType.get "1.2", {"Gm"}): one record per
// face, with CateName (shown) and CateId. An empty list gives "充值面额信息获取失败"; a reply
// that was not served its own text. Main run loop only.
class NetQQSubCateModel : public NetRestDoBaseModel {
 public:
  std::vector<std::shared_ptr<DataGameCategoryModel>> dataModel;
  platform::Value FeedBackResult;
  bool isExistSubCate = false;

  void configMutablePamas() override;
  // {"Gm": service type id}
  static platform::Value getQQSubCateParaInfo(const std::string& cateId);
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

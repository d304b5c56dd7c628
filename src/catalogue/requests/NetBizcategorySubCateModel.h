#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "catalogue/records/DataCategorySubCateModel.h"
#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The sub-categories of a business category (zamet.lm.new.bizcategorytype.get). subCateArr
// stays none unless a reply with Status 0 brings a list. Main run loop only.
class NetBizcategorySubCateModel : public NetRestDoBaseModel {
 public:
  std::optional<std::vector<std::shared_ptr<DataCategorySubCateModel>>> subCateArr;

  void configMutablePamas() override;
  // {"BizCate": category id}
  platform::Value getParaInfoWithCate(const platform::Value& cateId) const;
  void downFinishConfigDataWith(const platform::Value& reply) override;
};

}  // namespace vorn

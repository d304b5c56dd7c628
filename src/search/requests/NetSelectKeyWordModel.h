#pragma once

#include <string>
#include <vector>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// Keyword suggestions for the text typed so far (zamet.mobileservice.search.get). The keys of
// BizResult land on Items and count; dataArray then holds the non-empty `dictname` texts of
// Items, in order. Main run loop only.
class NetSelectKeyWordModel : public NetRestDoBaseModel {
 public:
  static constexpr long long kCount = 10;

  platform::Value Items;
  platform::Value count;
  std::vector<std::string> dataArray;

  void configMutablePamas() override;
  // {"Keyword": text, "Count": 10}
  static platform::Value getParaInfoWithKeyword(const std::string& keyword);
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

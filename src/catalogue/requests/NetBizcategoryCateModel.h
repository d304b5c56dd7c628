#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "catalogue/records/DataCategoryCateModel.h"
#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The business categories of a game (zamet.lm.new.bizcategorys.get). cateArr stays none unless
// a reply with Status 0 brings a list; callers take none as no categories. Main run loop only.
class NetBizcategoryCateModel : public NetRestDoBaseModel {
 public:
  std::optional<std::vector<std::shared_ptr<DataCategoryCateModel>>> cateArr;

  void configMutablePamas() override;
  // {"gm": game id}
  platform::Value getParaInfoWithGameID(const platform::Value& gameId) const;
  void downFinishConfigDataWith(const platform::Value& reply) override;
};

}  // namespace vorn

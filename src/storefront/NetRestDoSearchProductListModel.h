#pragma once

#include <memory>

#include "catalogue/records/DataGameListModel.h"
#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The goods list of one game: one page of offers for a browse selection. Main run loop only.
class NetRestDoSearchProductListModel : public NetRestDoBaseModel {
 public:
  // The selection's "gm", "ga", "gs", "raceid", "cate", "p" (its page), "ps", "lp", "hp",
  // "sort", "Nakedico", "Retrieveico", "Flag", "subcate" and "keyword", each left out when the
  // selection holds none (or an empty text), and "ts" "2,1,5", the trading modes asked for.
  platform::Value getParaInfoWithListModel(const std::shared_ptr<DataGameListModel>& model) const;
};

}  // namespace vorn

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/records/DataGameListModel.h"
#include "net/NetRestDoBaseModel.h"
#include "search/records/DataSearchModel.h"
#include "foundation/widgets/CommodityListCellConfig.h"

namespace vorn {

// The goods list of one game (zamet.trade.bizoffer.get, version 3.2): one page of offers for a
// browse selection, read into rows of the three offer cells before the callbacks run. Main run
// loop only.
class NetRestDoSearchProductListModel : public NetRestDoBaseModel {
 public:
  using Rows = std::vector<std::shared_ptr<CommodityListCellConfig>>;

  static constexpr const char* kNothingMore = "没有发现更多您想要的信息";

  // The rows of the last reply, in reply order.
  Rows dataArray;
  // What to show when the last reply brought no offers.
  std::string FeedBackResult;
  // Whether the last reply brought at least one offer.
  bool isExist = false;

  void configMutablePamas() override;
  // The selection's "gm", "ga", "gs", "raceid", "cate", "p" (its page), "ps", "lp", "hp",
  // "sort", "Nakedico", "Retrieveico", "Flag", "subcate" and "keyword", each left out when the
  // selection holds none (or an empty text), and "ts" "2,1,5", the trading modes asked for.
  static platform::Value getParaInfoWithListModel(const std::shared_ptr<DataGameListModel>& model);
  // Reads the reply itself: the offers of BizResult's "OfferList" for a Status-0 reply,
  // otherwise none and the reply's FeedBackResult (or kNothingMore) to show.
  void downFinishConfigDataWith(const platform::Value& reply) override;
  // The row of one offer by its kind of goods: equipment (0) the equipment row, 101 high for a
  // title of more than one line and 81 otherwise; accounts (2) the account row, 100 high; every
  // other kind the gold row, 93 high. Sets the offer's equipmentTitleH (42 or 22).
  std::shared_ptr<CommodityListCellConfig> getCellConfigWithmodel(const std::shared_ptr<DataSearchModel>& model) const;
};

}  // namespace vorn

#pragma once

#include <memory>
#include <vector>

#include "net/NetRestDoBaseModel.h"
#include "order/follow/records/OrderListDataModel.h"

namespace vorn {

// One page of the user's purchases in a status group (zamet.trade.order.get "1.0"), within the
// stored date range or the last 90 days. Main run loop only.
class NetRestDoTradeGetModel : public NetRestDoBaseModel {
 public:
  using Rows = std::vector<std::shared_ptr<OrderListDataModel>>;

  // Seconds of the default date range.
  static constexpr double kDefaultRange = 7776000;

  platform::Value TotalCount, TotalPage, CurrentPage, CurrentPageSize, OrderList;

  // Texts: "oc" the group's code, "ps", "p", the empty filters, "ordertype" "buyer", and the
  // creation-date range "mindate"/"maxdate" ("yyyy-MM-dd HH:mm:ss", device time zone).
  static platform::Value getPamaInfoDictWithOrderType(long long orderType, long long pageSize, long long currentPageNumber);
  // The status group's code: "1", "2|3", "4", "5"; "" for any other group.
  static std::string orderCodeOfGroup(long long orderType);
  // Appends one new row per OrderList entry, in reply order.
  void loadDataWithDataArr(Rows& rows) const;

  void configMutablePamas() override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

/*
 * Asks for one page of a status group's orders and turns the reply into rows.
 * getPamaInfoDictWithOrderType() builds the parameters, reading the date range from the user
 * defaults anew for each request, and configMutablePamas() names the service method.
 * propertyTable() ties the reply's keys to the fields, and loadDataWithDataArr() then makes rows
 * from OrderList.
 */
#include "order/follow/list/NetRestDoTradeGetModel.h"

#include "foundation/records/RecordLists.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Json.h"
#include "platform/core/UserDefaults.h"

namespace vorn {

std::string NetRestDoTradeGetModel::orderCodeOfGroup(long long orderType) {
  switch (orderType) {
    case 0: return "1";
    case 1: return "2|3";
    case 2: return "4";
    case 3: return "5";
    default: return "";
  }
}

platform::Value NetRestDoTradeGetModel::getPamaInfoDictWithOrderType(long long orderType, long long pageSize,
                                                                     long long currentPageNumber) {
  const platform::DateFormatter format("yyyy-MM-dd HH:mm:ss");
  const auto defaults = platform::UserDefaults::standard();
  const auto start = defaults->dateForKey("searchStartDate");
  const auto end = defaults->dateForKey("searchEndDate");
  // One reading of the clock serves both limits, so without a stored end the range is exactly
  // kDefaultRange long.
  const platform::Date now = platform::Date::now();
  std::string maxdate = end ? format.stringFromDate(*end) : std::string();
  std::string mindate = start ? format.stringFromDate(*start) : std::string();
  if (!end) maxdate = mindate = format.stringFromDate(now);  // a start without an end is not used
  if (!start) mindate = format.stringFromDate(now.addingTimeInterval(-kDefaultRange));
  // Equal texts come from a missing end with a stored start, or from a start and end in the same
  // second. Either way the range would be empty, so it begins 7776000 / 86400 = 90 days before
  // now.
  if (mindate == maxdate) mindate = format.stringFromDate(now.addingTimeInterval(-kDefaultRange));
  return platform::Json{{"oc", orderCodeOfGroup(orderType)},
                        {"ps", std::to_string(pageSize)},
                        {"p", std::to_string(currentPageNumber)},
                        {"gm", ""},
                        {"ga", ""},
                        {"raceid", ""},
                        {"ts", ""},
                        {"ordertype", "buyer"},
                        {"mindate", mindate},
                        {"maxdate", maxdate}};
}

// Rows already in the vector stay, so a caller that wants to replace them clears it first, as
// OrderListView does for page 1.
void NetRestDoTradeGetModel::loadDataWithDataArr(Rows& rows) const {
  for (auto& row : recordsFromArray<OrderListDataModel>(OrderList)) rows.push_back(std::move(row));
}

void NetRestDoTradeGetModel::configMutablePamas() {
  method = "zamet.trade.order.get";
  vers = "1.0";
  feild = "";
}

const platform::PropertyTable& NetRestDoTradeGetModel::propertyTable() const {
  using M = NetRestDoTradeGetModel;
  // Built on the first call and shared by later ones; it holds member pointers, not one reply's
  // values.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("TotalCount", &M::TotalCount)
                                                   .add("TotalPage", &M::TotalPage)
                                                   .add("CurrentPage", &M::CurrentPage)
                                                   .add("CurrentPageSize", &M::CurrentPageSize)
                                                   .add("OrderList", &M::OrderList);
  return table;
}

}  // namespace vorn

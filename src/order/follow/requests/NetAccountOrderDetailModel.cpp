/*
 * Names the server method and version for an account order's detail.
 */
#include "order/follow/requests/NetAccountOrderDetailModel.h"

namespace vorn {

void NetAccountOrderDetailModel::configMutablePamas() {
  method = "zamet.trade.id.orderdetail.get";
  vers = "1.0";
}

}  // namespace vorn

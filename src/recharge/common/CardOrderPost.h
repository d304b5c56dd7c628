#pragma once

#include <functional>
#include <memory>
#include <string>

#include "payment/sheet/LoginToken.h"
#include "net/ScreenRequests.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "recharge/requests/NetPostBizModel.h"

namespace vorn {

class OrderListDataModel;

// How every recharge page ends: it posts its card order and hands the made order to payment.
// Main run loop only.

// Posts the order with the buyer's token. A made order's id (Key) and trading mode go to
// `made`; a refusal shows its text in the warning bar for 2 seconds. Registered with the page
// unless `registered` is false (the phone-credit and mobile-data posts run to their end).
void warnRefusedCardOrder(const NetPostBizModel& reply);
template <class Page>
void postCardOrder(Page& page, const platform::Value& params,
                   std::function<void(Page&, const DataGameCategoryModel& made)> made, bool registered = true) {
  auto request = NetRestDoBaseModel::create<NetPostBizModel>();
  request->pamaToken = loginToken();
  request->view = page.view();
  auto answered = [made](Page& screen, const std::shared_ptr<NetPostBizModel>& reply) {
    if (reply->isPostOk && reply->model) made(screen, *reply->model);
    else warnRefusedCardOrder(*reply);
  };
  if (registered) {
    startScreenRequest(page, request, params, answered);
    return;
  }
  // Not registered: the post runs to its end even when the page goes, and then answers nobody.
  std::weak_ptr<Page> weak = ui::ViewController::shared(&page);
  request->modelLoadInfoWithPamaInfo(
      params,
      [weak, request, answered] {
        if (auto screen = weak.lock()) answered(*screen, request);
      },
      nullptr);
}

// The hand-over of a made order (the analytics event of its kind first): an OrderListDataModel
// with the order's id as text, its trading mode, the kind of goods and, when asked, the creation
// time, to `pushPayVC` when the opener gave one, else to the order's detail with the instruction
// to pay at once, pushed over `page`. Returns the record.
std::shared_ptr<OrderListDataModel> handOverCardOrder(
    const std::shared_ptr<ui::ViewController>& page, const char* event, const DataGameCategoryModel& made, int basicType,
    bool withCreatedDate, const std::function<void(const std::shared_ptr<OrderListDataModel>&)>& pushPayVC = nullptr);

}  // namespace vorn

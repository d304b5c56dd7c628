#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/NetError.h"
#include "payment/sheet/LoginToken.h"
#include "net/ScreenRequests.h"
#include "recharge/requests/NetBizDetailModel.h"

namespace vorn {

class DataGameCategoryModel;

// How the two point-card order forms load the offer's order-form description: with the buyer's
// token, registered with the form; the items go to `items`, and a description that did not come
// gives `failed` the text to show (the reply's, or the reason of the failed request). Main run
// loop only.
template <class Form>
void loadOfferDescription(Form& form, const platform::Value& offerId,
                          std::function<void(Form&, const std::vector<std::shared_ptr<DataGameCategoryModel>>&)> items,
                          std::function<void(Form&, const std::string&)> failed) {
  auto request = NetRestDoBaseModel::create<NetBizDetailModel>();
  request->pamaToken = loginToken();
  request->view = form.view();
  startScreenRequest(
      form, request, NetBizDetailModel::getPointDetailWithBizId(offerId),
      [items, failed](Form& screen, const std::shared_ptr<NetBizDetailModel>& reply) {
        if (reply->isExistBizDetail) items(screen, reply->arrModel);
        else failed(screen, reply->FeedBackResult.stringValue());
      },
      [failed](Form& screen, const std::shared_ptr<NetBizDetailModel>& reply) {
        failed(screen, reply->error ? reply->error->failReason().value_or("") : std::string());
      });
}

}  // namespace vorn

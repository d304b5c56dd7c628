/*
 * Requests a guarantee offer, and holds the reader that turns such a reply into an existence flag,
 * a reason and a record. The consignment request uses the same reader, so a change to it affects
 * both trading modes.
 */
#include "storefront/detail/NetAssureDetailModel.h"

#include "foundation/OperationHelp.h"
#include "platform/core/Json.h"

namespace vorn {

namespace detail_reading {

// The record is created before any check, so the caller gets a non-null model even when the reply
// has no offer.
OfferReading readOfferReply(const platform::Value& reply) {
  OfferReading reading;
  reading.model = std::make_shared<DataCommodityDetailModel>();
  const platform::Value biz = reply["BizResult"];
  const platform::Value status = reply["Status"];
  // Both parts are required: a reply with Status 0 but a null BizResult fails, and so does one
  // without Status.
  if (biz.isNilOrNull() || status.isNilOrNull() || status.intValue() != 0) {
    const platform::Value feedBack = reply["FeedBackResult"];
    reading.feedBack = feedBack.stringValue().empty() ? platform::Value("详情获取失败") : feedBack;
    return reading;
  }
  reading.exists = true;
  reading.model->setValuesForKeysWithDictionary(biz);
  // The sign's name is the app's own for its type, never the server's text.
  const platform::Value signs = biz["Signs"];
  // The typed lists go in after the general key copy, so they have the last word.
  if (signs.isArray() && signs.count() > 0) {
    reading.model->Signs = DataSignsModel::modelsWithArray(signs);
    for (const auto& sign : reading.model->Signs) {
      sign->Key = sign->Id ? OperationHelp::getSignsNameWithType(*sign->Id) : std::nullopt;
    }
  }
  const platform::Value images = biz["TCImagePaths"];
  if (images.isArray() && images.count() > 0) {
    reading.model->TCImagePaths = DataTCImagePathModel::modelsWithArray(images);
  }
  return reading;
}

}  // namespace detail_reading

void NetAssureDetailModel::configMutablePamas() {
  method = "zamet.trade.db.bizoffer.get";
  vers = "1.0";
}

platform::Value NetAssureDetailModel::getDBParaInfoWithBiz(const platform::Value& bizOfferId) const {
  platform::Json params = platform::Json::object();
  if (!bizOfferId.isNil()) params["BizOfferId"] = bizOfferId.json();
  return params;
}

void NetAssureDetailModel::downFinishConfigDataWith(const platform::Value& reply) {
  detail_reading::readOfferReplyInto(*this, reply);
}

}  // namespace vorn

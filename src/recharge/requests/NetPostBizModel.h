#pragma once

#include <memory>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

class DataGameCategoryModel;
class PointOrderFillModel;

// The card-order post of every recharge page (Zamet.trade.order.card.post "1.0"). A served
// reply whose BizResult has Status 0 and names the new order (Key) sets isPostOk and `model`
// (Key, the order id, and ServiceType, its trading mode); a refusal keeps BizResult's text, and
// a reply that was not served the top-level one, or "订单获取失败，请重新获取". The key's letter
// case differs by kind ("bizofferId" for point cards and QQ, "BizOfferId" for phone credit and
// mobile data); each page sends its own. Main run loop only.
class NetPostBizModel : public NetRestDoBaseModel {
 public:
  std::shared_ptr<DataGameCategoryModel> model;
  bool isPostOk = false;
  platform::Value FeedBackResult;

  void configMutablePamas() override;
  // The quick-charge form's order: bizofferId, AreaId, ServerId, BuyNum, ChargeType, UserType,
  // Tel (the phone's 11 digits), AccountCard, GameUserName, GameTempPwd; an absent value
  // leaves its key out.
  static platform::Value getPointCardParaInfoWithPointModel(const PointOrderFillModel& pointModel);
  // {"bizofferId": offer id, "BuyNum": "1", "AccountCard": QQ number}
  static platform::Value getQQOrderParaInfo(const platform::Value& bizOfferId, const std::string& qqNumber);
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

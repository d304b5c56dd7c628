#pragma once

#include <memory>
#include <string>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

class DataBizofferIdModel;

// The face-value offer lookup of the phone-credit and QQ pages (Zamet.trade.order.card.fast.get;
// version "2.0" for phone credit, set `vers` to "2.2" for QQ). A served reply with an offer
// record sets isExistBizofferID and `model`; otherwise `model` holds only the reply's
// FeedBackResult. The flag says only that a record came: callers test its BizofferId, AreaId and
// Price themselves. Main run loop only.
class NetGetBizofferIdModel : public NetRestDoBaseModel {
 public:
  static constexpr const char* kPhoneVersion = "2.0";
  static constexpr const char* kQQVersion = "2.2";

  std::shared_ptr<DataBizofferIdModel> model;
  bool isExistBizofferID = false;

  void configMutablePamas() override;
  // {"mobile": the 11 digits, "subCateValue": the face ("20", "30", "50", "100")}
  static platform::Value getPhoneBizofferWithPhoneNumber(const std::string& phoneNumber, const std::string& price);
  // {"ga": " ", "Gm": service type id, "SubCateId": face id}
  static platform::Value getQQBizofferIdWithParaInfo(const std::string& cateId, const std::string& subCateId);
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

#pragma once

#include <optional>
#include <string>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The mobile-data offer lookup (zamet.vendor.card.flowsize.post "1.0"), in two steps: with the
// number alone it tells the number's province, city and operator, the validity text, the usage
// ranges (Range: {"Area", "id"}) and the data sizes (Flow: {"number", "id"}); with the number
// and a size, the offer (BizOfferID) and its price in yuan. BizResult's keys land on the
// request; AreaName is Province followed by Operators. Main run loop only.
class NetFlowSizeModel : public NetRestDoBaseModel {
 public:
  platform::Value BizOfferID, Price, Province, Operators, City, AreaName, Valid;
  platform::Value Flow;   // the server's array of dictionaries, as it came
  platform::Value Range;  // likewise

  void configMutablePamas() override;
  // {"Mobile", "FlowSize", "RegionId"}, an absent value leaving its key out.
  static platform::Value getPhoneBizofferWithPhoneNumber(const std::optional<std::string>& phoneNumber,
                                                         const std::optional<std::string>& flowSize,
                                                         const std::optional<std::string>& regionId);
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

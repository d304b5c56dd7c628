/*
 * Builds the parameters of the mobile-data lookup and reads its reply onto the request itself. One
 * builder serves both steps: the values the caller leaves out decide which question is asked.
 */
#include "recharge/requests/NetFlowSizeModel.h"

#include <nlohmann/json.hpp>

namespace vorn {

void NetFlowSizeModel::configMutablePamas() {
  method = "zamet.vendor.card.flowsize.post";
  vers = "1.0";
}

platform::Value NetFlowSizeModel::getPhoneBizofferWithPhoneNumber(const std::optional<std::string>& phoneNumber,
                                                                  const std::optional<std::string>& flowSize,
                                                                  const std::optional<std::string>& regionId) {
  nlohmann::json params = nlohmann::json::object();
  // Only an absent optional drops its key; an empty text is still sent. With the number alone the
  // result holds just "Mobile".
  if (phoneNumber) params["Mobile"] = *phoneNumber;
  if (flowSize) params["FlowSize"] = *flowSize;
  if (regionId) params["RegionId"] = *regionId;
  return params;
}

void NetFlowSizeModel::downFinishConfigDataWith(const platform::Value& reply) {
  // Must run first: it puts the reply's Province and Operators on the request, and joining them
  // earlier would use the values from before this reply.
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // Joined without a separator, "A" and "B" giving "AB", and written over any AreaName the reply
  // itself brought.
  AreaName = Province.stringValue() + Operators.stringValue();
}

const platform::PropertyTable& NetFlowSizeModel::propertyTable() const {
  using M = NetFlowSizeModel;
  // These names are the keys by which BizResult's values find their members, Flow and Range
  // included.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("BizOfferID", &M::BizOfferID)
                                                   .add("Price", &M::Price)
                                                   .add("Province", &M::Province)
                                                   .add("Operators", &M::Operators)
                                                   .add("City", &M::City)
                                                   .add("AreaName", &M::AreaName)
                                                   .add("Valid", &M::Valid)
                                                   .add("Flow", &M::Flow)
                                                   .add("Range", &M::Range);
  return table;
}

}  // namespace vorn

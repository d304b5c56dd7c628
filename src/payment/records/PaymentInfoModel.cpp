/*
 * Holds an order's payment details as they arrive and turns the two amounts into Money on demand.
 * Nothing is cached, so amountDue and balance follow later changes to TotalPrice and AvailMny. The
 * property table joins reply keys and the derived aliPayChannelid to the fields, after the base
 * record's entries.
 */
#include "payment/records/PaymentInfoModel.h"

namespace vorn {

// Unlike balance, this has no zero fallback of its own for a missing value. Callers must handle an
// empty result rather than read it as nothing to pay.
std::optional<Money> PaymentInfoModel::amountDue() const { return Money::fromValue(TotalPrice); }

std::optional<Money> PaymentInfoModel::balance() const {
  // A missing or null balance is a definite zero, while a value that is present but no number
  // gives an empty optional. So an absent AvailMny against a price of 10 compares as 0 to 10, but
  // unreadable text leaves nothing to compare.
  if (AvailMny.isNilOrNull()) return Money();
  return Money::fromValue(AvailMny);
}

const platform::PropertyTable& PaymentInfoModel::staticPropertyTable() {
  using M = PaymentInfoModel;
  // aliPayChannelid sits among the reply keys although the server does not send it, so it can be
  // reached by name like the rest.
  static const platform::PropertyTable table = RecordProperties<M>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("AreaId", &M::AreaId)
                                                   .add("AvailMny", &M::AvailMny)
                                                   .add("CardType", &M::CardType)
                                                   .add("GameId", &M::GameId)
                                                   .add("IsEnableCoupon", &M::IsEnableCoupon)
                                                   .add("Key", &M::Key)
                                                   .add("OrderId", &M::OrderId)
                                                   .add("Qty", &M::Qty)
                                                   .add("RoleName", &M::RoleName)
                                                   .add("ServerId", &M::ServerId)
                                                   .add("ServerName", &M::ServerName)
                                                   .add("ServiceType", &M::ServiceType)
                                                   .add("Status", &M::Status)
                                                   .add("ValidateType", &M::ValidateType)
                                                   .add("Channels", &M::Channels)
                                                   .add("CouponList", &M::CouponList)
                                                   .add("Question", &M::Question)
                                                   .add("AreaName", &M::AreaName)
                                                   .add("FeedBackResult", &M::FeedBackResult)
                                                   .add("GameName", &M::GameName)
                                                   .add("Mobile", &M::Mobile)
                                                   .add("MobileCity", &M::MobileCity)
                                                   .add("MobileProvince", &M::MobileProvince)
                                                   .add("Name", &M::Name)
                                                   .add("TotalPrice", &M::TotalPrice)
                                                   .add("aliPayChannelid", &M::aliPayChannelid);
  return table;
}

}  // namespace vorn

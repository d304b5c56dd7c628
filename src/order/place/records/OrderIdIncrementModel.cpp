/*
 * Turns the dictionaries of a service reply into shared records and lists by name the fields that
 * each record exposes. The service factory calls the need factory for each NeedInfo entry, so one
 * call builds the whole tree. Fields are taken over without type checks, and a price that is no
 * number shows up only when price() reads it.
 */
#include "order/place/records/OrderIdIncrementModel.h"

#include <nlohmann/json.hpp>

namespace vorn {

std::shared_ptr<OrderIdIncrementNeedInfoModel> OrderIdIncrementNeedInfoModel::initWithDict(const platform::Value& dict) {
  auto item = std::make_shared<OrderIdIncrementNeedInfoModel>();
  item->Key = dict["Key"];
  item->Value = dict["Value"];
  return item;
}

const platform::PropertyTable& OrderIdIncrementNeedInfoModel::staticPropertyTable() {
  static const platform::PropertyTable table = RecordProperties<OrderIdIncrementNeedInfoModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("Key", &OrderIdIncrementNeedInfoModel::Key)
                                                   .add("Value", &OrderIdIncrementNeedInfoModel::Value);
  return table;
}

std::shared_ptr<OrderIdIncrementModel> OrderIdIncrementModel::initWithDict(const platform::Value& dict) {
  auto service = std::make_shared<OrderIdIncrementModel>();
  service->Id = dict["Id"];
  service->Name = dict["Name"];
  service->Price = dict["Price"];
  service->BuyerExplain = dict["BuyerExplain"];
  service->PageHint = dict["PageHint"];
  // A value that is not an array leaves NeedInfo empty; the service is still built and returned.
  const platform::Value needs = dict["NeedInfo"];
  if (needs.isArray()) {
    // One record per element, in the reply's order.
    for (std::size_t i = 0; i < needs.count(); ++i) service->NeedInfo.push_back(OrderIdIncrementNeedInfoModel::initWithDict(needs[i]));
  }
  return service;
}

// Built on the first call and then shared by all instances. NeedInfo is not listed, so code going
// through the table does not see it. isSeletedIncrement is listed although initWithDict does not
// read it: a new service starts unselected.
const platform::PropertyTable& OrderIdIncrementModel::staticPropertyTable() {
  static const platform::PropertyTable table = RecordProperties<OrderIdIncrementModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("Id", &OrderIdIncrementModel::Id)
                                                   .add("Name", &OrderIdIncrementModel::Name)
                                                   .add("Price", &OrderIdIncrementModel::Price)
                                                   .add("BuyerExplain", &OrderIdIncrementModel::BuyerExplain)
                                                   .add("PageHint", &OrderIdIncrementModel::PageHint)
                                                   .add("isSeletedIncrement", &OrderIdIncrementModel::isSeletedIncrement);
  return table;
}

}  // namespace vorn

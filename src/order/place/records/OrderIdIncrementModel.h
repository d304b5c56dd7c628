#pragma once

#include <memory>
#include <vector>

#include "foundation/Money.h"
#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One item of information that a value-added service needs from the buyer: its name and the
// buyer's answer (nil until filled in). Main thread only.
class OrderIdIncrementNeedInfoModel : public BaseDataModel {
 public:
  platform::Value Key;
  platform::Value Value;

  static std::shared_ptr<OrderIdIncrementNeedInfoModel> initWithDict(const platform::Value& dict);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

// One value-added service that an account trade offers; shared by the order, the form's rows
// and the value-added form, which set the answers and the choice on it. Main thread only.
class OrderIdIncrementModel : public BaseDataModel {
 public:
  platform::Value Id;
  platform::Value Name;
  platform::Value Price;  // decimal yuan, as text
  platform::Value BuyerExplain;
  platform::Value PageHint;
  std::vector<std::shared_ptr<OrderIdIncrementNeedInfoModel>> NeedInfo;
  bool isSeletedIncrement = false;

  // Price as an amount; a text that is no number counts as nothing to pay.
  Money price() const { return Money::fromValue(Price).value_or(Money()); }

  static std::shared_ptr<OrderIdIncrementModel> initWithDict(const platform::Value& dict);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

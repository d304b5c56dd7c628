#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// A facet term of the search reply ("id|name" with its count), and an entry of the cached game
// list. Main thread only.
class SearchResultTermModel : public BaseDataModel {
 public:
  // as received: id and name joined by "|"
  platform::Value term;
  platform::Value count;
  platform::Value Id;
  platform::Value Name;
  // the kinds of goods a cached game offers, joined by ","
  platform::Value BasicTypeSum;
  // one kind of goods of a cached game entry
  platform::Value BasicType;
  // Index section of the entry in the game chooser.
  long long section = 0;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

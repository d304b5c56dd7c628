#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// A game role. Carried as a record; nothing in the catalogue fills or reads it. Main thread only.
class jueseDataModel : public BaseDataModel {
 public:
  platform::Value Rolesname;
  platform::Value Gamename;
  platform::Value Areaname;
  platform::Value Servername;
  platform::Value Gameid;
  platform::Value Areaid;
  platform::Value Serverid;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

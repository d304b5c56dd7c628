#pragma once

#include <string>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One delivered card of a paid card order (an entry of the order detail's CardMemberList),
// with what the card-secret list adds while showing it: the row title it is being shown under,
// whether that row shows its button, its section and its password once fetched. The three rows
// of a card share one record. Main thread only.
class CardSecretModel : public BaseDataModel {
 public:
  platform::Value CardId;
  platform::Value CardNumber;
  platform::Value CardPwd;
  platform::Value ExpireTime;
  platform::Value IsUsed;
  platform::Value UsedTime;
  platform::Value OrderId;
  platform::Value BizOfferId;

  std::string titleName;
  bool isShowButton = false;
  long long index = 0;
  std::string cardSecret;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

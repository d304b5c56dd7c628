#pragma once

#include <string>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One delivered card of a paid card order (an entry of the order detail's CardMemberList),
// with what the card-secret list adds while showing it: the row title it is being shown under,
// whether that row shows its button, its section, its password once fetched, and whether that
// fetch is on its way or has failed (so that showing the row again asks no second time). The
// three rows of a card share one record. Identifiers (CardId, CardNumber) are shown as the
// reply wrote them. Main thread only.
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
  bool secretFetching = false;
  bool secretFailed = false;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

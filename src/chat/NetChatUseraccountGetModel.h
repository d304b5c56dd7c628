#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Asks the server for the instant-messaging account of the logged-in user
// ("zamet.mobile.internalclient.useraccount.get", version "2.0"), with the user's token. The
// reply names the account and, beside it, the account's own password on the messaging service.
// Main run loop only.
class NetChatUseraccountGetModel : public NetRestDoBaseModel {
 public:
  // The account name of the reply ("" until a reply brought a text).
  std::string BizResult;
  // The account's password ("ChatPassword" beside BizResult; "" until a reply brought one).
  // Kept in memory only.
  std::string ChatPassword;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  // {"UId", "UserName"} when both are given, otherwise an empty dictionary.
  static platform::Value getPamaInfoWithUid(const std::string& Uid, const std::string& UserName);
};

}  // namespace vorn

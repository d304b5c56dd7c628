#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Asks the server for a customer-service agent's instant-messaging account
// ("zamet.mobile.internalclient.csaccount.get", version "1.0", field list ""), with the user's
// token. Main run loop only.
class NetChatCsaccountGet : public NetRestDoBaseModel {
 public:
  // The agent's account of the reply ("" until a reply brought a text).
  std::string csChatName;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  // {"UserAccount", "Group"}, each only when given.
  static platform::Value getPamaInfoWithChatId(const std::string& chatId, const std::string& group);
};

}  // namespace vorn

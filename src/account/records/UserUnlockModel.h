#pragma once

#include <optional>
#include <string>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

class LoginUser;
class MessageDataModel;

// A seller's answer to an order-assistant message: which account of which game must leave safe
// mode for which order, and how (the unlock type with its SMS text and number). Made from the
// stored message. Main thread only.
class UserUnlockModel : public BaseDataModel {
 public:
  long long unlockType = 0;
  platform::Value unlockGameName;
  platform::Value unlockCommodityName;
  platform::Value unlockModelNumber;
  platform::Value unlockSmsContent;
  platform::Value unlockSmsRecipient;
  platform::Value orderId;
  platform::Value gameAccount;
  platform::Value msgId;

  // Reads the message's parameters (the JSON text of the push's extra keys): "unlockType" (as an
  // integer), "gameName", "bizOfferTypeName", "phoneNumber", "unlockWafeModeContent",
  // "operatorNumber", "orderId" and "gameAccount"; and the message's id. A missing key, or
  // parameters that are not a JSON object, leave the fields empty (the type 0).
  void configUnlockModelWithMessageDataModel(const MessageDataModel& message);

  // The parameters of the seller's answer: "MessageId", "SourceType" 5, "OrderId", "UserId" (the
  // id of `user`, the logged-in user; "" without one), "GameAccount", "SafeModeReleaseType" and "SafeModeReleaseContent", the
  // code (or "OK" when there is none) DES-enciphered as hex under the release key: the shared
  // 5 letters and the order id's last 3 characters (3 shared letters for shorter ids).
  platform::Value postParameterRespondType(unsigned long long type, const std::optional<std::string>& code,
                                           const LoginUser* user) const;
  // The release key of this message's order.
  std::string releaseKey() const;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

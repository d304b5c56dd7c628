// A push payload and the polled messages: each becomes a stored-message record or is refused.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "messages/records/MessageDataModel.h"
#include "platform/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto payload = platform::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!payload) return 0;
  const platform::Value value(std::move(*payload));
  for (const auto& user : {std::optional<std::string>(), std::optional<std::string>("10001")}) {
    (void)vorn::MessageDataModel::tranformWithRemoteNotificationInfo(value, user);
    (void)vorn::MessageDataModel::tranformWithUserInfoDict(value, user);
  }
  (void)vorn::MessageDataModel::tranformWithBoardCastDict(value);
  return 0;
}

/*
 * Packs up to five user fields into one JSON object, keyed by field name, and moves it into the
 * returned Value.
 */
#include "foundation/widgets/UserUtilityMethod.h"

#include <nlohmann/json.hpp>

namespace vorn {

platform::Value UserUtilityMethod::transformWithUserId(const platform::Value& userId, const platform::Value& userName,
                                                       const platform::Value& userToken,
                                                       const platform::Value& loginDate,
                                                       const platform::Value& userImage) {
  nlohmann::json dict = nlohmann::json::object();
  auto put = [&dict](const char* key, const platform::Value& value) {
    if (!value.isNil()) dict[key] = value.json();
  };
  put("userId", userId);
  put("userName", userName);
  put("userToken", userToken);
  put("loginDate", loginDate);
  // An explicit null image is dropped as well as a nil one; the four fields above are tested for
  // nil alone, so a null there is stored.
  if (!userImage.isNilOrNull()) dict["userImage"] = userImage.json();
  return platform::Value(std::move(dict));
}

}  // namespace vorn

#pragma once

#include <optional>
#include <string>

namespace platform {

// The device's locale ("zh_CN" unless set: the app's users are in China) and its 12/24-hour
// clock setting. resetAll() restores both. Main thread only.
class Locale {
 public:
  static std::string currentIdentifier();
  static void setCurrentIdentifier(const std::string& identifier);

  // The user's clock setting: true 24-hour, false 12-hour, none = as the locale has it.
  static std::optional<bool> uses24HourClockSetting();
  static void setUses24HourClock(std::optional<bool> setting);

  static constexpr const char* kDefaultIdentifier = "zh_CN";
};

}  // namespace platform

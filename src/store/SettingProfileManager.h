#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Date.h"
#include "platform/core/Value.h"

namespace vorn {

class NewsItem;

// The stored channel list: its version and its channels.
struct AllNewsItems {
  std::string version;
  std::vector<std::shared_ptr<NewsItem>> allItems;
};

// Small settings kept outside the database: the per-user settings list (gesture lock switch and
// password), the push device token, the date of the last gesture unlock, and the news channel
// lists with their warning of new channels. Class methods only; nothing is cached between calls.
// Main thread only.
//
// The settings list is a property list in Documents, "SettingProfile<MD5 of the user id>.plist",
// seeded from the bundle's "SettingProfile.plist". The gesture password is the one secret in
// it: only a salted hash of it is kept, in the keychain (one item per user), and the file holds
// an empty text in its place. The lists read here have the hash filled back in, so a list read,
// changed and written keeps it; a pattern written in its place is hashed on the way. A pattern
// an earlier build kept in the clear (in the list or the keychain) is hashed when first read.
class SettingProfileManager {
 public:
  // Creates the user's settings list from the seed when it does not exist yet.
  static void createSettingProfileWithUserId(const std::string& userId);
  static std::filesystem::path getSettingProfilePathWith(const std::string& userId);
  // The user's settings list (a dictionary), or nil.
  static platform::Value getSettingProfileWithUid(const std::string& uid);
  // The bundle seed (a dictionary), or nil.
  static platform::Value getSettingProfile();
  // Writes the list (its gesture password to the keychain); false for anything but a dictionary
  // or when a write failed.
  static bool writeSettingProFileWithSettingProfile(const platform::Value& profile, const std::string& uid);

  static bool getIsGesturePassWordOnWithUserId(const std::string& userId);
  // False, and nothing written, when the user has no settings list.
  static bool setIsGesturePassWordOnWith(bool isOn, const std::string& WithUserUid);
  // The stored hash of the gesture password ("" or none when there is none); never the pattern.
  static std::optional<std::string> getGesturePassWordWith(const std::string& uid);
  // True when the pattern is the user's gesture password.
  static bool isGesturePassWord(const std::string& passWord, const std::string& uid);
  // False, and nothing written, when the user has no settings list.
  static bool saveGesturePassWord(const std::string& passWord, const std::string& WithUid);

  static std::optional<platform::Date> getGesturePassWordLastDateByUid(const std::string& uid);
  // No date removes the stored one.
  static void setGesturePassWordDateByUid(const std::string& uid, std::optional<platform::Date> Date);

  // One token for the device, stored with the user it was saved for.
  static void saveDeviceTokenWithUid(const std::string& uid, const std::string& DeviceToken);
  static std::optional<std::string> getDeviceTokenWithUid(const std::string& uid);

  // Documents/<name>.plist.
  static std::filesystem::path getNewsItemsPathWithFileName(const std::string& fileName);
  // The stored channels; before the first update version "0" with the one channel "推荐" (id 2).
  // None when the stored file has no channel list.
  static std::optional<AllNewsItems> getAllNewsItems();
  // Channel id as text -> channel id; {"2": 2}, written at once, when nothing is stored.
  static platform::Value getSelectedNewsItems();
  // Stores a new channel list from the server: marks the channels that are new, raises the
  // warning when there are any, and keeps the chosen channels that are still in the list.
  static void setNewsItemsWithVersion(const std::string& version, const platform::Value& ItemArr);
  static void setAllNewsItemsStatusIsOldItem();
  // Replaces the chosen channels; an empty dictionary changes nothing.
  static void setSelectedNewsItemsWithDict(const platform::Value& dict);
  static void setNewsItemsWarn(bool warn);
  static bool isNewItems();
};

}  // namespace vorn

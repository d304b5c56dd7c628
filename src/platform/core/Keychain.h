#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Generic-password items by identifier (the item's generic attribute), the stand-in for the
// platform's keychain. Items live in one file, Library/Keychain/keychain.json, readable by the
// owner only (mode 0600) and outside Documents/ (which a user can see and back up), replaced
// atomically on every save. There is no cache: each call reads the file. Main thread only.
class Keychain {
 public:
  // The item's value; "" when there is no such item (or the store cannot be read).
  static std::string get(const std::string& identifier);
  // Stores the value under the identifier (replacing any earlier value); false when the store
  // could not be written.
  static bool save(const std::string& identifier, const std::string& value);
  // Removes the item; true when it is gone afterwards.
  static bool remove(const std::string& identifier);

  static std::filesystem::path storePath();
};

}  // namespace platform

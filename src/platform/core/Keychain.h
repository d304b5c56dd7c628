#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Generic-password items by identifier (the item's generic attribute), the stand-in for the
// platform's keychain. Items live in one file, Library/Keychain/keychain.sealed, enciphered and
// authenticated under the device key, a random key in a file of its own (keychain.key, made at
// first use). The folder is the owner's alone (mode 0700) and so are both files (0600); the
// items file is replaced atomically on every save. Without the key nothing in the home folder
// reads back as an item. The items are read once and kept in memory, written through on every
// change; a call reads the files again only when they changed since (inode, size and times), so
// that a start opens the keychain once. Main thread only.
//
// An items file left by an earlier build in the clear (keychain.json) is read once, sealed and
// removed. An items file that does not open under the key (damaged, or the key lost) is set
// aside (see setAsideUnreadable), never written over, and named in the error log.
class Keychain {
 public:
  // The item's value; "" when there is no such item (or the store cannot be read).
  static std::string get(const std::string& identifier);
  // Stores the value under the identifier (replacing any earlier value); false when the store
  // could not be written.
  static bool save(const std::string& identifier, const std::string& value);
  // Removes the item; true when it is gone afterwards.
  static bool remove(const std::string& identifier);

  // How often the items were read from the files since the last reset: once a start, unless
  // the files change under the app.
  static std::size_t readsFromFiles();
  // How often the items were written to the files since the last reset.
  static std::size_t writesToFiles();

  static std::filesystem::path storePath();  // the sealed items
  static std::filesystem::path keyPath();    // the device key
  // Whether a file of the keychain's folder is what a run killed while it made the device key left
  // ("keychain.key.new-<process id>"): the key's bytes before they were linked into place.
  static bool isKeyMakersLeftover(std::string_view name);
};

}  // namespace platform

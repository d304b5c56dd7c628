#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "sim/SeedTimes.h"

struct sqlite3;

namespace vorn::sim {

class MarketplaceState;

// The marketplace's state kept between runs in a SQLite file: each collection as its JSON text,
// the login tokens, the token exchange's tokens with their secrets and ends, and the facts of the
// store (how far the seeded times were moved). Saving
// writes only the collections whose text changed, in one transaction. Used under the
// marketplace's state lock, one thread at a time.
class StateFile {
 public:
  StateFile() = default;
  ~StateFile();
  StateFile(const StateFile&) = delete;
  StateFile& operator=(const StateFile&) = delete;

  // Opens (or creates) the file. False, with the reason, when it cannot be used.
  bool open(const std::filesystem::path& path, std::string& error);
  // open() or restore() failed on what the file holds (damaged, or no state of the marketplace),
  // not on the file system: a new state can start only once the file is out of the way.
  bool damaged() const { return damaged_; }
  // Closes the file and moves it aside, kept (see platform::setAsideUnreadable); where it went.
  std::optional<std::filesystem::path> setAside();
  const std::filesystem::path& path() const { return path_; }
  // Whether the file holds a state yet (none on a first run).
  bool holdsState() const;
  // How far the seeded times were moved when the state was first made.
  std::optional<seed::Shift> seedShift() const;

  // Puts the stored collections over those of `state` (seeded ones the file does not hold yet
  // stay as they are) and the stored login and exchange tokens in place of its own.
  bool restore(MarketplaceState& state, std::string& error);
  // Writes the whole state and the seed shift (a first run).
  bool saveAll(MarketplaceState& state, seed::Shift seedShift, std::string& error);
  // Writes the collections touched since the last save whose text changed, and the login or
  // exchange tokens when they changed. When that fails (a full disk), the state goes back to what
  // the file holds: the changed collections to their text as last written or read (a seeded one
  // the file lacks to the seed's), the tokens as the file keeps them.
  bool saveChanges(MarketplaceState& state, std::string& error);

 private:
  bool write(MarketplaceState& state, bool everything, std::string& error);
  void readLogins(MarketplaceState& state);
  void readGrants(MarketplaceState& state);
  void rollBack(MarketplaceState& state, const std::map<std::string, std::string>& changed, bool logins, bool grants);

  bool failDamaged(const std::filesystem::path& path, const std::string& why, std::string& error);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  bool damaged_ = false;
  // Each collection's text as last written or read (the seed's for one the file lacks).
  std::map<std::string, std::string> written_;
};

}  // namespace vorn::sim

#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Date.h"
#include "platform/core/Value.h"

namespace platform {

// The app's user defaults: a dictionary of small settings kept in
// Library/Preferences/<bundle identifier>.plist (a binary property list, as the platform keeps
// it). The changes of one turn of the run loop are written together (atomically) at its end,
// and at once by synchronize(), when the instance goes, and when the shared one is reset; a
// value set to what it already is writes nothing. A fresh instance reads the file again.
//
// Readings of a missing key follow the platform: false, 0, 0.0, no text, no date, a nil
// Value. Texts come back as std::optional (none when missing or not a text or number; a
// number reads as its description). Dates are kept as property-list dates (see
// PropertyList::date); objectForKey gives a date in that tagged form. Main thread only.
class UserDefaults : public std::enable_shared_from_this<UserDefaults> {
 public:
  static std::shared_ptr<UserDefaults> standard();

  // Defaults kept in `file` (read at once when it exists).
  explicit UserDefaults(std::filesystem::path file);
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  Value objectForKey(const std::string& key) const;
  bool boolForKey(const std::string& key) const;
  long long integerForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  std::optional<std::string> stringForKey(const std::string& key) const;
  std::optional<Date> dateForKey(const std::string& key) const;
  // Nil unless the value is a dictionary (an array).
  Value dictionaryForKey(const std::string& key) const;
  Value arrayForKey(const std::string& key) const;

  // A nil value removes the key. A value a property list cannot hold (JSON null, also inside
  // a container) is refused: false, and nothing changes. Otherwise true even when the write
  // to disk failed (the value is kept and written again at the next change or synchronize).
  bool setObject(const Value& value, const std::string& key);
  void setBool(bool value, const std::string& key);
  void setInteger(long long value, const std::string& key);
  void setDouble(double value, const std::string& key);
  void setString(const std::string& value, const std::string& key);
  void setDate(Date value, const std::string& key);
  void removeObjectForKey(const std::string& key);

  // Writes what is not yet on disk; true when the file holds every setting.
  bool synchronize();
  // Whether a change waits to be written.
  bool hasUnsavedChanges() const { return dirty_; }

  // Every setting, as one dictionary.
  Value dictionaryRepresentation() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  bool store(const std::string& key, nlohmann::json value);
  void changed();
  bool save();

  std::filesystem::path file_;
  Value values_;  // always a dictionary
  bool dirty_ = false;
  bool saveScheduled_ = false;
};

}  // namespace platform

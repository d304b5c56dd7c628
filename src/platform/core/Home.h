#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The app's home folder, laid out as the phone lays out an app's sandbox. Every folder is
// created on first use, for the owner alone (0700, whatever the umask): what the app keeps there
// (orders, messages, phone numbers, pictures) is nobody else's. The folders of the layout are
// made private even when an earlier build left them open; the root, which may be a folder the
// user named, is made private only when it is made here.
class Home {
 public:
  static void setRoot(const std::filesystem::path& root);
  static std::filesystem::path root();
  // Where the root is, without making it: for looking at files that may not be there.
  static std::filesystem::path rootPath();
  static std::filesystem::path documents();    // Documents/
  static std::filesystem::path library();      // Library/
  static std::filesystem::path caches();       // Library/Caches/
  static std::filesystem::path preferences();  // Library/Preferences/
  static std::filesystem::path tmp();          // tmp/
};

// Creates the folder and any missing folder above it for the owner alone (0700, whatever the
// umask); a folder already there keeps its mode. True when it is a folder afterwards.
bool createPrivateFolders(const std::filesystem::path& folder);
// Makes an empty file for the owner alone (0600, whatever the umask) where there is none, and
// takes the other users' bits off one that is there (a database an earlier build left open), so
// that a library that creates files of its own (SQLite, with its journal and log beside the
// database, in the database's mode) keeps them private. Its folder must be there already. False
// when that failed.
bool makePrivateFile(const std::filesystem::path& path);
// Writes bytes to a file atomically (a temporary file beside it, "<name>.tmp<process id>-<n>",
// flushed, then renamed over the file), so a reader sees the old or the new content, never a
// part: a write that fails (a full disk) leaves the file as it was. A temporary name that is taken
// (a killed run of a process with the same id left it) is passed over for the next one. `mode`
// gives the file's permission bits exactly, whatever the umask: the owner's alone unless asked
// otherwise. Its folder is made when missing (see createPrivateFolders). False on failure.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, int mode = 0600);
// A folder the app writes whole files in (writeFileAtomically), and which names those writes
// give their files there.
struct WrittenFolder {
  std::filesystem::path folder;
  std::function<bool(std::string_view name)> writes;
  // Other files a killed run of the app leaves in the folder (their names in full), if any.
  std::function<bool(std::string_view name)> leftovers = nullptr;
};
// Removes the temporaries of writeFileAtomically that writes of killed runs left in the folders
// (a process killed between its write and the rename leaves its temporary for good): in each
// folder alone (not the folders below it), only the files named as the temporary of a file that
// folder's writes make, or as one of its leftovers. For the start, before anything of the run
// writes: every temporary found then is stale, whatever process id it carries (ids are reused).
// No link is followed, on the way to a folder either: a folder of the home is reached from the
// home's root (which may be a link the user named) and one elsewhere from the folder above it, and
// a folder reached through a link is passed over, so that nothing outside the app's own folders
// goes. Links and folders are not removed. How many files were removed.
std::size_t removeLeftoverTemporaries(std::span<const WrittenFolder> folders);
// Moves a file the app cannot use (damaged, or made by something else) out of the way, with the
// journal and logs a database keeps beside it and the mark of its damage (sql::Database), as
// "<name>.unreadable-<seconds of the app's clock>" (then "-1", "-2"… when that name is taken), so
// that a fresh one can start in its place and nothing of the old one is deleted. The stamp says
// when, not which file is newer: the clock may have been set back since an earlier one.
// Anything but a plain file is left alone. Where it went, or none when it was not moved.
std::optional<std::filesystem::path> setAsideUnreadable(const std::filesystem::path& file);
// Sets a file aside as setAsideUnreadable does, for the fresh file that starts in its place to
// take over what still reads there: a note beside it ("<name>-takeover"), written first, names the
// file it became, so that exactly that file is taken over, whatever the clock says, at this start
// or at the next when this one ends first. Where it went, or none (and no note) when it was not
// moved.
std::optional<std::filesystem::path> setAsideForTakeOver(const std::filesystem::path& file);
// The file the note beside `file` names (see setAsideForTakeOver), which is gone when it was taken
// over and removed, or was never moved (a start that ended between the note and the move). None
// when there is no note; a note that names no file set aside of `file` is nobody's, and goes.
std::optional<std::filesystem::path> notedForTakeOver(const std::filesystem::path& file);
// Removes the note beside `file`: no take-over waits for its file any more.
void removeTakeOverNote(const std::filesystem::path& file);
// Removes a file set aside, with the journal, logs and mark that were moved with it: for a file
// whose rows were taken over, which holds nothing the app can read any more but the user's data
// and login of its time.
void removeSetAside(const std::filesystem::path& aside);
// The file's bytes, or nothing when it cannot be read.
bool readFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace platform

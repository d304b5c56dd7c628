#include "platform/core/Home.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Keychain.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Reset.h"
#include "platform/core/UserDefaults.h"
#include "support/AppTest.h"

namespace {

namespace fs = std::filesystem;

unsigned modeOf(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The process's umask for one scope.
class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : before_(::umask(mask)) {}
  ~UmaskScope() { ::umask(before_); }
  UmaskScope(const UmaskScope&) = delete;
  UmaskScope& operator=(const UmaskScope&) = delete;

 private:
  mode_t before_;
};

// Every folder and file under `root` whose mode is not 0700 or 0600, with its mode.
std::vector<std::string> notPrivate(const fs::path& root) {
  std::vector<std::string> found;
  auto check = [&](const fs::path& path) {
    const bool folder = fs::is_directory(path);
    const unsigned mode = modeOf(path);
    if (mode != (folder ? 0700u : 0600u))
      found.push_back(path.lexically_relative(root.parent_path()).string() + " " + std::to_string(mode));
  };
  check(root);
  for (const auto& entry : fs::recursive_directory_iterator(root)) check(entry.path());
  return found;
}

class HomeTest : public vorn::test::AppTest {};

TEST_F(HomeTest, WhatTheAppMakesInItsHomeIsTheOwnersAloneWhateverTheUmask) {
  // 0277 would leave the owner unable to write what it made, 0000 would open it to everyone.
  for (mode_t mask : {0000, 0022, 0277}) {
    SCOPED_TRACE(mask);
    const fs::path root = home() / ("app-" + std::to_string(mask)) / "home";
    {
      UmaskScope scope(mask);
      platform::Home::setRoot(root);
      (void)platform::Home::tmp();
      ASSERT_TRUE(platform::writeFileAtomically(platform::Home::caches() / "IMFiles" / "picture.png", "png"));
      ASSERT_TRUE(platform::makePrivateFile(platform::Home::documents() / "VornDB.db"));
      const platform::Value list(nlohmann::json{{"gestureSet", {{"isOpen", true}}}});
      ASSERT_TRUE(platform::PropertyList::write(list, platform::Home::documents() / "created.plist", false));
      ASSERT_TRUE(platform::PropertyList::write(list, platform::Home::documents() / "replaced.plist", true));
      platform::UserDefaults::standard()->setString("13800000000", "phone");
      ASSERT_TRUE(platform::UserDefaults::standard()->synchronize());
      ASSERT_TRUE(platform::Keychain::save("Device_UUID", "6F9619FF"));
      platform::resetAll();
    }
    EXPECT_EQ(notPrivate(root), std::vector<std::string>{});
    // What the umask allows the owner still holds: the files read and write again.
    EXPECT_EQ(platform::PropertyList::read(root / "Documents" / "created.plist")["gestureSet"]["isOpen"].boolValue(),
              true);
    ASSERT_TRUE(platform::writeFileAtomically(root / "Library" / "Caches" / "IMFiles" / "picture.png", "png2"));
    platform::Home::setRoot(root);
    EXPECT_EQ(platform::Keychain::get("Device_UUID"), "6F9619FF");
    platform::resetAll();
  }
}

TEST_F(HomeTest, TheLayoutsFoldersAnEarlierBuildLeftOpenAreMadePrivate) {
  // The root is the test's folder, made before: a folder the user named keeps its mode.
  ASSERT_EQ(::chmod(home().c_str(), 0755), 0);
  for (const fs::path& folder : {home() / "Documents", home() / "Library" / "Caches", home() / "Library" / "Preferences",
                                home() / "tmp"}) {
    fs::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  }
  ASSERT_EQ(::chmod((home() / "Library").c_str(), 0755), 0);
  const fs::path database = home() / "Documents" / "VornDB.db";
  ASSERT_TRUE(platform::writeFileAtomically(database, "rows", 0644));
  ASSERT_EQ(modeOf(database), 0644u);

  EXPECT_EQ(platform::Home::documents(), home() / "Documents");
  (void)platform::Home::caches();
  (void)platform::Home::preferences();
  (void)platform::Home::tmp();
  for (const char* folder : {"Documents", "Library", "Library/Caches", "Library/Preferences", "tmp"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(modeOf(home() / folder), 0700u);
  }
  EXPECT_EQ(modeOf(home()), 0755u);

  // A file the app keeps and opens through another library loses the others' bits, not its bytes.
  ASSERT_TRUE(platform::makePrivateFile(database));
  EXPECT_EQ(modeOf(database), 0600u);
  std::string bytes;
  ASSERT_TRUE(platform::readFile(database, bytes));
  EXPECT_EQ(bytes, "rows");
  EXPECT_FALSE(platform::makePrivateFile(home() / "Documents"));  // a folder is no file
}

// A process killed between its write and the rename leaves the temporary for good. Only what is
// certainly such a temporary goes: a name of another shape, a write of this process still under
// way, a folder or a link stays.
// At the start nothing of the run writes yet: every temporary of a write found then is stale,
// this process's id too (an id is reused by a later process). Only the folders the app writes
// in are looked at, each alone, and in them only temporaries of the files their writes make.
TEST_F(HomeTest, TheTemporariesOfKilledWritesAreRemovedFromTheAppsFoldersAndNothingElse) {
  const std::string self = std::to_string(::getpid());
  const std::string other = std::to_string(::getpid() == 4242 ? 4243 : 4242);
  enum class Kind { file, folder, link };
  struct Case {
    std::string path;
    Kind kind;
    bool removed;
  };
  const Case cases[] = {
      {"Library/Keychain/keychain.sealed.tmp" + other + "-0", Kind::file, true},
      {"Library/Keychain/keychain.sealed.tmp" + self + "-0", Kind::file, true},  // an earlier process of this id
      {"Library/Caches/pictures/5d41402abc4b2a76.img.tmp" + other + "-3", Kind::file, true},
      {"Documents/settings.plist.tmp" + self + "-17", Kind::file, true},
      {"Library/Keychain/keychain.sealed", Kind::file, false},
      {"Library/Caches/pictures/album.tmp" + other + "-1", Kind::file, false},  // no picture is named so
      {"Documents/report.tmp2024-05", Kind::file, false},                        // the user's
      {"Documents/report.tmp", Kind::file, false},
      {"Documents/settings.plist.tmp" + other, Kind::file, false},
      {"Documents/settings.plist.tmp" + other + "-", Kind::file, false},
      {"Documents/settings.plist.tmp" + other + "-2a", Kind::file, false},
      {"Documents/.tmp" + other + "-2", Kind::file, false},
      {"Documents/Reports/settings.plist.tmp" + other + "-4", Kind::file, false},  // a folder below: not the app's
      {"Downloads/settings.plist.tmp" + other + "-4", Kind::file, false},          // a folder the app does not write in
      {"Documents/settings.plist.tmp" + other + "-5", Kind::folder, false},
      {"Documents/settings.plist.tmp" + other + "-6", Kind::link, false},
  };
  for (const auto& c : cases) {
    const fs::path path = home() / c.path;
    fs::create_directories(path.parent_path());
    if (c.kind == Kind::folder) {
      fs::create_directories(path);
    } else if (c.kind == Kind::link) {
      fs::create_symlink(home() / "Library/Keychain/keychain.sealed", path);
    } else {
      std::ofstream(path) << "bytes";
    }
  }
  const platform::WrittenFolder folders[] = {
      {home() / "Library/Keychain", [](std::string_view name) { return name == "keychain.sealed"; }},
      {home() / "Library/Caches/pictures", [](std::string_view name) { return name.ends_with(".img"); }},
      {home() / "Documents", [](std::string_view name) { return name == "settings.plist"; }},
      {home() / "Library/Nothing here", [](std::string_view) { return true; }},
  };

  EXPECT_EQ(platform::removeLeftoverTemporaries(folders), 4u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(fs::exists(fs::symlink_status(home() / c.path)), !c.removed);
  }
  EXPECT_EQ(platform::removeLeftoverTemporaries(folders), 0u);
}

// A temporary name that a killed process of the same id left is passed over: the write takes the
// next one and leaves the leftovers as they are.
TEST_F(HomeTest, AWriteWhoseTemporaryNameIsTakenTakesAnother) {
  const fs::path file = home() / "Documents" / "settings.plist";
  const std::string self = std::to_string(::getpid());
  // Every name this process's writes have taken so far, and the next ones.
  for (int n = 0; n < 100; ++n) {
    fs::path temporary = file;
    temporary += ".tmp" + self + "-" + std::to_string(n);
    fs::create_directories(temporary.parent_path());
    std::ofstream(temporary) << "left";
  }
  ASSERT_TRUE(platform::writeFileAtomically(file, "new"));
  std::string bytes;
  ASSERT_TRUE(platform::readFile(file, bytes));
  EXPECT_EQ(bytes, "new");
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    ++files;
    if (entry.path() == file) continue;
    ASSERT_TRUE(platform::readFile(entry.path(), bytes));
    EXPECT_EQ(bytes, "left") << entry.path();
  }
  EXPECT_EQ(files, 101u) << "no temporary of the write stays";
}

// The removal walks no link: not one in place of a folder the app writes in, nor one on the way
// to it, which would lead to files elsewhere that look like the app's. Only the folder's own
// leftovers go, those named in full among them.
TEST_F(HomeTest, TheRemovalOfLeftoversFollowsNoLinkOutOfTheHome) {
  // The app's home a folder of the test's, beside one that is not the app's.
  const fs::path app = home() / "app";
  platform::Home::setRoot(app);
  const fs::path elsewhere = home() / "elsewhere";
  const std::string other = std::to_string(::getpid() == 4242 ? 4243 : 4242);
  const fs::path outside[] = {elsewhere / "pictures" / ("photo.tmp" + other + "-1"),
                              elsewhere / "caches" / "MyCache" / ("photo.tmp" + other + "-2"),
                              elsewhere / "keychain" / ("keychain.key.new-" + other)};
  for (const auto& file : outside) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "not the app's";
  }
  fs::create_directories(app / "Library" / "Caches");
  fs::create_directories(app / "Library" / "Keychain");
  // A folder of the app's that is a link, and one whose way leads through a link.
  fs::create_directory_symlink(elsewhere / "pictures", app / "Library" / "Caches" / "IMFiles");
  fs::create_directory_symlink(elsewhere / "caches", app / "Library" / "Kept");
  const fs::path own[] = {app / "Library" / "Keychain" / ("keychain.key.new-" + other),
                          app / "Library" / "Keychain" / ("keychain.sealed.tmp" + other + "-0")};
  for (const auto& file : own) std::ofstream(file) << "left";
  const fs::path kept[] = {app / "Library" / "Keychain" / "keychain.key.new-",
                           app / "Library" / "Keychain" / ("keychain.key.new-" + other + "x"),
                           app / "Library" / "Keychain" / ("keychain.key.old-" + other)};
  for (const auto& file : kept) std::ofstream(file) << "the user's";
  const auto anyWord = [](std::string_view name) { return !name.empty(); };
  const platform::WrittenFolder folders[] = {
      {app / "Library" / "Caches" / "IMFiles", anyWord},
      {app / "Library" / "Kept" / "MyCache", anyWord},
      {app / "Library" / "Keychain", [](std::string_view name) { return name == "keychain.sealed"; },
       platform::Keychain::isKeyMakersLeftover},
      // Out of the home, the folder itself is reached without following a link.
      {elsewhere / "linked", anyWord},
  };
  fs::create_directory_symlink(elsewhere / "pictures", elsewhere / "linked");

  EXPECT_EQ(platform::removeLeftoverTemporaries(folders), 2u);
  for (const auto& file : outside) EXPECT_TRUE(fs::exists(file)) << file;
  for (const auto& file : own) EXPECT_FALSE(fs::exists(file)) << file;
  for (const auto& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
}

// The file a fresh one takes over is the one its note names, whatever the stamps of the files set
// aside say: the clock may stand before an earlier one's. A note that names anything else is
// nobody's.
TEST_F(HomeTest, TheFileToTakeOverIsTheOneTheNoteNamesWhateverTheClockSays) {
  const fs::path file = home() / "Documents" / "VornDB.db";
  const fs::path folder = file.parent_path();
  fs::create_directories(folder);
  EXPECT_FALSE(platform::notedForTakeOver(file));
  // Set aside by earlier starts, one at a later time than the clock shows now.
  for (const char* name : {"VornDB.db.unreadable-1767000000", "VornDB.db.unreadable-1769000000"})
    std::ofstream(folder / name) << "older";
  for (const char* name : {"VornDB.db", "VornDB.db-wal", "VornDB.db-damaged"}) std::ofstream(folder / name) << name;

  const auto aside = platform::setAsideForTakeOver(file);
  ASSERT_TRUE(aside);
  EXPECT_EQ(aside->filename(), "VornDB.db.unreadable-" + std::to_string(static_cast<long long>(clock().now())));
  EXPECT_EQ(platform::notedForTakeOver(file), *aside);
  EXPECT_FALSE(fs::exists(file));
  std::string bytes;
  ASSERT_TRUE(platform::readFile(aside->string() + "-wal", bytes));
  EXPECT_EQ(bytes, "VornDB.db-wal");
  EXPECT_TRUE(fs::exists(aside->string() + "-damaged"));

  // Taken over: the file goes with what was moved with it; the note stays until removed.
  platform::removeSetAside(*aside);
  for (const char* companion : {"", "-wal", "-damaged"}) EXPECT_FALSE(fs::exists(aside->string() + companion));
  EXPECT_EQ(platform::notedForTakeOver(file), *aside) << "gone, and still noted";
  platform::removeTakeOverNote(file);
  EXPECT_FALSE(platform::notedForTakeOver(file));
  EXPECT_TRUE(fs::exists(folder / "VornDB.db.unreadable-1769000000")) << "an earlier file is nobody's to remove";

  // Nothing to set aside: no note.
  EXPECT_FALSE(platform::setAsideForTakeOver(file));
  fs::create_directory(file);
  EXPECT_FALSE(platform::setAsideForTakeOver(file));
  EXPECT_FALSE(fs::exists(file.string() + "-takeover"));
  fs::remove(file);

  for (const char* note : {"", "VornDB.db", "VornDB.db.unreadable-", "VornDB.db.unreadable-17x",
                           "VornDB.db.unreadable-1767000000-wal", "other.db.unreadable-1767000000",
                           "../VornDB.db.unreadable-1767000000", "/tmp/VornDB.db.unreadable-1767000000"}) {
    SCOPED_TRACE(note);
    ASSERT_TRUE(platform::writeFileAtomically(file.string() + "-takeover", note));
    EXPECT_FALSE(platform::notedForTakeOver(file));
    EXPECT_FALSE(fs::exists(file.string() + "-takeover")) << "nobody's note goes";
  }
  ASSERT_TRUE(platform::writeFileAtomically(file.string() + "-takeover", "VornDB.db.unreadable-1767000000-3"));
  EXPECT_EQ(platform::notedForTakeOver(file), folder / "VornDB.db.unreadable-1767000000-3");
}

}  // namespace

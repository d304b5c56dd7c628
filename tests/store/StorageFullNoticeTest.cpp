// The user is told once a run that the phone's storage is full, when the disk first refuses a
// write of the stores (the local database, the message store, a settings list): what the run
// does there is not kept, and would be gone at the next start without a word.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoreTest.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/sql/FaultyDisk.h"
#include "search/records/SearchDataModel.h"
#include "store/CoreDataManager.h"
#include "store/DBManger.h"
#include "store/SettingProfileManager.h"
#include "store/StorageFullNotice.h"
#include "support/FileSizeLimit.h"

namespace {

using platform::Json;
using platform::Value;
using platform::sql::FaultyDisk;
using vorn::StorageFullNotice;

class StorageFullNoticeTest : public vorn::test::StoreTest {
 protected:
  // How the shell tells it, counted.
  void installTeller() {
    told_ = 0;
    StorageFullNotice::install([this](StorageFullNotice::Refusal) { ++told_; });
  }
  static bool searchKept(const std::string& keyword) {
    auto search = std::make_shared<vorn::SearchDataModel>();
    search->keyword = keyword;
    vorn::DBManger::shareDBManager()->saveSearchHistoryWith(search);
    bool kept = false;
    vorn::DBManger::shareDBManager()->getSearchHistorySuccess([&](auto list) {
      for (const auto& entry : list) kept = kept || entry->keyword.stringValue() == keyword;
    });
    return kept;
  }
  bool messageKept(const std::string& iD) {
    bool kept = false;
    vorn::CoreDataManager::shareManager()->insertMessagesWithDictArray(
        Value(Json::array({{{"iD", iD}, {"msgCategory", 3}, {"title", "公告"}, {"content", "内容"}}})),
        [&](auto error, auto list) { kept = !error && !list.empty(); });
    runPending();
    return kept;
  }

  int told_ = 0;
};

TEST_F(StorageFullNoticeTest, TheFirstWriteTheDiskRefusesIsToldOnceARun) {
  const std::string uid = "u1";
  struct Case {
    const char* what;
    std::function<bool(int n)> write;  // the n-th of its kind; whether what it wrote was kept
    // Makes the disk refuse it, for as long as what it returns lives.
    std::function<std::shared_ptr<void>(FaultyDisk&)> refuse;
  };
  const auto refuseWrites = [](FaultyDisk& disk) -> std::shared_ptr<void> {
    disk.failWritesAfter(0, FaultyDisk::Failure::full);
    return nullptr;
  };
  const Case cases[] = {
      {"a search kept in VornDB.db", [](int n) { return searchKept("金币" + std::to_string(n)); }, refuseWrites},
      {"a message kept in the message store", [this](int n) { return messageKept("m" + std::to_string(n)); },
       refuseWrites},
      {"a settings list written",
       [&](int n) {
         return vorn::SettingProfileManager::writeSettingProFileWithSettingProfile(
             Value(Json{{"notes", std::string(4096 + n, 'n')}}), uid);
       },
       [](FaultyDisk&) -> std::shared_ptr<void> { return std::make_shared<vorn::test::FileSizeLimit>(16); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    relaunch();
    installTeller();
    FaultyDisk disk;
    ASSERT_TRUE(c.write(0)) << "a disk with room keeps it";
    runPending();
    EXPECT_EQ(told_, 0);
    EXPECT_FALSE(StorageFullNotice::refusedThisRun());
    {
      const auto refused = c.refuse(disk);
      EXPECT_FALSE(c.write(1));
      runPending();
      EXPECT_EQ(told_, 1);
      EXPECT_FALSE(c.write(2));
      runPending();
      EXPECT_EQ(told_, 1) << "once a run";
    }
    disk.heal();
    (void)platform::takeLoggedErrors();

    // The next run tells again, once it is refused again; one told before the shell installs how
    // to tell it is told then.
    relaunch();
    ASSERT_TRUE(c.write(3));
    {
      const auto refused = c.refuse(disk);
      EXPECT_FALSE(c.write(4));
    }
    disk.heal();
    installTeller();
    runPending();
    EXPECT_EQ(told_, 1);
    (void)platform::takeLoggedErrors();
  }
}

// What the disk refused is told as what it is: a full disk (no room, or no file entry), a failing
// one, a file it would not let be opened; each once a run. A launch that cannot read the stored
// login and history is told too: the run starts without them.
TEST_F(StorageFullNoticeTest, EachRefusalIsToldOnceARunAsWhatTheDiskRefused) {
  using Refusal = StorageFullNotice::Refusal;
  using Operation = FaultyDisk::Operation;
  struct Case {
    const char* what;
    Operation operation;
    FaultyDisk::Failure failure;
    bool atLaunch;  // else a search kept later in the run
    Refusal told;
  };
  const Case cases[] = {
      {"a write, the disk full", Operation::write, FaultyDisk::Failure::full, false, Refusal::full},
      {"a write, the disk failing", Operation::write, FaultyDisk::Failure::ioError, false, Refusal::failing},
      {"the launch's read, the disk failing", Operation::read, FaultyDisk::Failure::ioError, true, Refusal::failing},
      {"the launch's opening, no file entry left", Operation::open, FaultyDisk::Failure::full, true, Refusal::full},
      {"the launch's opening, refused", Operation::open, FaultyDisk::Failure::ioError, true, Refusal::unopenable},
  };
  ASSERT_TRUE(searchKept("金币"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    relaunch();
    std::vector<Refusal> told;
    StorageFullNotice::install([&](Refusal refusal) { told.push_back(refusal); });
    FaultyDisk disk;
    if (!c.atLaunch) vorn::DBManger::shareDBManager();
    disk.failAfter(c.operation, 0, c.failure);
    if (c.atLaunch) vorn::DBManger::shareDBManager();
    else EXPECT_FALSE(searchKept("装备"));
    EXPECT_FALSE(searchKept("坐骑")) << "told once";
    disk.heal();
    runPending();
    EXPECT_EQ(told, std::vector<Refusal>{c.told});
    (void)platform::takeLoggedErrors();
  }
  // A refusal is no damage: the file was never set aside.
  relaunch();
  for (const auto& entry : std::filesystem::directory_iterator(platform::Home::documents()))
    EXPECT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos) << entry.path();
  bool kept = false;
  vorn::DBManger::shareDBManager()->getSearchHistorySuccess([&](auto list) {
    for (const auto& entry : list) kept = kept || entry->keyword.stringValue() == "金币";
  });
  EXPECT_TRUE(kept);
}

// A read the disk refuses later in a run keeps nothing from being kept: it is not told.
TEST_F(StorageFullNoticeTest, AReadTheDiskRefusesIsNotTold) {
  installTeller();
  ASSERT_TRUE(searchKept("金币"));
  FaultyDisk disk;
  disk.failAfter(FaultyDisk::Operation::read, 0, FaultyDisk::Failure::ioError);
  vorn::DBManger::shareDBManager()->getSearchHistorySuccess([](auto) {});
  disk.heal();
  runPending();
  EXPECT_EQ(told_, 0);
  EXPECT_FALSE(StorageFullNotice::refusedThisRun());
}

}  // namespace

// A run in which the disk refuses what the app keeps tells the user once, with an alert, that the
// phone's storage is full and what is not kept meanwhile: whether the start finds the disk full
// or a later write does. A run whose writes go through says nothing.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/sql/FaultyDisk.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "search/records/SearchDataModel.h"
#include "store/DBManger.h"
#include "store/StorageFullNotice.h"
#include "support/DamagedDatabase.h"

namespace vorn::test {
namespace {

using platform::sql::FaultyDisk;

constexpr const char* kStorageFull = "手机存储空间已满";

class StorageFullTest : public ShellTest {
 protected:
  static std::vector<std::shared_ptr<ui::AlertView>> storageAlerts() {
    std::vector<std::shared_ptr<ui::AlertView>> alerts;
    for (const auto& alert : ui::AlertStack::shown())
      if (alert->title() == kStorageFull)
        if (auto view = std::dynamic_pointer_cast<ui::AlertView>(alert)) alerts.push_back(view);
    return alerts;
  }
  static void keepASearch(const std::string& keyword) {
    auto search = std::make_shared<SearchDataModel>();
    search->keyword = keyword;
    DBManger::shareDBManager()->saveSearchHistoryWith(search);
  }

  FaultyDisk disk_;
};

TEST_F(StorageFullTest, TheFirstRefusedWriteOfARunIsToldOnceThatTheStorageIsFull) {
  struct Case {
    const char* what;
    bool fullAtTheStart;  // a start that cannot even read the database (a damaged one)
  };
  const Case cases[] = {{"a start on a disk too full to read the database", true},
                        {"a search kept later in the run", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    relaunchPlatform();
    launch();
    if (c.fullAtTheStart) {
      logIn();
      settle();
      relaunchPlatform();
      overwriteFirstPageOf(platform::Home::documents() / "VornDB.db", "app_searchHistory");
      disk_.leaveRoom(16 * 1024);
      launch();
    } else {
      relaunchPlatform();
      launch();
      disk_.failWritesAfter(0, FaultyDisk::Failure::full);
      keepASearch("金币");
    }
    settle();
    auto alerts = storageAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "清理出空间之前，登录状态、搜索记录、收货信息、设置和新收到的消息都无法保存");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(alerts[0]->cancelButtonIndex()), "确定");
    keepASearch("装备");
    settle();
    EXPECT_EQ(storageAlerts().size(), 1u) << "once a run";
    while (!ui::AlertStack::shown().empty()) ASSERT_TRUE(ui::AlertStack::answer("确定"));
    runPending();
    disk_.heal();
    (void)platform::takeLoggedErrors();

    relaunchPlatform();
    launch();
    keepASearch("坐骑");
    settle();
    EXPECT_TRUE(storageAlerts().empty()) << "a run with room says nothing";
    (void)platform::takeLoggedErrors();
  }
}

// Each refusal is told in its own words: only a full disk says that the storage is full.
TEST_F(StorageFullTest, WhatTheDiskRefusedIsToldInItsOwnWords) {
  struct Case {
    const char* what;
    std::function<void()> refuse;  // at the launch
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {"a full disk", [this] { disk_.failWritesAfter(0, FaultyDisk::Failure::full); }, "手机存储空间已满",
       "清理出空间之前，登录状态、搜索记录、收货信息、设置和新收到的消息都无法保存"},
      {"a failing disk", [this] { disk_.failWritesAfter(0, FaultyDisk::Failure::ioError); }, "手机存储读写出错",
       "登录状态、搜索记录、收货信息、设置和新收到的消息暂时无法读取或保存"},
      {"files it will not open",
       [this] { disk_.failAfter(FaultyDisk::Operation::open, 0, FaultyDisk::Failure::ioError); }, "无法打开本地数据",
       "登录状态、搜索记录、收货信息、设置和新收到的消息暂时无法读取或保存"},
      {"a login change that could not be kept", [] { StorageFullNotice::loginChangeNotKept(); }, "登录状态未能保存",
       "下次打开时可能仍显示之前登录的账号，清理出手机存储空间后请重新退出或登录"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    relaunchPlatform();
    c.refuse();
    launch();
    keepASearch("金币");
    settle();
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), c.title);
    EXPECT_EQ(alert->message(), c.message);
    EXPECT_EQ(ui::AlertStack::shown().size(), 1u);
    while (!ui::AlertStack::shown().empty()) ASSERT_TRUE(ui::AlertStack::answer("确定"));
    disk_.heal();
    (void)platform::takeLoggedErrors();
  }
}

}  // namespace
}  // namespace vorn::test

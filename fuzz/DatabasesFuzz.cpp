// The local databases as a start finds them on the device: the first byte chooses the file
// (VornDB.db, messagedb.sqlite or userdb.sqlite), the rest is its content. The database's launch
// check runs, with the setting aside of a damaged file and the rescue of its login, then the
// login restore and every read the screens make of the stored rows; the message store lists its
// categories and messages as the message centre shows them and takes one more message; the user
// store finds its logged-in user.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "messages/records/MessageDataModel.h"
#include "messages/records/MessageItem.h"
#include "net/records/LoginUser.h"
#include "platform/core/Home.h"
#include "platform/core/Keychain.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/data/ResultsController.h"
#include "store/CoreDataManager.h"
#include "store/DBManger.h"
#include "store/LoginUserSource.h"
#include "store/NewRemoteEntityItemModel.h"
#include "store/NewRemoteEntityModel.h"
#include "store/User.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;

constexpr const char* kFiles[] = {"VornDB.db", "messagedb.sqlite", "userdb.sqlite"};
// The local key the seeds' logins were stored under (fuzz/corpus/databases), so that a rescued
// login decrypts as on the device that wrote it.
constexpr const char* kLocalKeyItem = "VornDB_LocalKey";
constexpr const char* kSeedLocalKey = "ZnV6ei1sb2NhbC1r";
constexpr const char* kUser = "10001";

fs::path home;

void readLocalDatabase() {
  auto db = vorn::DBManger::shareDBManager();
  if (db->hasUntoldLostLogin()) db->lostLoginTold();
  if (auto user = db->loadLoginUser()) (void)user->Token.size();
  (void)db->gameListCount();
  db->getAllGameListData([](auto) {}, [] {});
  db->getGameListWithBasicType(Value(1), [](auto) {}, [] {});
  db->getGameBasicTypeWithGameId(Value("1"), [](auto) {}, [] {});
  (void)db->getBasicTypeSumWithGameId(Value(1));
  db->getSearchHistorySuccess([](auto) {});
  db->getReceiveInfoSuccess([](auto) {}, [] {});
  (void)db->receiveInfoCountWithModel(nullptr);
  db->getOrderListWithUserName(std::string("buyer01"), 0, [](auto) {}, [] {});
  db->getZujiListWithSuccessCallBack([](auto) {}, [] {});
  db->getZujiListWithCategoryId({1, 2, 3}, [](auto) {});
}

void readMessage(const vorn::MessageDataModel& message) {
  (void)message.msgCategory();
  (void)message.iD();
  (void)message.title();
  (void)message.content();
  (void)message.time();
  (void)message.isRead();
  (void)message.parmeters();
  if (auto news = message.newRemoteEntityModel<vorn::NewRemoteEntityModel>()) {
    (void)news->pushtime();
    for (const auto& article : news->list())
      if (article) (void)article->title();
  }
}

void readMessageStore() {
  auto manager = vorn::CoreDataManager::shareManager();
  (void)manager->hasUntoldLostMessages();
  manager->lostMessagesTold();
  manager->getAllCategoryMessageItemsWithUid(std::string(kUser), [](auto, auto) {});
  for (long long category = 1; category <= 5; ++category) {
    manager->getMessagesWithCategory(category, std::nullopt, [](auto, const auto& messages) {
      for (const auto& message : messages)
        if (message) readMessage(*message);
    });
    auto list = manager->getMessageDataModelFetchedResultsControllerWithCategory(category, std::string(kUser));
    if (list && !list->performFetch()) {
      for (const auto& object : list->fetchedObjects())
        if (auto message = std::dynamic_pointer_cast<vorn::MessageDataModel>(object)) readMessage(*message);
    }
  }
  manager->markAllMessagesReadedWithCategory(5, std::nullopt, [](auto, bool) {});
  (void)manager->saveMessageContextWithError();
  // A message arriving: checked against the stored ones, then saved with them.
  manager->insertMessagesWithDictArray(Value(nlohmann::json::array(
      {{{"iD", "m-fuzz"}, {"msgCategory", 3}, {"uid", kUser}, {"title", "标题"}, {"content", "内容"}}})));
  platform::RunLoop::main().run_pending();
}

void readUserStore() {
  if (auto user = vorn::CoreDataManager::shareManager()->getLoginedUser()) (void)user->UserID();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  home = fs::temp_directory_path() / ("vorn-fuzz-databases-" + std::to_string(::getpid()));
  platform::Home::setRoot(home);
  platform::Keychain::save(kLocalKeyItem, kSeedLocalKey);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // A device whose documents hold this one file (and whatever a start makes of it).
  std::error_code ec;
  const fs::path documents = platform::Home::documents();
  fs::remove_all(documents, ec);
  fs::create_directories(documents, ec);
  const std::size_t which = data[0] % std::size(kFiles);
  std::ofstream(documents / kFiles[which], std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

  vorn::LoginUserSource::setProvider([] { return std::optional<std::string>(kUser); });
  if (which == 0) {
    readLocalDatabase();
  } else if (which == 1) {
    readMessageStore();
  } else {
    readUserStore();
  }
  // The process ends: its connections close; what the start said of a damaged file is let go.
  platform::resetAll();
  (void)platform::takeLoggedErrors();
  return 0;
}

// The local databases as a start finds them on the device: the first byte chooses the file
// (VornDB.db, messagedb.sqlite or userdb.sqlite) and what lies beside it, the rest is its content.
// Beside it may lie the mark of damage an earlier run met, or the note of a take-over with the
// content as the file set aside (and the fresh file not made yet, or made and as the content);
// at that start the disk may have little room left, or refuse reads, or the mapping of a log's
// index, from a count of them on (or that once), and work again at the next. The database's
// launch check runs, with the mending or setting aside of a damaged file, the take-over of what
// still reads and the rescue of its login, then the login restore and every read the screens make
// of the stored rows; the message store lists its categories and messages as the message centre
// shows them and takes one more message; the user store finds its logged-in user.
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
#include "platform/sql/FaultyDisk.h"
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

// What lies beside the file (the first byte over 3, of 4).
enum class Beside { nothing, damageMark, setAside, setAsideAndFresh };

// The disk at the first start (the first byte over 12, of 4): sound, nearly full, refusing reads
// or refusing to map a log's index; the refusals after a count of those taken from the content's
// length, for good or that once (the first byte over 48, of 2).
enum class Disk { sound, nearlyFull, refusingReads, refusingMaps };

// Lays the content out as a start finds it.
void layOut(const fs::path& file, const std::string& content, Beside beside) {
  const auto write = [&] { std::ofstream(file, std::ios::binary) << content; };
  write();
  switch (beside) {
    case Beside::nothing:
      break;
    case Beside::damageMark:
      platform::writeFileAtomically(file.string() + "-damaged", "database disk image is malformed");
      break;
    case Beside::setAside:
      platform::setAsideForTakeOver(file);
      break;
    case Beside::setAsideAndFresh:
      platform::setAsideForTakeOver(file);
      write();
      break;
  }
}

void start(std::size_t which) {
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
}

// Every database of the process goes through it, from the first.
platform::sql::FaultyDisk* disk = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  home = fs::temp_directory_path() / ("vorn-fuzz-databases-" + std::to_string(::getpid()));
  platform::Home::setRoot(home);
  platform::Keychain::save(kLocalKeyItem, kSeedLocalKey);
  static platform::sql::FaultyDisk faulty;
  disk = &faulty;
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
  const auto beside = static_cast<Beside>((data[0] / std::size(kFiles)) % 4);
  const auto state = static_cast<Disk>((data[0] / std::size(kFiles) / 4) % 4);
  const bool once = data[0] / std::size(kFiles) / 16 % 2 == 1;
  const int allowed = static_cast<int>(size % 61);
  layOut(documents / kFiles[which], std::string(reinterpret_cast<const char*>(data + 1), size - 1), beside);

  // The disk at this start; sound again at the next, which finishes what waits.
  using Operation = platform::sql::FaultyDisk::Operation;
  using Failure = platform::sql::FaultyDisk::Failure;
  switch (state) {
    case Disk::sound:
      break;
    case Disk::nearlyFull:
      disk->leaveRoom(24 * 1024);
      break;
    case Disk::refusingReads:
      disk->failAfter(Operation::read, allowed, Failure::ioError, once);
      break;
    case Disk::refusingMaps:
      disk->failAfter(Operation::map, allowed % 4, once ? Failure::ioError : Failure::full, once);
      break;
  }
  start(which);
  disk->heal();
  if (state != Disk::sound || beside != Beside::nothing) start(which);
  return 0;
}

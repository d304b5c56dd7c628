#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/DeletedRows.h"
#include "platform/core/Value.h"

namespace platform::sql {
class DatabaseQueue;
}  // namespace platform::sql

namespace vorn {

class LoginUser;
class OrderConfigModel;
class OrderFillCellConfig;
class OrderListDataModel;
class SearchDataModel;
class SearchResultTermModel;

// The local database, "VornDB.db" in Documents: the stored login, the receiving roles, the search
// history, the game list, the order list cache and the browsing footprints, one method per read
// or write. One instance per process.
//
// Every call runs synchronously on the main run loop, where all storage calls are made, with a
// connection of its own; the calls take turns on the file, each releasing it before the next
// begins. Writes are all or nothing: when a statement fails, the call's work
// is rolled back and the call ends in its failure callback (if it has one). Callbacks run before
// the call returns but after the file is released, so a callback may make another storage call.
// Rows of receiving roles belong to the logged-in user (LoginUserSource).
class DBManger : public std::enable_shared_from_this<DBManger> {
 public:
  using ReceiveInfoRows = std::vector<std::shared_ptr<OrderFillCellConfig>>;
  using SearchHistory = std::vector<std::shared_ptr<SearchDataModel>>;
  using GameListRecords = std::vector<std::shared_ptr<SearchResultTermModel>>;
  using OrderRecords = std::vector<std::shared_ptr<OrderListDataModel>>;

  // The one manager, made on first use: it creates the tables, makes sure the device identifier
  // and the local key are in the keychain, and installs itself as the key of
  // HandleHelp::encodeBaseStr/decodeBaseStr.
  static std::shared_ptr<DBManger> shareDBManager();

  DBManger();
  ~DBManger();
  DBManger(const DBManger&) = delete;
  DBManger& operator=(const DBManger&) = delete;

  const std::string db_Path;
  // The queue that created the tables; nothing else uses it.
  std::shared_ptr<platform::sql::DatabaseQueue> db_queue;
  // The local key of the stored login: 16 random characters kept in their own keychain item,
  // "" when the keychain cannot keep one (the login is then not stored).
  std::string publicKey;

  // --- Frame and login record
  static std::string getDBPath();
  void createDB();
  // Makes sure the keychain item "Device_UUID" holds an identifier.
  void configUUID();
  // Reads the local key from the keychain, creating it on first use.
  void configPublicKey();
  std::string returnPublicKey() const;

  // Replaces the stored login by this user's (encrypted) and creates the user's settings list;
  // with no user, only deletes the stored login. Stores nothing when there is no local key. One
  // the disk refuses still ends the login stored before (see keepLoginChange).
  void saveLoginInfoWithLoginUser(const std::shared_ptr<LoginUser>& user);
  // Deletes the stored login (whoever it belongs to); one the disk refuses ends it all the same.
  void clearLoginInfoWithUid(const std::string& uid);
  // The stored login, unless it is older than 604800 seconds, cannot be decrypted, or was ended
  // by a logout or another login the file could not be told of.
  std::shared_ptr<LoginUser> loadLoginUser();
  // A file is set aside at launch when the launch's check finds it damaged or foreign, or when a
  // read or a write of an earlier run found it damaged (an index, say, which the check does not
  // read) and a look at the whole file finds it so still: damage in indexes alone is mended in
  // place, by rebuilding them. The fresh file takes over every row of the old one that still
  // reads, the login among them, as it was stored; the user default of the game list's version
  // (kGameListLocalVersionKey) stays only when the whole list came along. The file taken over is
  // exactly the one the start set aside, whatever the clock says (platform::setAsideForTakeOver
  // notes it); a start that finds a file nothing was written to yet with that note (the start
  // that set it aside ended first) takes over from it the same way. Once its rows are in the
  // fresh file the one set aside is removed: it would keep the login of its time within reach.
  // A take-over the disk refuses (full, failing), a write or a read of it (the file set aside, or
  // the fresh one, cannot be opened or read now), keeps that file and its note: the fresh file
  // takes no row of its own meanwhile (each write tries the take-over first, and fails with it),
  // this run starts logged out and tells so, and a later start, or a write once the disk lets it,
  // carries the rows, the login among them. Only a file set aside that was read and holds nothing
  // to carry ends the take-over at once. A launch that cannot read the file at all (the disk
  // refuses the read) finds no damage in it: it stays where it is, for the next launch to look at.
  // A logout or a login as another user that the file could
  // not be told of (meanwhile, or whenever the disk refused it) is what the user last did with
  // the login: the login set aside is not carried then (see keepLoginChange).
  // True when a take-over left the user logged out without a word: the login row of the file set
  // aside could not be read (nor could it be told that there was none), or not be kept in the
  // fresh file. Kept in the file, written with the take-over, until lostLoginTold() or a login
  // is saved: a start that ends before telling it leaves it to the next one.
  bool hasUntoldLostLogin();
  // The lost login has been told: forgotten.
  void lostLoginTold();
  // Empties the caches: the order list cache, the footprints and the search history (the
  // receiving roles and the login stay); false, and nothing emptied, when that failed.
  bool clearData();

  // --- Receiving roles (of the logged-in user)
  // What has been deleted of the roles when a refresh of them is asked of the server, for its
  // saveReceiveInfo: the server answers with the roles as they stood then.
  DeletedRows::Mark receiveInfoAsked() const { return deletedRoles_.asked(); }
  // Whether the role of that serial was deleted since a refresh marked `asked` was asked: such a
  // role of its reply is the user's no more, whether or not the store could keep the reply.
  bool receiveInfoDeletedSince(DeletedRows::Mark asked, const std::string& serial) const {
    return deletedRoles_.since(asked, serial);
  }
  // Saves the records (replacing rows of the same serial), optionally after deleting the user's
  // rows; success with the user's rows, ordered by serial, highest first (numerically). A
  // refresh's records (`asked` given) leave out the roles deleted since it was asked, whether or
  // not the screen that asked is still there.
  void saveReceiveInfo(const std::vector<std::shared_ptr<OrderConfigModel>>& list, bool isClearUserInfo,
                       std::function<void(ReceiveInfoRows)> success, std::function<void()> fail,
                       std::optional<DeletedRows::Mark> asked = std::nullopt);
  // The user's rows, ordered by serial, highest first; clears the user's selection first.
  void getReceiveInfoSuccess(std::function<void(ReceiveInfoRows)> success, std::function<void()> fail);
  // The user's rows of the record's game, server and area, in storage order.
  void getReceiveInfoWithModel(const std::shared_ptr<OrderConfigModel>& model,
                               std::function<void(ReceiveInfoRows)> success, std::function<void()> fail);
  // Makes the record's row the user's one selected row (as its isSeleted says).
  void updateReceiveInfoSeletedModel(const std::shared_ptr<OrderConfigModel>& model);
  // Deletes the user's row of the record's serial (a role the server has let go: a refresh asked
  // before does not store it again, even when this delete fails), or, without a serial, the
  // user's rows of its game, server and area.
  void deleteReceiveInfoWithModel(const std::shared_ptr<OrderConfigModel>& model, std::function<void()> success,
                                  std::function<void()> fail);
  // The user's rows of the record's game, server and area, or all the user's rows without a
  // record; 0 when the query fails.
  long long receiveInfoCountWithModel(const std::shared_ptr<OrderConfigModel>& model);
  // Every user's rows.
  void clearReceiveInfo();

  // --- Search history (not tied to a user; the 10 newest entries are kept)
  void saveSearchHistoryWith(const std::shared_ptr<SearchDataModel>& model);
  // Newest first; an empty list when there is none or the query failed.
  void getSearchHistorySuccess(std::function<void(SearchHistory)> success);
  void deleteSearchHistoryWithModel(const std::shared_ptr<SearchDataModel>& model, std::function<void()> success,
                                    std::function<void()> fail);
  void clearSearchHistoryDB();

  // --- Game list (the catalogue's cache of every game and its kinds of goods)
  // The user default that names the version of the list the file holds: it goes with the file
  // when a damaged file is set aside, so that the version checks download the list again.
  static constexpr const char* kGameListLocalVersionKey = "Game_ListLocalVersion";
  // Replaces the cached list by the entries ({"GameId", "GameName", "basicType": kinds joined by
  // ","}; entries without kinds are left out) and marks the list current ("Game_ListNewVersions"
  // copied to "Game_ListLocalVersion"), also when no entry is left. Anything but a list changes
  // nothing.
  void cacheGameList(const platform::Value& list);
  long long gameListCount();
  // The games that offer that kind of goods (Id, Name, BasicType), in the server's order.
  void getGameListWithBasicType(const platform::Value& basicType, std::function<void(GameListRecords)> success,
                                std::function<void()> failed);
  // Every cached game (Id, Name, BasicTypeSum), in the server's order.
  void getAllGameListData(std::function<void(GameListRecords)> success, std::function<void()> failed);
  // The kinds of goods of one game, as texts.
  void getGameBasicTypeWithGameId(const platform::Value& gameId, std::function<void(std::vector<std::string>)> Success,
                                  std::function<void()> faile);
  // The game's kinds joined by ",", or none when the game is not cached.
  std::optional<std::string> getBasicTypeSumWithGameId(const platform::Value& gameId);

  // --- Order list cache (per user name and order group)
  // Replaces the cache of that user and group; an absent name or an empty list changes nothing.
  void cacheOrderList(const OrderRecords& list, const std::optional<std::string>& userName, long long orderType);
  void getOrderListWithUserName(const std::optional<std::string>& userName, long long orderType,
                                std::function<void(OrderRecords)> CallBack, std::function<void()> andFairluer);
  void clearOrderListCacheWith(const std::optional<std::string>& userName, long long orderType);
  void clearAllOrderListCache();

  // --- Footprints (offers looked at; the 20 newest are kept, one per JSON text)
  void cacheZujiWith(const platform::Value& dict, long long categoryId);
  // A list of {"Content", "CategoryId", "CreatDate"}, newest first; empty when the query failed.
  // The failure closure is never called.
  void getZujiListWithSuccessCallBack(std::function<void(platform::Value)> success,
                                      std::function<void()> FairluerCallBack);
  // A list of {"Content", "CategoryId"} of the categories given (every one of them), newest first.
  void getZujiListWithCategoryId(const std::vector<long long>& categoryIds,
                                 std::function<void(platform::Value)> successCallBack);
  // Deletes the footprint of that JSON text; isSuccess also when none was stored.
  void deleteZujiWithTagContent(const std::string& content, std::function<void()> isSuccess,
                                std::function<void()> failed);
  void clearAllZuji();

 private:
  // A login lost by a take-over that could not be written: told by this start alone.
  bool lostLogin_ = false;
  // The roles deleted by their serial in this run, for the refreshes on their way.
  DeletedRows deletedRoles_;
  // Opens the file at launch, once the local key is known: sets a damaged or foreign one aside,
  // brings the tables to their version, and takes over what a file set aside holds.
  void openFile();
  // Carries the rows of the file set aside for it into the file when nothing was written to it
  // yet, and names in the log what was set aside (`said`, when this start set it aside) and what
  // became of its rows and its login. False while a take-over waits: the disk refused its rows,
  // or a read of either file (the note and the file stay). `again`: a try of a write of this
  // run, which logs only a take-over done.
  bool takeOverSetAsideFile(std::string said, bool again);
  // Brings the tables to their version (see createDB), without a word; false when that failed.
  bool bringTablesUp();
  // After a logout or a login: when the file could not be told of it (`written` false), a mark
  // beside it ("VornDB.db-loginended", an empty file, which a disk that refuses writes still
  // makes) ends the login it holds, or takes over from a file set aside: it is never restored or
  // carried, so that the next start shows nobody rather than the login the user ended. The mark
  // is made ahead of time, at launch, as "VornDB.db-loginspare", and renamed when it is needed:
  // a disk with no file entry left makes no new file, but renames. One that cannot be made tells
  // the user (StorageFullNotice::loginChangeNotKept). The mark is spare again once a login change
  // is written, or a start has deleted the stored login.
  void keepLoginChange(bool written);

  // The game list's rows as last read, so that the choosers and the search results do not read
  // the whole list from the file each time; dropped when the list is written, and read again
  // when another connection changed the file.
  // Calls from several threads share it under its own lock.
  struct GameListCache;
  static std::shared_ptr<GameListCache> makeGameListCache();
  const std::shared_ptr<GameListCache> gameListCache_;
  void forgetGameList();
};

}  // namespace vorn

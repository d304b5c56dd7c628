#pragma once

#include <functional>
#include <memory>

#include "platform/core/RunLoop.h"
#include "platform/core/Value.h"
#include "platform/ui/Forward.h"

namespace vorn {

class NetGameListInfoModel;
class NetGameListVersionModel;

// Keeps the cached game list at the server's version: asks for the version, downloads and
// stores the whole list when the server holds another one, and has the owner read the stored
// list when it is current or newly stored. Two owners: the game choosers (they show the
// server's refusals and read the games afterwards) and start-up (silent, two retries, reads
// nothing). Main run loop only; going away cancels what is under way.
//
// The stored versions are the user defaults "Game_ListLocalVersion" (written by the store once
// a list was stored) and "Game_ListNewVersions" (the version being downloaded).
class GameListVersionCheck : public std::enable_shared_from_this<GameListVersionCheck> {
 public:
  enum class Owner { kChooser, kStartUp };

  static std::shared_ptr<GameListVersionCheck> create(Owner owner);
  explicit GameListVersionCheck(Owner owner);
  ~GameListVersionCheck();
  GameListVersionCheck(const GameListVersionCheck&) = delete;
  GameListVersionCheck& operator=(const GameListVersionCheck&) = delete;

  // Hosts the requests' progress overlay and warning bar (the chooser's superview). Weak: that
  // view holds the chooser that holds this check.
  std::weak_ptr<ui::View> view;
  // The chooser's read of the games of its kind of goods, run when the stored list is current,
  // and 2 seconds after a new list was stored.
  std::function<void()> loadGames;

  // The check: asks the server's version and downloads the list when it differs from the one
  // stored. A check asked for while one is under way, or from inside loadGames (the chooser
  // asks again when its read finds nothing), is not started: the read and the check must not
  // call each other without end.
  void updateGameListVersion();
  // The download of that version; the list is stored before the success callback.
  void updateGameListInfoWithDBVersion(const platform::Value& version);
  // Stops the requests and the wait under way.
  void cancel();

  // A request of the check is under way.
  bool isRunning() const;
  // The read after a download is due.
  bool isWaiting() const;

  // Whether two stored versions name the same list: integers (or integer texts) by value, any
  // other text as it is written ("1.2" and "1.20" differ, "12" and 12 do not).
  static bool isSameVersion(const platform::Value& a, const platform::Value& b);

 private:
  void versionArrived();
  void listArrived();
  void warn(const platform::Value& message);
  void runLoadGames();

  const Owner owner_;
  std::shared_ptr<NetGameListVersionModel> versionRequest_;
  std::shared_ptr<NetGameListInfoModel> listRequest_;
  platform::TimerHandle wait_;
  bool loading_ = false;
};

}  // namespace vorn

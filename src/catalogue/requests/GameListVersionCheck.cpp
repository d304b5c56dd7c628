/*
 * Compares the version of the stored game list with the server's and downloads the list when they
 * differ. Control runs from updateGameListVersion through versionArrived to
 * updateGameListInfoWithDBVersion and listArrived. For a chooser it ends in runLoadGames, at once
 * when the list is current or after a timed wait when it was downloaded. versionRequest_,
 * listRequest_, wait_ and loading_ mark the stage under way; each is cleared as its stage ends,
 * because one left set would keep later checks from starting.
 */
#include "catalogue/requests/GameListVersionCheck.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "catalogue/requests/NetGameListInfoModel.h"
#include "catalogue/requests/NetGameListVersionModel.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "platform/core/UserDefaults.h"

namespace vorn {

namespace {

constexpr const char* kLocalVersionKey = "Game_ListLocalVersion";
constexpr const char* kNewVersionKey = "Game_ListNewVersions";
constexpr double kWarningSeconds = 2.0;
// The chooser reads the new list this long after it was stored.
constexpr double kReadDelay = 2.0;
constexpr unsigned long kStartUpRetries = 2;

// A version as the text that names it: numbers and integer texts in decimal ("012" is 12),
// other texts trimmed; none for nil, null and anything else.
std::optional<std::string> versionText(const platform::Value& version) {
  if (version.isNumber()) return platform::numberDescription(version.doubleValue());
  auto text = version.string();
  if (!text) return std::nullopt;
  const auto first = text->find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const auto last = text->find_last_not_of(" \t\r\n");
  std::string trimmed = text->substr(first, last - first + 1);
  // strtoll reports overflow through errno and never clears it, so an old ERANGE would make "012"
  // stay text. A digit text too large for long long is kept as written instead of turning into
  // LLONG_MAX, where different versions would look equal.
  errno = 0;
  char* end = nullptr;
  const long long number = std::strtoll(trimmed.c_str(), &end, 10);
  // Keeps signed texts such as "+12" as text, although strtoll would accept them.
  const bool digitsOnly = trimmed.find_first_not_of("0123456789") == std::string::npos;
  if (digitsOnly && errno == 0 && end == trimmed.c_str() + trimmed.size()) return std::to_string(number);
  return trimmed;
}

// True for a missing version, blank text and any spelling of zero, such as "000".
bool isZeroVersion(const platform::Value& version) {
  auto text = versionText(version);
  return !text || text->empty() || *text == "0";
}

}  // namespace

// The check has to be owned by a shared_ptr: runLoadGames calls shared_from_this, and the delayed
// read locks a weak reference.
std::shared_ptr<GameListVersionCheck> GameListVersionCheck::create(Owner owner) {
  return std::make_shared<GameListVersionCheck>(owner);
}

GameListVersionCheck::GameListVersionCheck(Owner owner) : owner_(owner) {}

GameListVersionCheck::~GameListVersionCheck() { cancel(); }

// Two missing versions do not count as the same, since both sides need a text.
bool GameListVersionCheck::isSameVersion(const platform::Value& a, const platform::Value& b) {
  auto textA = versionText(a);
  auto textB = versionText(b);
  return textA && textB && *textA == *textB;
}

bool GameListVersionCheck::isRunning() const { return versionRequest_ || listRequest_; }

bool GameListVersionCheck::isWaiting() const { return wait_ != nullptr; }

void GameListVersionCheck::cancel() {
  if (versionRequest_) versionRequest_->cancleOperation();
  if (listRequest_) listRequest_->cancleOperation();
  if (wait_) wait_->invalidate();
  versionRequest_.reset();
  listRequest_.reset();
  wait_.reset();
}

void GameListVersionCheck::updateGameListVersion() {
  if (loading_ || isRunning() || isWaiting()) return;
  auto request = NetRestDoBaseModel::create<NetGameListVersionModel>();
  request->view = owner_ == Owner::kChooser ? view.lock() : nullptr;
  if (owner_ == Owner::kStartUp) request->ReTryCount = kStartUpRetries;
  versionRequest_ = request;
  const auto localVersion = platform::UserDefaults::standard()->objectForKey(kLocalVersionKey);
  startGuardedRequest(
      *this, request, request->getParaInfoWithLocalVersion(localVersion),
      [](GameListVersionCheck& self) { self.versionArrived(); },
      [](GameListVersionCheck& self) { self.versionRequest_.reset(); });
}

void GameListVersionCheck::versionArrived() {
  // Taking the request out of the member ends isRunning() on every path below, so an early return
  // does not block the next check.
  auto request = std::move(versionRequest_);
  if (!request) return;
  if (request->code.isNilOrNull() || request->code.intValue() != 0) {
    warn(request->message);
    return;
  }
  const platform::Value response = request->Response;
  auto defaults = platform::UserDefaults::standard();
  const auto localVersion = defaults->objectForKey(kLocalVersionKey);
  const bool current = !localVersion.isNilOrNull() && isSameVersion(localVersion, response);
  if (owner_ == Owner::kChooser) {
    // The owners part here. A chooser stops at a zero version without reading anything, while
    // start-up stops only at a missing or blank one and goes on to download for "0".
    if (isZeroVersion(response)) return;
    if (current) {
      runLoadGames();
      return;
    }
  } else {
    if (current) return;
    // Without any version there is nothing to download.
    const auto text = versionText(response);
    if (!text || text->empty()) return;
  }
  // Records only which version is being fetched. The local version is left alone here, so after a
  // failed download the next check still sees a difference and tries again.
  defaults->setObject(response, kNewVersionKey);
  updateGameListInfoWithDBVersion(response);
}

void GameListVersionCheck::updateGameListInfoWithDBVersion(const platform::Value& version) {
  if (listRequest_) return;
  auto request = NetRestDoBaseModel::create<NetGameListInfoModel>();
  request->view = owner_ == Owner::kChooser ? view.lock() : nullptr;
  if (owner_ == Owner::kStartUp) request->ReTryCount = kStartUpRetries;
  listRequest_ = request;
  startGuardedRequest(
      *this, request, request->getParaInfoWithDBVersion(version),
      [](GameListVersionCheck& self) { self.listArrived(); },
      [](GameListVersionCheck& self) { self.listRequest_.reset(); });
}

void GameListVersionCheck::listArrived() {
  auto request = std::move(listRequest_);
  // Start-up is finished at this point: the list is already stored and it has no games to read.
  if (!request || owner_ == Owner::kStartUp) return;
  if (request->code.isNilOrNull() || request->code.intValue() != 0) {
    warn(request->message);
    return;
  }
  // A wait on the run loop, not a blocked thread: the screen answers meanwhile.
  std::weak_ptr<GameListVersionCheck> weakSelf = weak_from_this();
  wait_ = platform::RunLoop::main().post_delayed(kReadDelay, [weakSelf] {
    auto self = weakSelf.lock();
    if (!self) return;
    // Cleared before the read, or isWaiting() would stay true and refuse all later checks.
    self->wait_.reset();
    self->runLoadGames();
  });
}

void GameListVersionCheck::warn(const platform::Value& message) {
  if (owner_ == Owner::kStartUp) return;
  const std::string text = message.stringValue();
  UIKitHelper::showWarningTopAlertNavViewOfMessage(text.empty() ? "网络超时!" : text, kWarningSeconds);
}

void GameListVersionCheck::runLoadGames() {
  if (!loadGames) return;
  auto self = shared_from_this();  // loadGames may drop the owner's reference
  // No request or wait is marked while loadGames runs, so this flag alone stops an
  // updateGameListVersion call made from inside it.
  loading_ = true;
  loadGames();
  loading_ = false;
}

}  // namespace vorn

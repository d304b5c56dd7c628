// The marketplace's clock and state: the seed dated by the clock, the state file that keeps it
// between runs, and the saving after each change.
#include "sim/Marketplace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include <httplib.h>

#include "sim/MarketplaceImpl.h"
#include "sim/SeedTimes.h"
#include "sim/methods/LoginCaptcha.h"
#include "sim/methods/OrderFollowMethods.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::sim {

double marketplace_detail::realNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

namespace {

using marketplace_detail::realNow;

// A change of this thread's request that the state file could not keep (a full disk): the
// request is answered with a server error, never as done.
thread_local bool tUnkept = false;

}  // namespace

bool Marketplace::Impl::takeUnkept() { return std::exchange(tUnkept, false); }

bool Marketplace::Impl::answerUnkept(httplib::Response& res) {
  if (!takeUnkept()) return false;
  res.status = 500;
  res.set_content(R"({"error":"the change could not be kept"})", "application/json");
  return true;
}

double Marketplace::now() const { return impl_->now(); }

void Marketplace::advanceClock(double seconds) {
  impl_->clockOffset.fetch_add(seconds);
}

void Marketplace::setClock(double secondsSince1970) {
  if (impl_->options.manualClock) {
    impl_->manualBase = secondsSince1970 - impl_->clockOffset.load();
  } else {
    impl_->clockOffset = secondsSince1970 - realNow();
  }
}

void Marketplace::withState(const std::function<void(MarketplaceState&)>& fn) {
  Impl::StateHold hold(*impl_);
  fn(impl_->state);
}

bool Marketplace::Impl::loadState(double start, std::string& error) {
  if (!state.load(options.dataDir, error)) return false;
  seed::Shift shift;
  if (options.clockStart) shift = seed::shiftTo(*options.clockStart, times::offsetAt(*options.clockStart));
  bool continuing = false;
  if (!options.stateFile.empty()) {
    if (!stateFile.open(options.stateFile, error)) return stateFileFailed(error);
    continuing = stateFile.holdsState();
  }
  // A state goes on as it was first dated; seeded collections it lacks join it dated alike.
  if (continuing) shift = stateFile.seedShift().value_or(shift);
  prepareSeed(shift);
  // The seed's unpaid orders wait as long after this start as they waited at the seed's moment: a
  // deadline dated as written would have passed on any later day.
  orders::dateSeededDeadlines(state, start);
  // A state made now is told apart from any made before it (a state kept goes on with its own).
  captcha::stamp(state, start);
  state.takeTouched();
  if (options.stateFile.empty()) return true;
  if (continuing ? !stateFile.restore(state, error) : !stateFile.saveAll(state, shift, error))
    return stateFileFailed(error);
  persistent = true;
  return true;
}

namespace {

// The seed lengthened and dated as a start asks, kept for the next starts of the process that
// read the same files and ask the same: the tests start a marketplace for almost every case, and
// walking and copying the whole seed each time was most of a start.
struct PreparedSeed {
  MarketplaceState::Frozen read;  // the files' collections it was made from
  LongTexts longTexts = LongTexts::None;
  seed::Shift shift;
  MarketplaceState::Frozen prepared;
};
constexpr std::size_t kPreparedSeedsKept = 4;

}  // namespace

void Marketplace::Impl::prepareSeed(const seed::Shift& shift) {
  static std::mutex mutex;
  static std::vector<PreparedSeed> kept;  // the last one used at the back
  const MarketplaceState::Frozen read = state.freeze();
  const auto same = [&](const PreparedSeed& made) {
    return made.read == read && made.longTexts == options.longTexts && made.shift.seconds == shift.seconds &&
           made.shift.wallSeconds == shift.wallSeconds;
  };
  {
    std::lock_guard lock(mutex);
    const auto found = std::find_if(kept.begin(), kept.end(), same);
    if (found != kept.end()) {
      std::rotate(found, found + 1, kept.end());
      state.share(kept.back().prepared, state.dataFolder());
      return;
    }
  }
  longtexts::lengthenSeed(state, options.longTexts);
  for (const auto& name : state.collectionNames()) seed::shiftTimes(state.collection(name), shift);
  PreparedSeed made{read, options.longTexts, shift, state.freeze()};
  std::lock_guard lock(mutex);
  if (kept.size() == kPreparedSeedsKept) kept.erase(kept.begin());
  kept.push_back(std::move(made));
}

bool Marketplace::Impl::stateFileFailed(std::string& error) {
  // A damaged file is kept, out of the way, as the app keeps its own database: the next start
  // makes a new state instead of failing on the same file again.
  if (!stateFile.damaged()) return false;
  {
    std::lock_guard lock(mutex);
    stateDamaged = true;
  }
  if (auto aside = stateFile.setAside()) error += ": set aside as " + aside->filename().string();
  return false;
}

void Marketplace::Impl::keepState() {
  if (!persistent) return;
  std::string error;
  if (stateFile.saveChanges(state, error)) return;
  // The state is back at what the file holds; the request that changed it says it failed.
  tUnkept = true;
  std::lock_guard lock(mutex);
  lastError = error;
  if (!saveFailed) std::fprintf(stderr, "vorn-sim: %s\n", error.c_str());
  saveFailed = true;
}

}  // namespace vorn::sim

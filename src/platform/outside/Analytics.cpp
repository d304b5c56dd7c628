/*
 * Keeps an in-memory log of analytics calls and derives page timings from it. Each reporting
 * method goes through add(), which stamps the record with the current time; the page methods then
 * open or close an entry in pages_ with that same stamp. The query methods filter the log in call
 * order.
 */
#include "platform/outside/Analytics.h"

#include "platform/core/Date.h"
#include "platform/core/Reset.h"

namespace platform::outside {

std::shared_ptr<Analytics> Analytics::shared() { return LocalAnalytics::shared(); }

std::shared_ptr<LocalAnalytics> LocalAnalytics::shared() { return sharedInstance<LocalAnalytics>(); }

void LocalAnalytics::add(std::string kind, std::string name, std::string label, int reportPolicy) {
  records_.push_back(
      {std::move(kind), std::move(name), std::move(label), reportPolicy, Date::now().timeIntervalSince1970()});
}

void LocalAnalytics::startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channelId) {
  started_ = true;
  add("start", appKey, channelId, reportPolicy);
}

void LocalAnalytics::setAppVersion(const std::string& version) { add("appVersion", version); }

void LocalAnalytics::beginLogPageView(const std::string& pageName) {
  add("beginPage", pageName);
  // Takes the time from the record just added, so the view and its record agree exactly; add()
  // must therefore come first.
  pages_.push_back({pageName, records_.back().at, std::nullopt});
}

void LocalAnalytics::endLogPageView(const std::string& pageName) {
  add("endPage", pageName);
  // The latest open view of that page ends.
  for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) {
    // Searching from the back pairs nested views: after begin A, begin A, the first end A closes
    // the second view and the next closes the first.
    if (it->name == pageName && !it->end) {
      it->end = records_.back().at;
      return;
    }
  }
  // The end stays in records_ all the same; only pages_ is left unchanged.
  ++unmatchedEnds_;
}

void LocalAnalytics::event(const std::string& eventId) { add("event", eventId); }

void LocalAnalytics::event(const std::string& eventId, const std::string& label) { add("event", eventId, label); }

std::vector<std::string> LocalAnalytics::eventIds() const {
  std::vector<std::string> ids;
  for (const auto& r : records_)
    if (r.kind == "event") ids.push_back(r.name);
  return ids;
}

std::vector<std::string> LocalAnalytics::pageCalls() const {
  std::vector<std::string> calls;
  for (const auto& r : records_) {
    if (r.kind == "beginPage") calls.push_back("begin " + r.name);
    if (r.kind == "endPage") calls.push_back("end " + r.name);
  }
  return calls;
}

// Empties the log, the page views and the count, but leaves started_ as it was.
void LocalAnalytics::clear() {
  records_.clear();
  pages_.clear();
  unmatchedEnds_ = 0;
}

}  // namespace platform::outside

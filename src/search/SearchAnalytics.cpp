/*
 * Passes event ids to one receiver shared by the whole program; with none installed an event is
 * dropped.
 */
#include "search/SearchAnalytics.h"

#include "platform/core/Reset.h"

namespace vorn {

namespace {

std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> current;
  // Initialised once, at the first use of the sink, so the reset that empties the receiver is
  // registered a single time.
  static const bool registered = [] {
    platform::registerReset([] { current = nullptr; });
    return true;
  }();
  (void)registered;
  return current;
}

}  // namespace

void searchAnalyticsEvent(const std::string& eventId) {
  if (auto& receiver = sink()) receiver(eventId);
}

void setSearchAnalyticsSink(std::function<void(const std::string& eventId)> receiver) { sink() = std::move(receiver); }

}  // namespace vorn

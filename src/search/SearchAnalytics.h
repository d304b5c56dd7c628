#pragma once

#include <functional>
#include <string>

namespace vorn {

// The analytics events of the filter panels (the confirm of the sift page, the sort text of a
// chosen sort option) leave through here.
// FIXME: there is no analytics client layer in the tree yet; until start-up wires the service to
// setSearchAnalyticsSink, events go to whatever sink is installed (none by default).
void searchAnalyticsEvent(const std::string& eventId);
// Installs (or, with an empty function, removes) the receiver of the events.
void setSearchAnalyticsSink(std::function<void(const std::string& eventId)> sink);

}  // namespace vorn

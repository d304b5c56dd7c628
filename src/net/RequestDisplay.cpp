/*
 * Keeps the installed display in one shared record that owns it, so the display lives at least
 * until another install replaces it or the record goes.
 */
#include "net/RequestDisplay.h"

#include "platform/core/Reset.h"

namespace vorn {

namespace {

struct InstalledDisplay {
  std::shared_ptr<RequestDisplay> display;
};

std::shared_ptr<InstalledDisplay> installedDisplay() { return platform::sharedInstance<InstalledDisplay>(); }

}  // namespace

void RequestDisplay::install(const std::shared_ptr<RequestDisplay>& display) { installedDisplay()->display = display; }

std::shared_ptr<RequestDisplay> RequestDisplay::installed() { return installedDisplay()->display; }

}  // namespace vorn

#include "vorn/LocalMarketplace.h"

#include <memory>

#include "sim/Marketplace.h"

namespace vorn::cli {

namespace {
std::unique_ptr<sim::Marketplace>& marketplace() {
  static std::unique_ptr<sim::Marketplace> instance;
  return instance;
}
}  // namespace

std::filesystem::path marketplaceStateFile(const std::filesystem::path& home) { return home / "marketplace.sqlite"; }

std::string startLocalMarketplace(const LocalMarketplaceOptions& options, std::string& error) {
  auto& m = marketplace();
  if (m && m->isRunning()) return m->baseAddress();
  sim::Marketplace::Options settings;
  settings.stateFile = options.stateFile;
  settings.clockStart = options.clockStart;
  settings.manualClock = options.manualClock;
  m = std::make_unique<sim::Marketplace>(settings);
  if (auto address = m->start(0)) return *address;
  error = "the local marketplace did not start: " + m->lastError();
  m.reset();
  return {};
}

void setLocalMarketplaceClock(double secondsSince1970) {
  if (auto& m = marketplace()) m->setClock(secondsSince1970);
}

void stopLocalMarketplace() { marketplace().reset(); }

void advanceLocalMarketplace(double seconds) {
  if (auto& m = marketplace()) m->advanceClock(seconds);
}

}  // namespace vorn::cli

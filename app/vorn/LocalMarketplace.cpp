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

std::string startLocalMarketplace(const std::string&, std::string& error) {
  auto& m = marketplace();
  if (m && m->isRunning()) return m->baseAddress();
  m = std::make_unique<sim::Marketplace>();
  if (auto address = m->start(0)) return *address;
  error = "the local marketplace did not start: " + m->lastError();
  m.reset();
  return {};
}

void stopLocalMarketplace() { marketplace().reset(); }

void advanceLocalMarketplace(double seconds) {
  if (auto& m = marketplace()) m->advanceClock(seconds);
}

}  // namespace vorn::cli

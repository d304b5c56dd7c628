#include "vorn/LocalMarketplace.h"

namespace vorn::cli {

// FIXME: start the local marketplace here once it is built; until then vorn runs without a
// server unless --server names one.
std::string startLocalMarketplace(const std::string&, std::string& error) {
  error = "the local marketplace is not built yet; give --server";
  return {};
}

void stopLocalMarketplace() {}

}  // namespace vorn::cli

#pragma once

#include <string>

namespace vorn::cli {

// Starts the local marketplace in-process on a free loopback port, with its data under
// `home`, and returns its base address ("http://127.0.0.1:PORT/"); empty, with the reason,
// when it cannot. `vorn` calls it when no --server is given and hands the address to the app.
std::string startLocalMarketplace(const std::string& home, std::string& error);
void stopLocalMarketplace();
// Moves the in-process marketplace's clock with the app's (nothing when none runs).
void advanceLocalMarketplace(double seconds);

}  // namespace vorn::cli

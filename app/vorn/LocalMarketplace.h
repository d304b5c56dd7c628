#pragma once

#include <string>

namespace vorn::cli {

// Starts the local marketplace (the vorn-sim program, ended with vorn) on a free loopback port
// and returns its base address ("http://127.0.0.1:PORT/"); empty, with the reason, when it
// cannot. `vorn` calls it when no --server is given and hands the address to the app.
std::string startLocalMarketplace(const std::string& home, std::string& error);
void stopLocalMarketplace();
// Moves the local marketplace's clock with the app's, and returns once it has (nothing when
// none runs).
void advanceLocalMarketplace(double seconds);

}  // namespace vorn::cli

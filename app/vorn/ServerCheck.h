#pragma once

#include <string>

namespace vorn::cli {

// Whether a marketplace answers at that base address: any HTTP answer counts, so that a wrong
// address or a server that is not running is said at once rather than met as time-outs of the
// app. False, with the reason, otherwise. Turns the main run loop for at most `timeout` seconds.
bool marketplaceAnswers(const std::string& baseAddress, const std::string& certificateAuthorities, double timeout,
                        std::string& error);

}  // namespace vorn::cli

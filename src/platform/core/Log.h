#pragma once

#include <string>
#include <vector>

namespace platform {

// The app's error log: faults of the program itself that must not pass unnoticed (a screen handed
// what it cannot take, a scene nobody registered). Each error goes to standard error as
// "error: <message>" and is kept until taken, so that a test fails on any error it did not
// expect (the test programs check after every test). Any thread.
//
//   platform::logError("the scene \"OrderViewController\" does not take the hand-over OrderListScreen");
//
// A test that provokes an error on purpose takes it and checks it:
//   EXPECT_EQ(platform::takeLoggedErrors(), std::vector<std::string>{"…"});
void logError(const std::string& message);
// The errors logged since the last call, oldest first; the log is empty afterwards.
std::vector<std::string> takeLoggedErrors();

}  // namespace platform

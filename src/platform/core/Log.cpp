#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {

namespace {

struct ErrorLog {
  std::mutex mutex;
  std::vector<std::string> errors;
};

// Outlives every singleton: resetAll() leaves it alone, the test programs take it after each test.
ErrorLog& errorLog() {
  static ErrorLog log;
  return log;
}

}  // namespace

void logError(const std::string& message) {
  std::fprintf(stderr, "error: %s\n", message.c_str());
  auto& log = errorLog();
  std::lock_guard lock(log.mutex);
  log.errors.push_back(message);
}

std::vector<std::string> takeLoggedErrors() {
  auto& log = errorLog();
  std::lock_guard lock(log.mutex);
  return std::exchange(log.errors, {});
}

}  // namespace platform

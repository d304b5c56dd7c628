#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "support/AppTest.h"

namespace vorn::test {

// A fresh home per test, with a logged-in user that the test chooses and a way to look at the
// database file as it is on disk.
class StoreTest : public AppTest {
 protected:
  void SetUp() override;

  // Makes `uid` the logged-in user (none: nobody logged in).
  void logIn(std::optional<std::string> uid);
  // Ends the process's singletons as a new launch would find them; files, keychain and the
  // logged-in user stay.
  void relaunch();

  std::filesystem::path dbPath() const;
  // The rows of a query on the file, through a connection of the test's own.
  std::vector<platform::Json> rawRows(const std::string& sql) const;
  long long rawCount(const std::string& table) const;
  // Runs a statement on the file through a connection of the test's own.
  void rawExecute(const std::string& sql) const;

 private:
  void installUser();
  std::shared_ptr<std::optional<std::string>> user_;
};

}  // namespace vorn::test

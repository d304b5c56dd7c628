/*
 * Holds the logged-in user in a shared cell that the provider reads at each call, so a change by
 * logIn shows without installing again; the raw helpers open their own connection per call.
 */
#include "StoreTest.h"

#include "platform/core/Home.h"
#include "platform/core/Reset.h"
#include "platform/sql/Database.h"
#include "store/LoginUserSource.h"

namespace vorn::test {

void StoreTest::SetUp() {
  AppTest::SetUp();
  user_ = std::make_shared<std::optional<std::string>>();
  installUser();
}

void StoreTest::installUser() {
  // Captures the shared cell rather than `this`, so the provider does not depend on the fixture's
  // lifetime.
  auto user = user_;
  LoginUserSource::setProvider([user] { return *user; });
}

void StoreTest::relaunch() {
  platform::resetAll();
  // Must follow the reset, so the provider is in place whatever that cleared.
  installUser();
}

void StoreTest::logIn(std::optional<std::string> uid) { *user_ = std::move(uid); }

std::filesystem::path StoreTest::dbPath() const { return platform::Home::documents() / "VornDB.db"; }

std::vector<platform::Json> StoreTest::rawRows(const std::string& sql) const {
  platform::sql::Database db(dbPath().string());
  EXPECT_TRUE(db.open());
  std::vector<platform::Json> rows;
  auto rs = db.executeQuery(sql);
  EXPECT_TRUE(rs.has_value()) << db.lastErrorMessage();
  // EXPECT_TRUE does not stop the function, so a failed query has to leave before `rs` is
  // dereferenced.
  if (!rs) return rows;
  while (rs->next()) rows.push_back(rs->row());
  return rows;
}

long long StoreTest::rawCount(const std::string& table) const {
  auto rows = rawRows("SELECT count(*) AS n FROM " + table);
  // An empty table still gives one row with n = 0, so -1 means the query failed.
  return rows.empty() ? -1 : rows.front()["n"].get<long long>();
}

void StoreTest::rawExecute(const std::string& sql) const {
  platform::sql::Database db(dbPath().string());
  ASSERT_TRUE(db.open());
  EXPECT_TRUE(db.executeUpdate(sql)) << db.lastErrorMessage();
}

}  // namespace vorn::test

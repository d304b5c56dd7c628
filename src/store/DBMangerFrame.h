#pragma once

// Internal to the local database: how each DBManger call reaches the file. Included only by the
// DBManger sources.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/JsonFwd.h"
#include "platform/core/Value.h"
#include "platform/sql/Database.h"

namespace vorn::dbframe {

using platform::sql::Database;
using platform::sql::Param;

// A record's value bound to a "?": nil and null as NULL, texts as text, Booleans as 0 or 1,
// numbers as numbers (the column's declared type converts them as SQLite does), containers as
// their JSON text.
Param param(const platform::Value& value);
Param param(const std::optional<std::string>& text);
// The value as text (a number by its description), for text columns compared with it; nil and
// null as NULL.
Param textParam(const platform::Value& value);

// Each file has one connection for the process, opened on first use (in write-ahead-log mode)
// and kept with its prepared statements until the file is closed or the process reset; the
// calls of the process take turns on it.
//
// Runs the work inside an exclusive transaction, the calls of this process one at a time. The
// work returns false when one of its statements failed: then nothing of it is kept. True when
// the work ran to its end and was committed. Callbacks run after this returns, never while the
// file is locked. When it was not committed, `error` (if given) gets why: the message of the
// statement or the commit that failed.
bool inTransaction(const std::string& path, const std::function<bool(Database& db)>& work,
                   std::string* error = nullptr);

// Until `first` answers true, every transaction on the file runs it before its own work, and
// fails without running that work while `first` answers false: for a file that must take what
// waits for it (a take-over the disk refused) before it takes rows of its own. `first` may run
// transactions on the file itself (they do not run it again). Calls from another thread meanwhile
// wait for it.
void holdWritesUntil(const std::string& path, std::function<bool()> first);

// Runs the work outside a transaction, the calls of this process one at a time. False when the
// file could not be opened (the work did not run; `refused`, if given, gets what the disk refused).
bool direct(const std::string& path, const std::function<void(Database& db)>& work,
            platform::DiskFault* refused = nullptr);

// Closes the file's connection (before the file is moved or replaced).
void closeFile(const std::string& path);

// Every row of the query as a dictionary (NULL columns left out); none when the query failed.
std::optional<std::vector<platform::Json>> queryRows(Database& db, std::string_view sql,
                                                     std::initializer_list<Param> params = {});
std::optional<std::vector<platform::Json>> queryRows(Database& db, std::string_view sql, platform::sql::Params params);
// The first column of the first row as an integer; none when the query failed or gave no row.
std::optional<std::int64_t> queryInteger(Database& db, std::string_view sql, std::initializer_list<Param> params = {});
// Whether the query finds a row; none when it failed.
std::optional<bool> queryFindsRow(Database& db, std::string_view sql, std::initializer_list<Param> params = {});
// Every row of the query into `rows`; false (and `rows` untouched) when the query failed.
bool readRows(Database& db, std::vector<platform::Json>& rows, std::string_view sql,
              std::initializer_list<Param> params = {});
// The same with as many values as the caller has (a list of ids, one placeholder each).
bool readRows(Database& db, std::vector<platform::Json>& rows, std::string_view sql, platform::sql::Params params);

// Tells the caller how a call ended: the success callback with the result, or the failure one.
template <class Result>
void answer(bool ok, Result&& result, const std::function<void(std::decay_t<Result>)>& success,
            const std::function<void()>& failed) {
  if (ok) {
    if (success) success(std::forward<Result>(result));
  } else if (failed) {
    failed();
  }
}
void answer(bool ok, const std::function<void()>& success, const std::function<void()>& failed);

}  // namespace vorn::dbframe

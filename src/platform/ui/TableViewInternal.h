#pragma once

#include <string>

// What TableView's own sources share; nothing else includes it.
namespace ui::tableview {

// "1 row", "3 rows": a count of rows as the table's messages and description give it.
inline std::string rowsText(long rows) { return std::to_string(rows) + (rows == 1 ? " row" : " rows"); }

}  // namespace ui::tableview

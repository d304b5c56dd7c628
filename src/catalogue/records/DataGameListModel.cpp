/*
 * Holds the key table of the browse selection and the arithmetic that turns a count of rows shown
 * into the next page to request. Most keys go straight to their member. "page" is routed through
 * setPage, which counts with the current ps, and the three lists are converted by
 * DataGameAreaModel in both directions.
 */
#include "catalogue/records/DataGameListModel.h"

#include "platform/core/Json.h"

namespace vorn {

long long pageNumberForRows(long long rows, long long pageSize) {
  // The zero test guards the division below. For positive page sizes the test for one row matters
  // only at size 1, where the formula would give 2.
  if (rows == 1 || pageSize == 0) return 1;
  const long long q = rows / pageSize;
  const long long r = rows - q * pageSize;
  // A part page past the first counts as a page already requested: 20 rows at 15 give q 1 and r 5,
  // so pages 1 and 2 are shown and the result is 3. With 5 rows q is 0, nothing is added and page
  // 1 is requested again.
  return q + 1 + (r > 0 && q != 0 ? 1 : 0);
}

// Reads ps at the moment of the call, so ps has to be set first; changing ps later does not
// recount page.
void DataGameListModel::setPage(const platform::Value& rows) {
  page = pageNumberForRows(rows.intValue(), ps.intValue());
}

const platform::PropertyTable& DataGameListModel::staticPropertyTable() {
  static const platform::PropertyTable table =
      RecordProperties<DataGameListModel>()
          .inherit(BaseDataModel::staticPropertyTable())
          .add("gameName", &DataGameListModel::gameName)
          .add("gm", &DataGameListModel::gm)
          .add("areaName", &DataGameListModel::areaName)
          .add("ga", &DataGameListModel::ga)
          .add("serverName", &DataGameListModel::serverName)
          .add("gs", &DataGameListModel::gs)
          .add("raceid", &DataGameListModel::raceid)
          .add("campName", &DataGameListModel::campName)
          .add("cate", &DataGameListModel::cate)
          .add("subcate", &DataGameListModel::subcate)
          .add("subCateIndex", &DataGameListModel::subCateIndex)
          .add("lp", &DataGameListModel::lp)
          .add("hp", &DataGameListModel::hp)
          .add("sort", &DataGameListModel::sort)
          .add("Nakedico", &DataGameListModel::Nakedico)
          .add("Retrieveico", &DataGameListModel::Retrieveico)
          .add("Flag", &DataGameListModel::Flag)
          .add("isSearch", &DataGameListModel::isSearch)
          .add("keyword", &DataGameListModel::keyword)
          .add("basictype", &DataGameListModel::basictype)
          .add("ts", &DataGameListModel::ts)
          .add(
              "page",
              [](DataGameListModel& self, const platform::Value& v) {
                // While importing, a null clears the page. Through setPage it would be counted as
                // a number of rows and leave a page number where the source had none.
                if (self.isImporting() && v.isNull()) self.page = platform::Value();
                else self.setPage(v);
              },
              [](const DataGameListModel& self, nlohmann::json& out) { return platform::kvc::toJson(self.page, out); })
          .add("ps", &DataGameListModel::ps)
          .add("IsDiffGameRace", &DataGameListModel::IsDiffGameRace)
          .add("IsDiffGameArea", &DataGameListModel::IsDiffGameArea)
          .add("IsDiffGameServer", &DataGameListModel::IsDiffGameServer)
          .add("BasicTypeSum", &DataGameListModel::BasicTypeSum)
          .add(
              "areaArray", [](DataGameListModel& self, const platform::Value& v) { self.areaArray = DataGameAreaModel::modelsWithArray(v); },
              [](const DataGameListModel& self, nlohmann::json& out) { return DataGameAreaModel::arrayWithModels(self.areaArray, out); })
          .add(
              "serverArray", [](DataGameListModel& self, const platform::Value& v) { self.serverArray = DataGameAreaModel::modelsWithArray(v); },
              [](const DataGameListModel& self, nlohmann::json& out) { return DataGameAreaModel::arrayWithModels(self.serverArray, out); })
          .add(
              "campArray", [](DataGameListModel& self, const platform::Value& v) { self.campArray = DataGameAreaModel::modelsWithArray(v); },
              [](const DataGameListModel& self, nlohmann::json& out) { return DataGameAreaModel::arrayWithModels(self.campArray, out); });
  return table;
}

}  // namespace vorn

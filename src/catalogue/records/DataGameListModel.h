#pragma once

#include <memory>
#include <vector>

#include "catalogue/records/DataGameAreaModel.h"
#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The browse selection: game, area, server, camp, categories, kind of goods, price bounds,
// sort, filter flags and paging. The game chooser fills it; the goods list, the history of
// chosen games and the search criteria read it. Its property names are the parameter names of
// the goods-list request. Filled by key from stored dictionaries; keys without a property are
// ignored. Main thread only.
class DataGameListModel : public BaseDataModel {
 public:
  using AreaList = DataGameAreaModel::List;

  platform::Value gameName;
  // game id
  platform::Value gm;
  platform::Value areaName;
  // area id
  platform::Value ga;
  platform::Value serverName;
  // server id
  platform::Value gs;
  // camp id
  platform::Value raceid;
  platform::Value campName;
  // One business category id, or several joined by "|" when the game was chosen under all kinds.
  platform::Value cate;
  // The sub-category chosen in the goods-list filter, and its row there.
  platform::Value subcate;
  platform::Value subCateIndex;
  // Price bounds.
  platform::Value lp;
  platform::Value hp;
  // Sort code text of the sort page ("UnitPrice_asc").
  platform::Value sort;
  // Flags of the goods-list filter.
  platform::Value Nakedico;
  platform::Value Retrieveico;
  platform::Value Flag;
  // Read by the goods list when it chooses its title; the catalogue never sets it.
  bool isSearch = false;
  platform::Value keyword;
  // Kind of goods (14: all kinds).
  platform::Value basictype;
  // Set by the goods list (2 for a keyword list) and stored with a favourite.
  platform::Value ts;
  // The page to request; set it through setPage().
  platform::Value page;
  // Page size.
  platform::Value ps;
  platform::Value IsDiffGameRace;
  platform::Value IsDiffGameArea;
  platform::Value IsDiffGameServer;
  // The game's kinds of goods as comma-separated codes, when it was chosen under all kinds.
  platform::Value BasicTypeSum;
  // The lists the chooser had loaded, handed on so that a later chooser opens with them.
  AreaList areaArray;
  AreaList serverArray;
  AreaList campArray;

  // Takes the number of rows already shown and stores the page to request: 1 for 1 row or
  // without a page size; otherwise rows / ps + 1, and one more when a part page is shown past
  // the first (with ps 15: 1 -> 1, 15 -> 2, 30 -> 3, 20 -> 3, 5 -> 1). Key-value filling of
  // "page" goes through here too.
  void setPage(const platform::Value& rows);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

// The page to request after `rows` rows at `pageSize` a page, as DataGameListModel::setPage and
// the search criteria count it.
long long pageNumberForRows(long long rows, long long pageSize);

}  // namespace vorn

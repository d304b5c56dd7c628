#pragma once

#include <memory>
#include <vector>

#include "catalogue/records/DataGameAreaModel.h"
#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"
#include "platform/ui/Forward.h"

namespace vorn {

class DataGameListModel;

// The criteria of one search for offers: game, area, server and camp, keyword, price range,
// kind of goods, categories, yes/no filters, sort and the page to fetch. The keyword screen, the
// result list and its filter panel, the home actions, the search history and the favourites
// create or fill it and hand it on by reference. Filled by key from stored rows; keys without a
// property are ignored. Main thread only.
//
// keyword, BasicType and offset have setters with side effects; key-value filling goes through
// them, plain assignment to the members does not.
class SearchDataModel : public BaseDataModel {
 public:
  platform::Value GameId;
  platform::Value GameName;
  platform::Value GameAreaId;
  platform::Value GameAreaName;
  platform::Value GameServerId;
  platform::Value GameServerName;
  platform::Value GameCampId;
  platform::Value GameCampName;
  // The search words as typed; set it through setKeyword().
  platform::Value keyword;
  // Price range in whole yuan, as entered.
  platform::Value lowPrice;
  platform::Value highPrice;
  // Trading mode, kept with history entries and favourites; never sent.
  platform::Value tradingType;
  // Kind of goods (0 equipment, 1 game gold, 2 account, 14 all kinds); set it through
  // setBasicType().
  platform::Value BasicType;
  // Goods category id, or several joined by "|".
  platform::Value cate;
  platform::Value subCate;
  // Sort code 0-6; 0 or none is the server's order.
  platform::Value sort;
  // Derived from BasicType by its setter; never sent.
  platform::Value sortDSType;
  // The 1-based page to fetch; set it through setOffset().
  long long offset = 0;
  // Rows per page.
  long long limit = 0;
  // When set (any value, empty text included), only complete accounts are asked for.
  platform::Value accountComplete;
  // When set (any value, empty text included), only offers with the no-stock assurance sign.
  platform::Value hasNoStockAssurIcon;
  // Sign letters the offers must carry.
  platform::Value Flag;
  // Positions and choices of the filter panel.
  platform::Value cateIndex;
  platform::Value subCateIndex;
  platform::Value subCateDict;
  // The chosen game's areas, servers and camps, for the chooser page.
  std::vector<std::shared_ptr<DataGameAreaModel>> areaArr;
  std::vector<std::shared_ptr<DataGameAreaModel>> serverArr;
  std::vector<std::shared_ptr<DataGameAreaModel>> campArr;
  // The result list's search field: a new keyword shows in it.
  std::shared_ptr<ui::TextField> searchField;

  // Copies the browse selection's game, area, server, camp (ids, then names), kind of goods
  // (through setBasicType), categories and the chooser's lists.
  void configSarchModelWithListModel(const std::shared_ptr<DataGameListModel>& listModel);
  // Stores the keyword and shows it in the attached search field (empty for none).
  void setKeyword(const platform::Value& text);
  // Stores the kind and derives sortDSType: 0 (or none) gives 4, 1 gives 1, 2 gives 2, 14 gives
  // 0, any other kind clears it.
  void setBasicType(const platform::Value& kind);
  // Takes a count (1 for the first page, else the rows already shown) and stores the page to
  // fetch at `limit` rows a page: 0-14 rows give 1, 15 give 2, 20 give 3, 30 give 3.
  void setOffset(long long count);
  // 30 facet terms when no game is chosen, else none.
  long long facetSize() const;
  // Kept, but facetSize() never returns it.
  void setFacetSize(long long size) { facetSizeValue_ = size; }

  // A game, area, server, keyword or other text criterion counts as chosen when it holds a
  // text that is not empty (or a number); none, null and "" do not.
  static bool isChosen(const platform::Value& value);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }

 private:
  long long facetSizeValue_ = 0;
};

}  // namespace vorn

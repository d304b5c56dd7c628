/*
 * Holds the rules that keep search criteria consistent while they are set from the browse
 * selection, by the screens or by key. Setting the kind of goods also sets the sort kind derived
 * from it, setting the keyword updates an attached text field, and setting a row count turns it
 * into a page number. The property table sends those keys through the same setters, so filling by
 * key has the same side effects. The facet size is not kept as state but worked out from the
 * chosen game whenever it is asked for.
 */
#include "search/records/SearchDataModel.h"

#include "catalogue/records/DataGameListModel.h"
#include "platform/core/Json.h"
#include "platform/ui/TextField.h"

namespace vorn {

namespace {

constexpr long long kFacetTerms = 30;

// Typed import clears a property for a null; key-value filling hands the null on.
platform::Value incoming(const SearchDataModel& self, const platform::Value& v) {
  // Only a null that arrives during an import is replaced by an empty value; outside an import the
  // null itself reaches the setter and is stored.
  return self.isImporting() && v.isNull() ? platform::Value() : v;
}

}  // namespace

bool SearchDataModel::isChosen(const platform::Value& value) {
  if (value.isNilOrNull()) return false;
  if (value.isString()) return !value.stringValue().empty();
  // Numbers and booleans count whatever their value, so 0 and false are chosen while "" is not.
  return value.isNumber() || value.isBool();
}

void SearchDataModel::configSarchModelWithListModel(const std::shared_ptr<DataGameListModel>& listModel) {
  // Without a selection the criteria stay as they were. With one, the fields below are overwritten
  // even where the selection's own are empty; keyword, prices, subCate, sort and page are not
  // touched.
  if (!listModel) return;
  GameId = listModel->gm;
  GameAreaId = listModel->ga;
  GameServerId = listModel->gs;
  GameCampId = listModel->raceid;
  // Goes through the setter because a plain assignment would leave sortDSType at the value for the
  // previous kind.
  setBasicType(listModel->basictype);
  cate = listModel->cate;
  GameName = listModel->gameName;
  GameAreaName = listModel->areaName;
  GameServerName = listModel->serverName;
  GameCampName = listModel->campName;
  areaArr = listModel->areaArray;
  serverArr = listModel->serverArray;
  campArr = listModel->campArray;
}

void SearchDataModel::setKeyword(const platform::Value& text) {
  keyword = text;
  // The criterion keeps the value as given, null included, while the field receives its text form.
  // Without an attached field only the criterion changes.
  if (searchField) searchField->setText(text.stringValue());
}

void SearchDataModel::setBasicType(const platform::Value& kind) {
  BasicType = kind;
  // The choice is made on the integer form, while BasicType keeps the original value. Kind 14
  // stores the number 0, which is a set value; kind 3 falls to the default and leaves sortDSType
  // empty.
  switch (kind.intValue()) {
    case 0: sortDSType = 4; break;
    case 1: sortDSType = 1; break;
    case 2: sortDSType = 2; break;
    case 14: sortDSType = 0; break;
    default: sortDSType = platform::Value(); break;
  }
}

// The page is worked out with the limit held at this moment, and a later change of limit does not
// recompute it, so limit has to be set first.
void SearchDataModel::setOffset(long long count) { offset = pageNumberForRows(count, limit); }

// Follows GameId at the time of the call: a GameId of "" or null gives 30, and choosing a game
// makes it 0 without any further step.
long long SearchDataModel::facetSize() const { return isChosen(GameId) ? 0 : kFacetTerms; }

const platform::PropertyTable& SearchDataModel::staticPropertyTable() {
  // Plain members are bound directly; keys with a setter or a conversion get a pair of functions,
  // one to fill and one to write out. The three chooser lists are converted to and from area
  // records by DataGameAreaModel. searchField has no entry, so it is neither filled nor written by
  // key. A new property with side effects needs a pair too, since a direct binding would bypass
  // its setter.
  static const platform::PropertyTable table =
      RecordProperties<SearchDataModel>()
          .inherit(BaseDataModel::staticPropertyTable())
          .add("GameId", &SearchDataModel::GameId)
          .add("GameName", &SearchDataModel::GameName)
          .add("GameAreaId", &SearchDataModel::GameAreaId)
          .add("GameAreaName", &SearchDataModel::GameAreaName)
          .add("GameServerId", &SearchDataModel::GameServerId)
          .add("GameServerName", &SearchDataModel::GameServerName)
          .add("GameCampId", &SearchDataModel::GameCampId)
          .add("GameCampName", &SearchDataModel::GameCampName)
          .add(
              "keyword", [](SearchDataModel& self, const platform::Value& v) { self.setKeyword(incoming(self, v)); },
              [](const SearchDataModel& self, nlohmann::json& out) { return platform::kvc::toJson(self.keyword, out); })
          .add("lowPrice", &SearchDataModel::lowPrice)
          .add("highPrice", &SearchDataModel::highPrice)
          .add("tradingType", &SearchDataModel::tradingType)
          .add(
              "BasicType",
              [](SearchDataModel& self, const platform::Value& v) { self.setBasicType(incoming(self, v)); },
              [](const SearchDataModel& self, nlohmann::json& out) { return platform::kvc::toJson(self.BasicType, out); })
          .add("cate", &SearchDataModel::cate)
          .add("subCate", &SearchDataModel::subCate)
          .add("sort", &SearchDataModel::sort)
          .add("sortDSType", &SearchDataModel::sortDSType)
          .add(
              "facetSize",
              [](SearchDataModel& self, const platform::Value& v) { self.setFacetSize(v.intValue()); },
              [](const SearchDataModel& self, nlohmann::json& out) {
                // Writes the computed 0 or 30, not the number that filling this key stored through
                // setFacetSize().
                out = self.facetSize();
                return true;
              })
          .add(
              "offset", [](SearchDataModel& self, const platform::Value& v) { self.setOffset(v.intValue()); },
              [](const SearchDataModel& self, nlohmann::json& out) { return platform::kvc::toJson(self.offset, out); })
          .add("limit", &SearchDataModel::limit)
          .add("accountComplete", &SearchDataModel::accountComplete)
          .add("hasNoStockAssurIcon", &SearchDataModel::hasNoStockAssurIcon)
          .add("Flag", &SearchDataModel::Flag)
          .add("cateIndex", &SearchDataModel::cateIndex)
          .add("subCateIndex", &SearchDataModel::subCateIndex)
          .addDictionary("subCateDict", &SearchDataModel::subCateDict)
          .add(
              "areaArr", [](SearchDataModel& self, const platform::Value& v) { self.areaArr = DataGameAreaModel::modelsWithArray(v); },
              [](const SearchDataModel& self, nlohmann::json& out) { return DataGameAreaModel::arrayWithModels(self.areaArr, out); })
          .add(
              "serverArr", [](SearchDataModel& self, const platform::Value& v) { self.serverArr = DataGameAreaModel::modelsWithArray(v); },
              [](const SearchDataModel& self, nlohmann::json& out) { return DataGameAreaModel::arrayWithModels(self.serverArr, out); })
          .add(
              "campArr", [](SearchDataModel& self, const platform::Value& v) { self.campArr = DataGameAreaModel::modelsWithArray(v); },
              [](const SearchDataModel& self, nlohmann::json& out) { return DataGameAreaModel::arrayWithModels(self.campArr, out); });
  return table;
}

}  // namespace vorn

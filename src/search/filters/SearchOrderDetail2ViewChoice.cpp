/*
 * Hands the picked game, area, server and camp to whoever asked for them. Without a categoryModel
 * they go straight into the panel's searchModel and its list reloads. With one, nothing is written
 * until a closing choice has fetched the game's business categories. codeBizCateDataWithCateArr
 * must then run before configCategoryModel, which refuses the choice if `cate` is still unset.
 * Levels without a pick are written as an empty Value, so a shorter choice wipes what a longer one
 * left behind.
 */
#include "search/filters/SearchOrderDetail2View.h"

// The completion of a choice: the choice written into the filter panel's criteria, and the
// business category that completes a choice of the choose-goods screen.

#include "catalogue/requests/NetBizcategoryCateModel.h"
#include "catalogue/records/DataCategoryCateModel.h"
#include "catalogue/records/DataGameListModel.h"
#include "net/ScreenRequests.h"
#include "search/filters/SearchOrderDetail1View.h"
#include "search/filters/SearchOrderDetail2ViewParts.h"
#include "search/filters/SearchOrderView.h"
#include "search/records/SearchDataModel.h"
#include "search/records/SearchResultTermModel.h"

namespace vorn {

namespace {

using platform::Value;

bool isChoiceSet(const Value& value) { return SearchDataModel::isChosen(value); }

}  // namespace

// ---- the choice

void SearchOrderDetail2View::clearChooseInfoWithGame() {
  gameModel.reset();
  areaModel.reset();
  serverModel.reset();
  campModel.reset();
  if (categoryModel) return;
  auto owner = panel();
  if (!owner || !owner->searchModel) return;
  auto& criteria = *owner->searchModel;
  for (Value* field : {&criteria.GameId, &criteria.GameName, &criteria.GameAreaId, &criteria.GameAreaName,
                       &criteria.GameServerId, &criteria.GameServerName, &criteria.GameCampId, &criteria.GameCampName}) {
    *field = Value();
  }
}

// With a categoryModel, a call with isClose false does nothing: the choice is not complete yet.
void SearchOrderDetail2View::refreshTableDataSourceisCloseCurrentSearchView(bool isClose) {
  if (categoryModel) {
    if (isClose) downloadBizCategoryCate();
    return;
  }
  auto owner = panel();
  if (!owner || !owner->searchModel) return;
  auto keep = owner;  // the panel's calls may release the page's owner
  auto& criteria = *owner->searchModel;
  criteria.GameId = gameModel ? gameModel->Id : Value();
  criteria.GameName = gameModel ? gameModel->Name : Value();
  criteria.GameAreaId = areaModel ? areaModel->Id : Value();
  criteria.GameAreaName = areaModel ? areaModel->Name : Value();
  criteria.GameServerId = serverModel ? serverModel->Id : Value();
  criteria.GameServerName = serverModel ? serverModel->Name : Value();
  criteria.GameCampId = campModel ? campModel->Id : Value();
  criteria.GameCampName = campModel ? campModel->Name : Value();
  // The panel is called only after all eight fields are written, so the reload works from the
  // whole choice and never from a mix of two. Closing comes last.
  if (owner->view1) owner->view1->setGoodType(criteria.BasicType.intValue());
  owner->removeView3SiftDataArr();
  owner->reloadTableView();
  if (isClose) owner->closeCurrentSearchView();
}

void SearchOrderDetail2View::downloadBizCategoryCate() {
  if (!gameModel) return;
  auto request = NetRestDoBaseModel::create<NetBizcategoryCateModel>();
  request->view = shared_from_this();
  // Copied, so the reply can be compared with the game picked at that time even after gameModel
  // has changed.
  const Value gameId = gameModel->Id;
  startGuardedRequest(requests_, *this, request, request->getParaInfoWithGameID(gameId),
                      [gameId](SearchOrderDetail2View& page, const auto& request) {
                        // Categories of a game the user has since left complete no choice.
                        if (!request->cateArr || !chooser_page::stillChosen(page.gameModel, gameId)) return;
                        // This order matters: the first call clears and sets `cate`, the second
                        // reads it.
                        page.codeBizCateDataWithCateArr(*request->cateArr);
                        page.configCategoryModel();
                      });
}

// Kinds 0 and 1 take the category with the preferred name, or else the last one of that kind. For
// kind 1 with ids 7, 9 and 12, where 9 is named "游戏币", the result is "9"; without that name it is
// "12". Kind 2 takes the first match, and other kinds give an empty Value.
Value SearchOrderDetail2View::returnCateIdWithBasicType(
    long long kind, const std::vector<std::shared_ptr<DataCategoryCateModel>>& cateArr) const {
  auto idText = [](const DataCategoryCateModel& category) { return Value(category.Id.stringValue()); };
  if (kind == 0 || kind == 1) {
    const std::string preferred = kind == 0 ? "装备" : "游戏币";
    Value last;
    for (const auto& category : cateArr) {
      // The null test comes first, so a category without a kind is never compared as a number.
      if (!category || category->BasicType.isNilOrNull() || category->BasicType.intValue() != kind) continue;
      if (category->Name.stringValue() == preferred) return idText(*category);
      last = idText(*category);
    }
    return last;
  }
  if (kind == 2) {
    for (const auto& category : cateArr) {
      if (category && !category->BasicType.isNilOrNull() && category->BasicType.intValue() == kind)
        return idText(*category);
    }
  }
  return Value();
}

void SearchOrderDetail2View::codeBizCateDataWithCateArr(const std::vector<std::shared_ptr<DataCategoryCateModel>>& cateArr) {
  if (!categoryModel) return;
  // Cleared first, so the category of an earlier choice cannot pass for this one's when nothing
  // matches.
  categoryModel->cate = Value();
  if (!isChoiceSet(categoryModel->BasicTypeSum)) {
    categoryModel->cate = returnCateIdWithBasicType(categoryModel->basictype.intValue(), cateArr);
    return;
  }
  std::string joined;
  for (const auto& part : platform::text::components(categoryModel->BasicTypeSum.stringValue(), ",")) {
    const std::string trimmed = platform::text::trimWhitespace(part);
    // Parts that are not all digits are dropped before std::stoll, which throws on text such as
    // "x". "0, 1,x" asks for kinds 0 and 1; if these give ids 5 and 9, `cate` becomes "5|9".
    if (trimmed.empty() || trimmed.find_first_not_of("0123456789") != std::string::npos) continue;
    const Value id = returnCateIdWithBasicType(std::stoll(trimmed), cateArr);
    if (!isChoiceSet(id)) continue;
    joined += joined.empty() ? id.stringValue() : "|" + id.stringValue();
  }
  if (!joined.empty()) categoryModel->cate = joined;
}

void SearchOrderDetail2View::configCategoryModel() {
  if (!categoryModel) return;
  // Refusing before the first assignment leaves the earlier game, area, server and camp in the
  // model, and configModel is not called.
  if (!isChoiceSet(categoryModel->cate)) {
    warn("暂不支持该类型交易");
    return;
  }
  auto& model = *categoryModel;
  model.gm = gameModel ? gameModel->Id : Value();
  model.gameName = gameModel ? gameModel->Name : Value();
  model.ga = areaModel ? areaModel->Id : Value();
  model.areaName = areaModel ? areaModel->Name : Value();
  model.gs = serverModel ? serverModel->Id : Value();
  model.serverName = serverModel ? serverModel->Name : Value();
  model.raceid = campModel ? campModel->Id : Value();
  model.campName = campModel ? campModel->Name : Value();
  model.areaArray = areaArr;
  model.serverArray = serverArr;
  model.campArray = campArr;
  // Called last, when the owner can read the complete model.
  if (configModel) {
    auto block = configModel;  // the block may replace itself
    block();
  }
}

}  // namespace vorn

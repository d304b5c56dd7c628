#include "order/place/records/OrderFillCoordinate.h"

#include <nlohmann/json.hpp>

namespace vorn {

namespace {

constexpr double kPlainRowHeight = 48;
constexpr double kLineHeight = 25;
constexpr double kAddressSectionHeight = 32;

}  // namespace

platform::Value OrderFillCoordinate::returnDictWithConfigModel(const std::shared_ptr<OrderConfigModel>& model) {
  nlohmann::json dict = nlohmann::json::object();
  if (!model) return platform::Value(std::move(dict));
  const std::pair<const char*, const platform::Value*> fields[] = {{"ReceivingRole", &model->ReceivingRole},
                                                                   {"RoleGrade", &model->RoleGrade},
                                                                   {"BuyerTel", &model->BuyerTel},
                                                                   {"BuyerQQ", &model->BuyerQQ},
                                                                   {"GameAccount", &model->GameAccount},
                                                                   {"BattleNetId", &model->BattleNetId},
                                                                   {"RoleId", &model->RoleId},
                                                                   {"RoleReputation", &model->RoleReputation},
                                                                   {"BattleNickName", &model->BattleNickName}};
  for (const auto& [name, value] : fields) {
    auto text = value->string();
    if (text && !text->empty()) dict[name] = *text;
  }
  return platform::Value(std::move(dict));
}

std::vector<std::shared_ptr<OrderFillCellConfig>> OrderFillCoordinate::addressCellConfigWithModel(
    const std::shared_ptr<OrderConfigModel>& model) {
  double height = kPlainRowHeight;
  if (model && !model->BuyerTel.isNilOrNull()) {
    const std::size_t entries = model->inputDict.isObject() ? model->inputDict.count() : 0;
    // No entries would give a negative height: such a row keeps the plain height.
    if (entries != 2 && entries > 0) height = kLineHeight * static_cast<double>(entries) - 7;
  }
  auto row = OrderFillCellConfig::cellConfigWithClassName("OrderFillCustomCell", model, height);
  row->sectionHeight = kAddressSectionHeight;
  return {row};
}

}  // namespace vorn

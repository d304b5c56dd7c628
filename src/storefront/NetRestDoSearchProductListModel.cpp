#include "storefront/NetRestDoSearchProductListModel.h"

#include <utility>

#include "platform/core/Json.h"

namespace vorn {

namespace {

// An empty text would ask for offers whose field is empty, that is for none.
bool hasValue(const platform::Value& value) {
  if (value.isNilOrNull()) return false;
  return !value.isString() || !value.stringValue().empty();
}

}  // namespace

platform::Value NetRestDoSearchProductListModel::getParaInfoWithListModel(
    const std::shared_ptr<DataGameListModel>& model) const {
  platform::Json params = platform::Json::object();
  if (model) {
    const std::pair<const char*, const platform::Value*> fields[] = {
        {"gm", &model->gm},           {"ga", &model->ga},           {"gs", &model->gs},
        {"raceid", &model->raceid},   {"cate", &model->cate},       {"p", &model->page},
        {"ps", &model->ps},           {"lp", &model->lp},           {"hp", &model->hp},
        {"sort", &model->sort},       {"Nakedico", &model->Nakedico}, {"Retrieveico", &model->Retrieveico},
        {"Flag", &model->Flag},       {"subcate", &model->subcate}, {"keyword", &model->keyword},
    };
    for (const auto& [key, value] : fields)
      if (hasValue(*value)) params[key] = value->json();
  }
  params["ts"] = "2,1,5";
  return params;
}

}  // namespace vorn

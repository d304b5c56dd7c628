#include "order/place/records/OrderFillCellConfig.h"

namespace vorn {

std::shared_ptr<OrderFillCellConfig> OrderFillCellConfig::cellConfigWithClassName(
    const std::string& className, std::shared_ptr<OrderConfigModel> model, double heightOfCell) {
  auto config = std::make_shared<OrderFillCellConfig>();
  config->classNameOfCell = className;
  config->model = std::move(model);
  config->heightOfCell = heightOfCell;
  return config;
}

std::shared_ptr<OrderFillCellConfig> OrderFillCellConfig::cellConfigWithClassName(const std::string& className,
                                                                                  const std::string& title,
                                                                                  const std::string& titleDescription,
                                                                                  double heightOrCell) {
  auto config = std::make_shared<OrderFillCellConfig>();
  config->classNameOfCell = className;
  config->title = title;
  config->titleDescription = titleDescription;
  config->heightOfCell = heightOrCell;
  return config;
}

}  // namespace vorn

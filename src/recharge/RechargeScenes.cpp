#include "recharge/RechargeScenes.h"

#include "platform/ui/Storyboard.h"
#include "recharge/pickers/CategoryChooseController.h"
#include "recharge/pickers/PointFilterGameInfoController.h"
#include "recharge/point/PointOrderFillController.h"
#include "recharge/point/PointRechageController.h"
#include "recharge/point/PointSecretController.h"

namespace vorn {

void registerRechargeScenes() {
  ui::Storyboard::registerScene<PointRechageController>("Main", "PointRechageController");
  ui::Storyboard::registerScene<PointOrderFillController>("Main", "PointOrderFillController");
  ui::Storyboard::registerScene<PointSecretController>("Main", "PointSecretController");
  ui::Storyboard::registerScene<PointFilterGameInfoController>("Main", "PointFilterGameInfoController");
  ui::Storyboard::registerScene<CategoryChooseController>("Main", "CategoryChooseController");
}

}  // namespace vorn

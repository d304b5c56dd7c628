/*
 * Binds the class of each recharge page to its scene name in the "Main" storyboard, so that the
 * storyboard can build the page from the name alone. The call must therefore come before the first
 * of these pages is asked for by name. The order of the registrations does not matter, as none
 * uses another.
 */
#include "recharge/RechargeScenes.h"

#include "platform/ui/Storyboard.h"
#include "recharge/mobile/FlowRechargeController.h"
#include "recharge/mobile/MobileRechargeController.h"
#include "recharge/mobile/PhoneRechargeController.h"
#include "recharge/mobile/RechargePickerView.h"
#include "recharge/pickers/CategoryChooseController.h"
#include "recharge/pickers/PointFilterGameInfoController.h"
#include "recharge/point/PointOrderFillController.h"
#include "recharge/point/PointRechageController.h"
#include "recharge/point/PointSecretController.h"
#include "recharge/qq/QQRechargeController.h"

namespace vorn {

void registerRechargeScenes() {
  ui::Storyboard::registerScene<PointRechageController>("Main", "PointRechageController");
  ui::Storyboard::registerScene<PointOrderFillController>("Main", "PointOrderFillController");
  ui::Storyboard::registerScene<PointSecretController>("Main", "PointSecretController");
  ui::Storyboard::registerScene<PointFilterGameInfoController>("Main", "PointFilterGameInfoController");
  ui::Storyboard::registerScene<CategoryChooseController>("Main", "CategoryChooseController");
  ui::Storyboard::registerScene<MobileRechargeController>("Main", "MobileRechargeController");
  ui::Storyboard::registerScene<PhoneRechargeController>("Main", "PhoneRechargeController");
  ui::Storyboard::registerScene<FlowRechargeController>("Main", "FlowRechargeController");
  ui::Storyboard::registerScene<QQRechargeController>("Main", "QQRechargeController");
  // FlowRechargeController::UIConfig registers this nib itself when it finds it missing, so its
  // panels do not depend on this call.
  RechargePickerView::registerNib();
}

}  // namespace vorn

/*
 * Shows a two-row menu and pushes the screen that belongs to the chosen row. The first row opens
 * the entry screen in change mode, the second opens the phone check, which leads on to the entry
 * screen in its other mode.
 */
#include "account/tradepassword/TradePassWordManagerController.h"

#include "account/tradepassword/SetTradePassWordControllerViewController.h"
#include "account/tradepassword/TradePassWordFlow.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

namespace {

std::shared_ptr<ui::TableViewCell> menuRow(const std::string& title, double width) {
  auto cell = std::make_shared<ui::TableViewCell>(ui::Rect(0, 0, width, 50));
  cell->textLabel()->setText(title);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  return cell;
}

}  // namespace

void TradePassWordManagerController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  navigationItem()->setTitle("支付密码");
  const double width = view()->bounds().size.width;
  // Each row has a section of its own, and didSelectRowAtIndexPath tells them apart by section
  // number alone, so the order here must match its branches.
  setStaticSections({{{}, {}, 12, ui::kTableViewAutomaticDimension, {menuRow("修改支付密码", width)}},
                     {{}, {}, 12, ui::kTableViewAutomaticDimension, {menuRow("忘记支付密码", width)}}});
}

void TradePassWordManagerController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Done before the early return, so the row loses its highlight even when there is no navigation
  // controller.
  tableView.deselectRowAtIndexPath(indexPath, true);
  auto nav = navigationController();
  if (!nav) return;
  if (indexPath.section == 0) {
    // Type 0 starts with the old password, which this path needs as proof. A null screen is
    // skipped, but the event is still counted.
    if (auto entry = tradeflow::makeEntryScreen(0)) nav->pushViewController(entry, true);
    platform::outside::Analytics::shared()->event("TradePassWordReset");
  } else if (indexPath.section == 1) {
    platform::outside::Analytics::shared()->event("TradePassWordForgetSet");
    if (auto check = UIKitHelper::getMyVornStoryBoard()->instantiateViewControllerWithIdentifier(
            "TradePassWordValPhoneNumController"))
      nav->pushViewController(check, true);
  }
}

}  // namespace vorn

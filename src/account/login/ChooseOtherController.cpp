/*
 * Shows the opener's entries as a one-section list and reports the tapped one. The opener fills
 * dataArr, titles and cagetory before pushing the screen; the table then reads dataArr by row, and
 * a tap calls cagetory before popping the screen.
 */
#include "account/login/ChooseOtherController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

void ChooseOtherController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::rgb255(242, 245, 242));
  // No separators below the last row.
  tableView()->setTableFooterView(
      std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
}

// The title is applied here and not on loading, so text set after the view has loaded still shows
// at the next appearance.
void ChooseOtherController::viewWillAppear(bool animated) {
  BaseTableViewController::viewWillAppear(animated);
  setTitle(titles);
}

long ChooseOtherController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArr.size()); }

std::shared_ptr<ui::TableViewCell> ChooseOtherController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, kCellIdentifier);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // A row past the end gives a null entry, and a null entry gives a blank row.
  const Entry& entry = row < dataArr.size() ? dataArr[row] : nullptr;
  cell->textLabel()->setText(entry ? entry->valueForKey("Name").stringValue() : "");
  return cell;
}

void ChooseOtherController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  // Without a callback or a valid entry nothing is reported, yet the screen still goes back.
  if (cagetory && row < dataArr.size() && dataArr[row])
    cagetory(dataArr[row]->valueForKey("Name").stringValue(), dataArr[row]->valueForKey("Id").stringValue());
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace vorn

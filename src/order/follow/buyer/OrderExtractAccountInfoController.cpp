/*
 * Fetches the rows of a bought account for one order, lists them in a grouped table and exports
 * them as a single picture. loadView builds the views; viewDidLoad then connects the table and
 * sends the request, so orderId has to be set before the view loads. The reply fills dataSource,
 * which the table callbacks, the height sums and the export all read. The export draws the cells
 * of the live table one after another and hands the picture to a share sheet.
 */
#include "order/follow/buyer/OrderExtractAccountInfoController.h"

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/requests/OrderSession.h"
#include "order/follow/buyer/NetIDBuyerReginfoModel.h"
#include "order/follow/buyer/OrderExtractIDInfoCell.h"
#include "order/follow/detail/OrderPictureBrowser.h"
#include "platform/outside/Analytics.h"
#include "platform/render/ImageContext.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

constexpr double kSaveHeight = 44;

}  // namespace

// The table may outlive this screen if something else still holds it, so its links back here are
// cut first.
OrderExtractAccountInfoController::~OrderExtractAccountInfoController() {
  if (auto table = tableView.lock()) {
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
  }
}

void OrderExtractAccountInfoController::loadView() {
  BaseViewController::loadView();
  const ui::Rect bounds = view()->bounds();
  // The table stops 44 points above the bottom to leave room for the save button: in a view 600
  // tall it covers 0 to 556 and the button 556 to 600.
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, bounds.width(), bounds.height() - kSaveHeight},
                                               ui::TableViewStyle::Grouped);
  table->setName("tableView");
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  // The cell is built in code, so awakeFromNib is called by hand; without it a tap on the picture
  // would not be connected.
  table->registerCellFactory(OrderExtractIDInfoCell::kIdentifier, [](const std::string&) -> std::shared_ptr<ui::TableViewCell> {
    auto cell = std::make_shared<OrderExtractIDInfoCell>();
    cell->awakeFromNib();
    return cell;
  });
  view()->addSubview(table);
  // The view hierarchy owns the table and the button. The members are weak, which is why every use
  // locks and checks them first.
  tableView = table;
  auto save = std::make_shared<ui::Button>(ui::Rect{0, bounds.height() - kSaveHeight, bounds.width(), kSaveHeight});
  save->setName("saveNativeButton");
  save->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  save->setTitle("保存到相册");
  save->setBackgroundColor(ui::Color::rgb255(255, 102, 0));
  view()->addSubview(save);
  saveNativeButton = save;
}

void OrderExtractAccountInfoController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = shared(this);
  if (auto table = tableView.lock()) {
    table->setDataSource(self);
    table->setDelegate(self);
  }
  if (auto save = saveNativeButton.lock())
    save->addTarget(this, &OrderExtractAccountInfoController::saveNativeClick, ui::ControlEvent::TouchUpInside);
  setTitle("帐号资料");
  extractAccountReginInfo();
}

// Reply rows are appended to dataSource, not swapped in, so calling this again adds to the rows
// already listed. A failed request shows the server's message and leaves the table as it is.
void OrderExtractAccountInfoController::extractAccountReginInfo() {
  auto request = NetRestDoBaseModel::create<NetIDBuyerReginfoModel>();
  request->pamaToken = OrderSession::token();
  request->view = view();
  startScreenRequest(
      *this, request, NetIDBuyerReginfoModel::getIDReginfoParaInfoWithOrderId(orderId),
      [](OrderExtractAccountInfoController& screen, const auto& request) {
        if (!request->succeeded()) {
          UIKitHelper::showWarningTopAlertNavViewOfMessage(request->ErrorMessage.stringValue(), 2.0);
          return;
        }
        screen.dataSource.insert(screen.dataSource.end(), request->EncRegInfoArray.begin(),
                                  request->EncRegInfoArray.end());
        if (auto table = screen.tableView.lock()) table->reloadData();
      });
}

void OrderExtractAccountInfoController::saveNativeClick(ui::Button&) { screenShotClick(); }

// Renders every row into one picture and presents the share sheet. Without rows or a table it
// returns before the overlay appears, so nothing is left to hide.
void OrderExtractAccountInfoController::screenShotClick() {
  auto table = tableView.lock();
  if (dataSource.empty() || !table) return;
  auto overlay = ui::ProgressOverlay::showOnView(view(), true);
  std::vector<ui::IndexPath> rows;
  for (long row = 0; row < table->numberOfRowsInSection(0); ++row) rows.push_back(ui::IndexPath::indexPathForRow(row, 0));
  auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<std::shared_ptr<ui::Image>>{screenShotForIndexPaths(rows)},
                                                            std::vector<std::shared_ptr<ui::Activity>>{});
  sheet->popoverSourceView = view();
  // The sheet leaves this screen beneath it, which does not appear again when it closes: it
  // becomes the current screen again here.
  std::weak_ptr<OrderExtractAccountInfoController> weakSelf = shared(this);
  // The handler is stored in the sheet, so it holds the screen weakly and does nothing if the
  // screen is gone by the time the sheet closes.
  sheet->completionWithItemsHandler = [weakSelf](const std::optional<ui::ActivityType>&, bool,
                                                 const std::optional<std::string>&) {
    if (auto screen = weakSelf.lock()) GlobalCoordinator::sharedInstance()->setCurrentController(screen);
  };
  // The navigation controller presents when there is one; otherwise this screen presents the sheet
  // itself.
  auto presenter = navigationController() ? std::static_pointer_cast<ui::ViewController>(navigationController())
                                          : shared(this);
  std::weak_ptr<ui::ProgressOverlay> weakOverlay = overlay;
  std::weak_ptr<ui::ActivityViewController> weakSheet = sheet;
  // On success the overlay goes away once the sheet is up, and the sheet becomes the current
  // controller until its own handler gives that role back to this screen.
  const bool shown = presenter->presentViewController(sheet, true, [weakOverlay, weakSheet] {
    if (auto shown = weakOverlay.lock()) shown->hide(true);
    if (auto shown = weakSheet.lock()) GlobalCoordinator::sharedInstance()->setCurrentController(shown);
  });
  // A refused presentation is handled here, so that the overlay does not stay over the screen.
  if (!shown && overlay) overlay->hide(true);
  // The event is sent for each export attempt that had rows, whether or not the sheet was shown or
  // the picture saved.
  platform::outside::Analytics::shared()->event("kUMUserAccountInfoSavePhotoAlbum");
}

// Draws the given rows below each other, in the order of indexPaths. Rows of 44, 100 and 75 points
// start at 0, 44 and 144 in a picture 219 points tall.
std::shared_ptr<ui::Image> OrderExtractAccountInfoController::screenShotForIndexPaths(
    const std::vector<ui::IndexPath>& indexPaths) {
  auto table = tableView.lock();
  if (!table) return nullptr;
  // The loop below scrolls the table, so the user's position is kept here and put back once the
  // picture is made.
  const ui::Point offset = table->contentOffset();
  // Clear where no cell draws, as wide as the table and as tall as the rows.
  ui::ImageContext context({table->bounds().width(), tableViewAllHeightForCellIndexPaths(indexPaths)},
                           ui::Screen::mainScreen().scale());
  double top = 0;
  for (const auto& path : indexPaths) {
    // Scrolled into view, the row has its cell.
    table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
    if (auto cell = table->cellForRowAtIndexPath(path)) context.renderView(*cell, {0, top});
    // The position advances even when a row gave no cell, which leaves a clear gap. It uses the
    // same height function as the picture's total height; if the two differed, the last rows would
    // be cut off or followed by empty space.
    top += heightForRowAtIndexPath(*table, path);
  }
  auto picture = context.image();
  table->setContentOffset(offset);
  return picture;
}

double OrderExtractAccountInfoController::tableViewAllHeightForCellIndexPaths(const std::vector<ui::IndexPath>& indexPaths) {
  auto table = tableView.lock();
  double total = 0;
  if (table)
    for (const auto& path : indexPaths) total += heightForRowAtIndexPath(*table, path);
  return total;
}

// An index outside dataSource leaves the cell as it is. Both the displayed cell and the one used
// for measuring are filled here, so their content cannot drift apart.
void OrderExtractAccountInfoController::configCell(OrderExtractIDInfoCell& cell, ui::IndexPath indexPath) {
  if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < dataSource.size())
    cell.setModel(dataSource[static_cast<std::size_t>(indexPath.row)]);
}

void OrderExtractAccountInfoController::showEquipmentViewWithIndex(
    long long page, const std::vector<std::shared_ptr<DataTCImagePathModel>>& pictures) {
  OrderPictureBrowser::show(pictures, page, nullptr);
}

long OrderExtractAccountInfoController::numberOfRowsInSection(ui::TableView&, long) {
  return static_cast<long>(dataSource.size());
}

std::optional<std::string> OrderExtractAccountInfoController::titleForHeaderInSection(ui::TableView&, long) {
  return std::string("帐号信息");
}

std::shared_ptr<ui::TableViewCell> OrderExtractAccountInfoController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<OrderExtractIDInfoCell>(
      table.dequeueReusableCellWithIdentifier(OrderExtractIDInfoCell::kIdentifier));
  // The table needs a cell in any case, so a plain one stands in when the dequeued cell is missing
  // or of another type.
  if (!cell) return std::make_shared<ui::TableViewCell>();
  std::weak_ptr<OrderExtractAccountInfoController> weak = shared(this);
  // The cell keeps this callback and the screen's table keeps the cell; a strong capture would let
  // the screen keep itself alive. It is set on every dequeue because cells are reused.
  cell->showTapImage = [weak](long long page, const std::vector<std::shared_ptr<DataTCImagePathModel>>& pictures) {
    if (auto screen = weak.lock()) screen->showEquipmentViewWithIndex(page, pictures);
  };
  configCell(*cell, indexPath);
  return cell;
}

// Measures by filling a cell with the row's data, so a height follows from the text and picture of
// that row. The export relies on it too.
double OrderExtractAccountInfoController::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  return table.heightForCellWithIdentifier(OrderExtractIDInfoCell::kIdentifier, [this, indexPath](ui::TableViewCell& cell) {
    if (auto row = dynamic_cast<OrderExtractIDInfoCell*>(&cell)) configCell(*row, indexPath);
  });
}

void OrderExtractAccountInfoController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace vorn

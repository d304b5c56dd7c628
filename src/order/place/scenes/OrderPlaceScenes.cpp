/*
 * Binds string names to C++ classes, so that form rows and storyboard scenes can be made from a
 * name. Cell classes go to OrderFillCellConfig as factories, and view controllers go to
 * ui::Storyboard under "Main". The registration has to run before the first lookup of one of these
 * names.
 */
#include "order/place/scenes/OrderPlaceScenes.h"

#include <memory>
#include <string>

#include "order/place/cells/OrderFIllLableTextCell.h"
#include "order/place/cells/OrderFillCustomCell.h"
#include "order/place/cells/OrderFillGoodsInfoCell.h"
#include "order/place/cells/OrderFillIndemnityCell.h"
#include "order/place/cells/OrderFillLoginCells.h"
#include "order/place/cells/OrderFillQtyCell.h"
#include "order/place/form/OrderFillViewController.h"
#include "order/place/increment/OrderFillIncrementViewController.h"
#include "order/place/qr/QRViewController.h"
#include "order/place/records/OrderFillCellConfig.h"
#include "order/place/roles/OrderFillReceiveInfoController.h"
#include "order/place/roles/WriteInfoController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

namespace {

// The captureless lambda makes a new Cell from the identifier it is given, so Cell needs a
// constructor that accepts a string.
template <class Cell>
void registerCell(const char* className) {
  OrderFillCellConfig::registerCellClass(className, [](const std::string& id) { return std::make_shared<Cell>(id); });
}

}  // namespace

void registerOrderPlaceScenes() {
  registerCell<OrderFillGoodsInfoCell>("OrderFillGoodsInfoCell");
  registerCell<OrderFillQtyCell>("OrderFillQtyCell");
  registerCell<OrderFillIndemnityCell>("OrderFillIndemnityCell");
  registerCell<OrderFillCustomCell>("OrderFillCustomCell");
  registerCell<OrderFIllLableTextCell>("OrderFIllLableTextCell");
  registerCell<OrderFillLoginMobileCell>("OrderFillLoginMobileCell");
  registerCell<OrderFillLoginCodeCell>("OrderFillLoginCodeCell");
  ui::Storyboard::registerScene<OrderFillViewController>("Main", "OrderFillViewController");
  ui::Storyboard::registerScene<OrderFillIncrementViewController>("Main", "OrderFillIncrementViewController");
  ui::Storyboard::registerScene<OrderFillReceiveInfoController>("Main", "OrderFillReceiveInfoController");
  ui::Storyboard::registerScene<WriteInfoController>("Main", "WriteInfoController");
  ui::Storyboard::registerScene<QRViewController>("Main", "QRViewController");
}

}  // namespace vorn

/*
 * Fetches an order's delivered cards and shows each as a table section of three rows: number,
 * password and expiry. downloadOrderInfo is the centre: viewDidLoad, the retry view and a
 * confirmed receipt all call it, and its reply either fills cardArr and reveals the list or shows
 * loadFailView. The cells share cardArr and keep fetched passwords in its records, so heights and
 * later showings read the same data. When a late password needs more room or another row, the cell
 * asks for a reload through its block.
 */
#include "payment/cardsecret/PointSecretReceController.h"

#include "foundation/HandleHelp.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/records/RecordLists.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "order/follow/requests/NetOrderDetailModel.h"
#include "order/follow/records/OrderDetailModel.h"
#include "payment/cardsecret/CardSecretCell.h"
#include "payment/records/CardSecretModel.h"
#include "payment/requests/NetReceiveConfirmModel.h"
#include "session/LoginToken.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"

namespace vorn {

namespace {

// Sent with the order id when the order is requested, so the request is for the card service type.
constexpr long kServiceTypeOfCards = 4;

void event(const char* id) { platform::outside::Analytics::shared()->event(id); }

// The title of a card's row: its number, its password, its expiry.
const char* rowTitle(long row) {
  switch (row) {
    case 0: return CardSecretCell::kNumberTitle;
    case 1: return CardSecretCell::kPasswordTitle;
    // Row 2 lands here, as numberOfRowsInSection allows only rows 0 to 2.
    default: return CardSecretCell::kExpiryTitle;
  }
}

std::shared_ptr<ui::TableViewCell> makeCell(const std::string& identifier) {
  auto cell = std::make_shared<CardSecretCell>(ui::TableViewCellStyle::Default, identifier);
  auto content = cell->contentView();
  // The columns sit side by side: title from 15 to 85, text from 85 to 240, button from 245 to
  // 305.
  auto title = std::make_shared<ui::Label>(ui::Rect{15, 0, 70, 44});
  title->setName("titleLabel");
  content->addSubview(title);
  cell->titleLabel = title;
  auto info = std::make_shared<ui::Label>(
      ui::Rect{CardSecretCell::kInfoX, 0, CardSecretCell::kInfoWidth, CardSecretCell::kRowHeight});
  info->setName("cardSecretInfo");
  info->setFont(ui::Font::systemFontOfSize(CardSecretCell::kInfoFontSize));
  // Zero lifts the line limit, so a long password wraps as rowHeightFor measures it. Font, width
  // and wrapping have to match that measurement, or the row height will not fit the text.
  info->setNumberOfLines(0);
  info->setLineBreakMode(ui::LineBreakMode::WordWrapping);
  content->addSubview(info);
  cell->cardSecretInfo = info;
  auto button = ui::Button::outlet(ui::Rect{245, 8, 60, 28});
  button->setName("button");
  content->addSubview(button);
  cell->button = button;
  // Called by hand because the cell is built in code. It must follow the button's assignment,
  // since it styles the button through that weak pointer and would find nothing earlier.
  cell->awakeFromNib();
  return cell;
}

}  // namespace

void PointSecretReceController::loadView() {
  BaseTableViewController::loadView();
  auto table = tableView();
  const double width = table->bounds().width();
  auto head = std::make_shared<ui::View>(ui::Rect{0, 0, width, 40});
  head->setName("headView");
  auto headTitle = std::make_shared<ui::Label>(ui::Rect{15, 0, width - 30, 40});
  headTitle->setText("卡密信息");
  head->addSubview(headTitle);
  table->setTableHeaderView(head);
  // A weak pointer is enough here, as the table holds its header view; the footer below works the
  // same way.
  headView = head;

  auto foot = std::make_shared<ui::View>(ui::Rect{0, 0, width, 110});
  foot->setName("footView");
  auto receive = std::make_shared<BaseButton>(ui::Rect{15, 15, width - 30, 40});
  receive->setName("consigneeButton");
  receive->setTitle("确认收货");
  foot->addSubview(receive);
  receive->awakeFromNib();
  consigneeButton = receive;
  auto question = ui::Button::outlet(ui::Rect{15, 65, width - 30, 30});
  question->setName("questionButton");
  question->setTitle("对订单有疑问？联系客服");
  foot->addSubview(question);
  table->setTableFooterView(foot);
  footView = foot;

  // The button handlers hold the controller weakly, so the buttons do not keep the screen that
  // owns them alive.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  receive->addTarget(
      [weak](ui::Control& sender) {
        auto self = std::static_pointer_cast<PointSecretReceController>(weak.lock());
        if (self) self->receiveButtonClick(static_cast<ui::Button&>(sender));
      },
      ui::ControlEvent::TouchUpInside, this);
  question->addTarget(
      [weak](ui::Control&) {
        if (auto self = std::static_pointer_cast<PointSecretReceController>(weak.lock())) self->questionClick();
      },
      ui::ControlEvent::TouchUpInside, this);
  table->registerCellFactory(CardSecretCell::kIdentifier, makeCell);
}

void PointSecretReceController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  navigationItem()->setTitle("卡密");
  event("lookSecretInfoClick");
  // Created once and refilled in place later, so cells that hold this pointer as modelArr see the
  // new cards as well.
  cardArr = std::make_shared<CardList>();
  netOrder = NetRestDoBaseModel::create<NetOrderDetailModel>();
  loadFailView = ui::Nib::loadFirst<LoadFailedView>("LoadFailedView");
  if (loadFailView) {
    // Shares ownership with the controller but points at its LoadFailedViewDelegate part, the
    // interface through which a retry arrives.
    loadFailView->delegate = std::shared_ptr<LoadFailedViewDelegate>(shared_from_this(), this);
    loadFailView->setHidden(true);
    loadFailView->setFrame({0, 0, view()->bounds().width(), view()->bounds().height()});
    loadFailView->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
    view()->addSubview(loadFailView);
  }
  // Title and confirm button stay out of sight until a reply has brought cards.
  if (auto head = headView.lock()) head->setHidden(true);
  if (auto foot = footView.lock()) foot->setHidden(true);
  downloadOrderInfo();
}

// Lays the failure view, sized to the whole view, over the list with the given text. A later
// successful load hides it again.
void PointSecretReceController::showFailure(const std::string& text) {
  if (!loadFailView) return;
  if (auto title = loadFailView->statusTitle.lock()) title->setText(text);
  loadFailView->setHidden(false);
}

void PointSecretReceController::downloadOrderInfo() {
  if (!netOrder) return;
  netOrder->view = view();
  netOrder->pamaToken = loginToken();
  startScreenRequest(
      *this, netOrder, NetOrderDetailModel::getPamaInfoWithOrderId(orderId, kServiceTypeOfCards),
      [](PointSecretReceController& self, const auto& request) {
        const auto& order = *request;
        // Two different failures: a status other than 0 means the request itself was not granted,
        // while a missing or empty card list means there is nothing to show yet. Both leave
        // cardArr as it was.
        if (order.Status.intValue() != 0) {
          self.showFailure("卡密信息获取失败");
          return;
        }
        if (!order.CardMemberList.isArray() || order.CardMemberList.count() == 0) {
          self.showFailure("卡密未获取到");
          return;
        }
        *self.cardArr = recordsFromArray<CardSecretModel>(order.CardMemberList);
        // With status 2 the confirm button is switched off; any other status asks the buyer to
        // copy the cards and then confirm.
        if (order.CardStatus.intValue() == 2) {
          if (auto button = self.consigneeButton.lock()) button->setButtonEnable(false);
        } else {
          UIKitHelper::showWarningTopAlertNavViewOfMessage("请复制卡密信息后确认收货", 2.0);
        }
        if (self.loadFailView) self.loadFailView->setHidden(true);
        self.tableView()->reloadData();
        if (auto head = self.headView.lock()) head->setHidden(false);
        if (auto foot = self.footView.lock()) foot->setHidden(false);
      },
      [](PointSecretReceController& self) { self.showFailure("网络超时!"); });
}

void PointSecretReceController::touchViewLoadDataAgain() { downloadOrderInfo(); }

void PointSecretReceController::receiveButtonClick(ui::Button&) {
  auto request = NetRestDoBaseModel::create<NetReceiveConfirmModel>();
  request->view = view();
  request->pamaToken = loginToken();
  // On status 0 the buyer sees the server's text, or "收货成功" if that is absent or empty. The order
  // is then loaded again, so the confirm button follows the new CardStatus instead of being
  // changed here.
  startGuardedRequest(*this, request, NetReceiveConfirmModel::getReceiveParaInfo(orderId),
                      [](PointSecretReceController& self, const auto& request) {
                        if (request->Status.intValue() != 0) return;
                        const auto text = request->FeedBackResult.string();
                        UIKitHelper::showWarningTopAlertNavViewOfMessage(text && !text->empty() ? *text : "收货成功", 2.0);
                        event("getSecretInfoSuccessClick");
                        self.downloadOrderInfo();
                      });
}

void PointSecretReceController::questionClick() {
  if (!HandleHelp::connectedToNetwork()) {
    UIKitHelper::showWarningTopAlertNavViewOfMessage("网络无连接!", 2.0);
    return;
  }
  auto navigation = navigationController();
  if (!navigation) return;
  // If a chat is already on the navigation stack, the screen goes back to it instead of opening a
  // second one.
  for (const auto& screen : navigation->viewControllers()) {
    if (std::dynamic_pointer_cast<ChatDetailScreen>(screen)) {
      navigation->popToViewController(screen, true);
      return;
    }
  }
  // The chat gets a copy of the order, seen as paid.
  std::shared_ptr<OrderDetailModel> copy;
  if (netOrder && netOrder->orderDetailModel)
    copy = JsonRecord::modelWithDictionary<OrderDetailModel>(netOrder->orderDetailModel->exportDictionary());
  // Without a loaded order the chat still opens, with an empty record marked as paid.
  if (!copy) copy = std::make_shared<OrderDetailModel>();
  copy->orderType = OrderDetailModel::kPaid;
  CustomerServiceChat::showChat(*this, CustomerServiceChat::chatViewControllerWithOrderDetailModel(copy, OrderDetailModel::kPaid));
}

long PointSecretReceController::numberOfSectionsInTableView(ui::TableView&) {
  return cardArr ? static_cast<long>(cardArr->size()) : 0;
}

long PointSecretReceController::numberOfRowsInSection(ui::TableView&, long) { return 3; }

std::shared_ptr<ui::TableViewCell> PointSecretReceController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<CardSecretCell>(
      tableView.dequeueReusableCellWithIdentifier(CardSecretCell::kIdentifier, indexPath));
  // A section beyond the list gets the cell back unconfigured, so the index below is always in
  // range.
  if (!cell || !cardArr || indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= cardArr->size())
    return cell;
  auto card = (*cardArr)[static_cast<std::size_t>(indexPath.section)];
  card->index = indexPath.section;
  // The three rows of a section share one card record, so titleName is rewritten for each row just
  // before setModel reads it. It tells which row was configured last, not which one a cell shows.
  card->titleName = rowTitle(indexPath.row);
  card->isShowButton = indexPath.row == 0 || indexPath.row == 1;
  // Must come before setModel, which may start a password fetch at once; that fetch finds its card
  // in modelArr by the index set above. For section 1 it is the second card.
  cell->modelArr = cardArr;
  cell->setModel(card);
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  cell->refreshTableView(
      [weak] {
        // Reloads the whole table so that heights are measured again, and does nothing once the
        // screen is gone.
        if (auto self = std::static_pointer_cast<PointSecretReceController>(weak.lock())) self->tableView()->reloadData();
      },
      [] { UIKitHelper::showWarningTopAlertNavViewOfMessage("已复制到剪切板", 2.0); });
  return cell;
}

double PointSecretReceController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (!cardArr || indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= cardArr->size())
    return CardSecretCell::kRowHeight;
  const auto& card = (*cardArr)[static_cast<std::size_t>(indexPath.section)];
  // Takes the title from the row, because the record's titleName may belong to another row. Text
  // up to 44 high keeps the standard row; text 61 high gets 6 above and below, so the row becomes
  // 73.
  return CardSecretCell::rowHeightFor(card ? CardSecretCell::infoTextOf(*card, rowTitle(indexPath.row)) : "");
}

}  // namespace vorn

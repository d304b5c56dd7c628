/*
 * Runs the page where a buyer answers the items of one value-added service. The service is set
 * first, which blanks its answers; loading then builds the views and layoutPage stacks them from
 * measured heights. Cells write edits straight into the service's items and report them, so that
 * items with the same key can be kept equal. Confirming checks the answers, hands the same service
 * object to the delegate, posts a notification and leaves the page. The service is held weakly, so
 * its owner must keep it alive while the page is open.
 */
#include "order/place/increment/OrderFillIncrementViewController.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "foundation/app/UserInterfaceNotificationOperation.h"
#include "foundation/kit/UIKitHelper.h"
#include "order/place/cells/OrderFillBaseCell.h"
#include "order/place/records/OrderIdIncrementModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace vorn {

namespace {

constexpr double kTextMargin = 15;
constexpr double kHintTop = 10;
constexpr double kHintHeight = 60;  // down to the rows, for a short explanation
constexpr double kExplainGap = 10;  // between the rows and the lower explanation, and below it
constexpr double kButtonHeight = 44;
constexpr double kButtonMargin = 20;

std::shared_ptr<ui::Label> explanationLabel(const char* name, const ui::Rect& frame) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setName(name);
  label->setNumberOfLines(0);
  label->setFont(ui::Font::systemFontOfSize(13));
  label->setTextColor(ui::Color::rgb255(154, 154, 154));
  return label;
}

}  // namespace

// Setting a service wipes the answers in its items, even those given on an earlier visit, because
// the items are shared and not copied. It has to happen before the view loads: viewDidLoad reads
// the title and explanations from the service only once.
void OrderFillIncrementViewController::SetIdIncrementModel(const std::shared_ptr<OrderIdIncrementModel>& model) {
  incrementModel = model;
  if (!model) return;
  for (const auto& item : model->NeedInfo)
    if (item) item->Value = {};
}

void OrderFillIncrementViewController::loadView() {
  BaseViewController::loadView();
  const double width = ui::screenWidth();
  const double height = view()->bounds().height();
  view()->setBackgroundColor(ui::Color::rgb255(246, 246, 246));
  // The page above the confirm button scrolls where long explanations or names reach past it.
  auto page = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, width, height - kButtonHeight - 2 * kButtonMargin));
  page->setName("scrollView");
  page->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(page);
  scrollView = page;
  auto hint = explanationLabel("pageHintLable", ui::Rect(kTextMargin, kHintTop, width - 2 * kTextMargin, kHintHeight - kHintTop));
  page->addSubview(hint);
  pageHintLable = hint;
  // The rows lie on the page at their whole height: the page scrolls them.
  auto table = std::make_shared<ui::TableView>(ui::Rect(0, kHintHeight, width, 0), ui::TableViewStyle::Plain);
  table->setName("tableView");
  table->setScrollEnabled(false);
  table->registerCellFactory(OrderFillIncrementCell::kIdentifier,
                             [](const std::string& id) { return std::make_shared<OrderFillIncrementCell>(id); });
  page->addSubview(table);
  tableView = table;
  auto explain = explanationLabel("buyerExplainLable", ui::Rect(kTextMargin, kHintHeight, width - 2 * kTextMargin, 0));
  page->addSubview(explain);
  buyerExplainLable = explain;
  auto sure = ui::Button::buttonWithType(ui::ButtonType::Custom);
  sure->setFrame(ui::Rect(kTextMargin, height - kButtonHeight - kButtonMargin, width - 2 * kTextMargin, kButtonHeight));
  sure->setName("sureButton");
  sure->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  sure->setTitle("确定");
  sure->setBackgroundColor(ui::Color::rgb255(255, 102, 0));
  sure->addTarget(this, &OrderFillIncrementViewController::buttonClick, ui::ControlEvent::TouchUpInside);
  view()->addSubview(sure);
  sureButton = sure;
}

void OrderFillIncrementViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto service = incrementModel.lock();
  if (auto table = tableView.lock()) {
    table->setDelegate(shared(this));
    table->setDataSource(shared(this));
    // This thin header takes part in the table's height, so layoutPage adds it to the rows.
    table->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, table->bounds().width(), 0.1)));
  }
  if (!service) return;
  setTitle(service->Name.stringValue());
  const std::string name = service->Name.stringValue();
  // By default the page hint stands above the rows and the buyer's explanation below them. One
  // service name gets a fixed question on top instead of its hint, and another has the two texts
  // swapped. The names are compared exactly, so a service renamed in the data falls back to the
  // default.
  std::string upper = service->PageHint.stringValue();
  std::string lower = service->BuyerExplain.stringValue();
  if (name == "角色分离") {
    upper = "什么是角色分离服务？";
  } else if (name == "修改战网") {
    std::swap(upper, lower);
  }
  if (auto label = pageHintLable.lock()) label->setText(upper);
  if (auto label = buyerExplainLable.lock()) label->setText(lower);
  layoutPage();
}

void OrderFillIncrementViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  layoutPage();
}

// Places hint, rows and lower explanation one under another and sizes the scrolled content to
// match. It runs after the texts are set and again on each layout pass, so it computes everything
// afresh from the current width and keeps no state between runs. For a 50-point hint and two
// 48-point rows under the 0.1 header, the table starts at 60 and is 96.1 high, the explanation
// starts at 166.1, and with 32 points of text the content ends at 208.1.
void OrderFillIncrementViewController::layoutPage() {
  auto page = scrollView.lock();
  auto hint = pageHintLable.lock();
  auto table = tableView.lock();
  auto explain = buyerExplainLable.lock();
  if (!page || !hint || !table || !explain) return;
  const double width = page->bounds().width();
  const double textWidth = std::max(0.0, width - 2 * kTextMargin);
  const auto heightOf = [textWidth](const ui::Label& label) {
    // An empty text takes no height, so a service without a lower explanation leaves just the
    // gaps.
    return label.text().empty() ? 0.0 : std::ceil(label.sizeThatFits({textWidth, 0}).height);
  };
  // A short hint still gets 50 points, which keeps the rows starting at 60; a longer one pushes
  // them down.
  const double hintHeight = std::max(kHintHeight - kHintTop, heightOf(*hint));
  hint->setFrame({kTextMargin, kHintTop, textWidth, hintHeight});
  double rows = table->tableHeaderView() ? table->tableHeaderView()->bounds().height() : 0;
  // Asks the same methods the table asks, so the frame fits the rows exactly. The table does not
  // scroll by itself, and a frame that came out short would cut off the last rows.
  for (long row = 0; row < numberOfRowsInSection(*table, 0); ++row)
    rows += heightForRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(row, 0));
  const double tableTop = kHintTop + hintHeight;
  table->setFrame({0, tableTop, width, rows});
  const double explainTop = tableTop + rows + kExplainGap;
  explain->setFrame({kTextMargin, explainTop, textWidth, heightOf(*explain)});
  page->setContentSize({width, explainTop + explain->bounds().height() + kExplainGap});
}

void OrderFillIncrementViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setStyleWithIsDefaultBackGround(*this, false, std::nullopt, ui::Color::rgb255(246, 246, 246));
  // Started on appearing and stopped in viewDidDisappear, so the page answers the keyboard only
  // around the time it is shown. The callbacks hold a bare this.
  keyboard_.start([this](double) { keyboardWillShow(); }, [this] { keyboardWillHide(); });
}

void OrderFillIncrementViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  keyboard_.stop();
}

// The answers lie low on a long page: under the keyboard of a small phone a buyer would type blind.
void OrderFillIncrementViewController::keyboardWillShow() {
  auto page = scrollView.lock();
  if (!page) return;
  // Room is made before scrolling, as the lowest field could otherwise not be brought above the
  // keyboard. The field is checked to lie within the page because its rectangle is converted into
  // the page's coordinates.
  keyboardRoom_.make(*page);
  auto field = ui::Keyboard::firstResponder();
  if (field && field->isDescendantOfView(page.get())) page->scrollRectToVisible(field->convertRect(field->bounds(), page.get()), true);
}

void OrderFillIncrementViewController::keyboardWillHide() {
  if (auto page = scrollView.lock()) keyboardRoom_.giveBack(*page);
}

// A service that is gone gives no rows, which layoutPage and the table both rely on.
long OrderFillIncrementViewController::numberOfRowsInSection(ui::TableView&, long) {
  auto service = incrementModel.lock();
  return service ? static_cast<long>(service->NeedInfo.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> OrderFillIncrementViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<OrderFillIncrementCell>(
      table.dequeueReusableCellWithIdentifier(OrderFillIncrementCell::kIdentifier, indexPath));
  auto service = incrementModel.lock();
  if (!cell) cell = std::make_shared<OrderFillIncrementCell>(OrderFillIncrementCell::kIdentifier);
  if (service && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < service->NeedInfo.size())
    cell->setNeedInfoModel(service->NeedInfo[static_cast<std::size_t>(indexPath.row)]);
  // Set on every pass, so a reused or newly made cell reports its edits to this page.
  cell->delegate = shared(this);
  return cell;
}

double OrderFillIncrementViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  auto service = incrementModel.lock();
  // A row out of range and a null item both get the standard height, so layoutPage can add up rows
  // without checking them itself.
  if (!service || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= service->NeedInfo.size()) return kRowHeight;
  const auto& item = service->NeedInfo[static_cast<std::size_t>(indexPath.row)];
  return item ? OrderFillIncrementCell::rowHeightForKey(item->Key.stringValue()) : kRowHeight;
}

// Copies an answer to the other items with an equal key. If items 0 and 2 share a key, typing in
// row 0 also fills item 2, and the confirm check then finds both answered.
void OrderFillIncrementViewController::RetrunOrderFillIncrementInfo(const std::shared_ptr<OrderIdIncrementNeedInfoModel>& item) {
  auto service = incrementModel.lock();
  if (!service || !item) return;
  for (const auto& other : service->NeedInfo)
    if (other && other != item && other->Key == item->Key) other->Value = item->Value;
}

void OrderFillIncrementViewController::TextFieldDidEndOnExit(ui::TextField& textField) { textField.resignFirstResponder(); }

// True for an empty string and for one made up of whitespace: "  " matches, " a" does not. The
// pattern is static, so it is compiled once.
bool OrderFillIncrementViewController::regexAllEmptyCharacterWithCheckString(const std::string& text) {
  static const std::regex blank("^\\s*$");
  return std::regex_match(text, blank);
}

void OrderFillIncrementViewController::buttonClick() {
  auto service = incrementModel.lock();
  if (!service) return;
  for (const auto& item : service->NeedInfo) {
    // The first unanswered item stops the confirmation: the warning shows, the page stays open and
    // nothing has been handed over yet. A null item counts as unanswered, and the null check must
    // come first because the rest reads through the pointer. A service with no items passes
    // straight away.
    if (!item || item->Value.isNilOrNull() || regexAllEmptyCharacterWithCheckString(item->Value.stringValue())) {
      UIKitHelper::showWarningTopAlertNavViewOfMessage("请完善资料信息并检查填写信息是否有误", 2.0);
      return;
    }
  }
  // The delegate gets the service before the notification goes out, so whoever listens finds it
  // already informed. If the delegate is gone, the notification and the return to the previous
  // page still happen.
  if (auto form = delegate.lock()) form->SetOrderFillIncrementInfoDelegate(service);
  platform::outside::Analytics::shared()->event("kUMUserWriteSuccessSelectedService");
  platform::NotificationCenter::defaultCenter().post(kOderFillIdIncrementUpdateStatus, {}, service);
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace vorn

#include "order/place/increment/OrderFillIncrementViewController.h"

#include <regex>

#include "foundation/app/UserInterfaceNotificationOperation.h"
#include "foundation/kit/UIKitHelper.h"
#include "order/place/cells/OrderFillBaseCell.h"
#include "order/place/records/OrderIdIncrementModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace vorn {

namespace {

constexpr double kHintHeight = 60;
constexpr double kButtonHeight = 44;

std::shared_ptr<ui::Label> explanationLabel(const char* name, const ui::Rect& frame) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setName(name);
  label->setNumberOfLines(0);
  label->setFont(ui::Font::systemFontOfSize(13));
  label->setTextColor(ui::Color::rgb255(154, 154, 154));
  return label;
}

}  // namespace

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
  auto hint = explanationLabel("pageHintLable", ui::Rect(15, 10, width - 30, kHintHeight - 10));
  view()->addSubview(hint);
  pageHintLable = hint;
  auto table = std::make_shared<ui::TableView>(ui::Rect(0, kHintHeight, width, height / 2), ui::TableViewStyle::Plain);
  table->setName("tableView");
  // The list takes a share of the view's height, the explanation stays under it and the button at
  // the foot.
  table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight |
                             ui::Autoresizing::FlexibleBottomMargin);
  table->registerCellFactory(OrderFillIncrementCell::kIdentifier,
                             [](const std::string& id) { return std::make_shared<OrderFillIncrementCell>(id); });
  view()->addSubview(table);
  tableView = table;
  auto explain = explanationLabel("buyerExplainLable", ui::Rect(15, kHintHeight + height / 2 + 10, width - 30, 80));
  explain->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
  view()->addSubview(explain);
  buyerExplainLable = explain;
  auto sure = ui::Button::buttonWithType(ui::ButtonType::Custom);
  sure->setFrame(ui::Rect(15, height - kButtonHeight - 20, width - 30, kButtonHeight));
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
    table->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, table->bounds().width(), 0.1)));
  }
  if (!service) return;
  setTitle(service->Name.stringValue());
  const std::string name = service->Name.stringValue();
  std::string upper = service->PageHint.stringValue();
  std::string lower = service->BuyerExplain.stringValue();
  if (name == "角色分离") {
    upper = "什么是角色分离服务？";
  } else if (name == "修改战网") {
    std::swap(upper, lower);
  }
  if (auto label = pageHintLable.lock()) label->setText(upper);
  if (auto label = buyerExplainLable.lock()) label->setText(lower);
}

void OrderFillIncrementViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setStyleWithIsDefaultBackGround(*this, false, std::nullopt, ui::Color::rgb255(246, 246, 246));
}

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
  cell->delegate = shared(this);
  return cell;
}

void OrderFillIncrementViewController::RetrunOrderFillIncrementInfo(const std::shared_ptr<OrderIdIncrementNeedInfoModel>& item) {
  auto service = incrementModel.lock();
  if (!service || !item) return;
  for (const auto& other : service->NeedInfo)
    if (other && other != item && other->Key == item->Key) other->Value = item->Value;
}

void OrderFillIncrementViewController::TextFieldDidEndOnExit(ui::TextField& textField) { textField.resignFirstResponder(); }

bool OrderFillIncrementViewController::regexAllEmptyCharacterWithCheckString(const std::string& text) {
  static const std::regex blank("^\\s*$");
  return std::regex_match(text, blank);
}

void OrderFillIncrementViewController::buttonClick() {
  auto service = incrementModel.lock();
  if (!service) return;
  for (const auto& item : service->NeedInfo) {
    if (!item || item->Value.isNilOrNull() || regexAllEmptyCharacterWithCheckString(item->Value.stringValue())) {
      UIKitHelper::showWarningTopAlertNavViewOfMessage("请完善资料信息并检查填写信息是否有误", 2.0);
      return;
    }
  }
  if (auto form = delegate.lock()) form->SetOrderFillIncrementInfoDelegate(service);
  platform::outside::Analytics::shared()->event("kUMUserWriteSuccessSelectedService");
  platform::NotificationCenter::defaultCenter().post(kOderFillIdIncrementUpdateStatus, {}, service);
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace vorn

/*
 * Runs a help page: it reads one group of questions from the bundle's property list, shows them in
 * a table and opens or closes them in place. The group and the title have to be set before the
 * view loads, because loadView and viewDidLoad choose the layout and the data by them. The
 * questions arrive on a later turn of the run loop, and the table is empty until then. A tap on a
 * row and a tap on its button both flip the model's open flag and end in updateCellWithModel. The
 * index page's buttons push another controller of this same class.
 */
#include "me/help/HelpCenterController.h"

#include <nlohmann/json.hpp>

#include "foundation/app/HandOver.h"
#include "foundation/records/RecordLists.h"
#include "me/help/HelpCenterCell.h"
#include "me/help/HelpCenterModel.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

namespace {

struct Group {
  long tag;
  const char* title;
  const char* key;
};

// The tag ties a button to its group, and the key is the entry of the property list that holds the
// group's questions. The order here is the order of the buttons, left to right and then down.
const Group kGroups[] = {
    {101, "常见问题", "NormalQuestion"},
    {102, "帐户问题", "AccountQuestion"},
    {103, "支付问题", "PaymentQuestion"},
    {104, "名词解释", "NounExplain"},
};

constexpr const char* kIndexQuestion = "IndexQuestion";

// The property list writes line breaks as a backslash and an n.
std::string withLineBreaks(std::string text) {
  // Two characters become one, so after a replacement the index stands on the new line break and
  // the increment steps past it.
  for (std::string::size_type at = 0; (at = text.find("\\n", at)) != std::string::npos; ++at) text.replace(at, 2, "\n");
  return text;
}

std::vector<std::shared_ptr<HelpCenterModel>> questionsOf(const std::string& group) {
  std::vector<std::shared_ptr<HelpCenterModel>> questions;
  const auto path = platform::Bundle::main()->pathForResource("HelpCenterPlist", "plist");
  if (!path) return questions;
  questions = recordsFromArray<HelpCenterModel>(platform::PropertyList::read(*path)[group], NonDictionary::Skip);
  // An answer that is not a text is left as it was read.
  for (const auto& question : questions)
    if (auto content = question->content.string()) question->content = withLineBreaks(*content);
  return questions;
}

}  // namespace

void HelpCenterController::loadView() {
  BaseViewController::loadView();
  auto table = std::make_shared<ui::TableView>(view()->bounds());
  table->setName("tableView");
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  table->registerCellFactory(HelpCenterCell::kIdentifier, [](const std::string&) { return std::make_shared<HelpCenterCell>(); });
  view()->addSubview(table);
  tableView = table;
  if (helpCenterType == kIndexQuestion) {
    // The index page's way into the other groups, below its questions.
    const double width = view()->bounds().width();
    const double top = view()->bounds().height() - kIndexButtonsHeight;
    // Two columns, with the row taken by integer division. On a view 320 wide and 500 high, top is
    // 320, and the last button (i = 3) lands at x = 15 + 160 = 175 and y = 320 + 20 + 60 = 400,
    // 130 wide.
    for (std::size_t i = 0; i < std::size(kGroups); ++i) {
      auto button = ui::Button::outlet(
          ui::Rect{15 + (i % 2) * (width / 2), top + 20 + (i / 2) * 60.0, width / 2 - 30, 44});
      button->setName(std::string("groupButton") + std::to_string(kGroups[i].tag));
      button->setTag(kGroups[i].tag);
      button->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
      button->setTitle(kGroups[i].title);
      button->addTarget(this, &HelpCenterController::helpCenterEventResponse, ui::ControlEvent::TouchUpInside);
      view()->addSubview(button);
    }
  }
}

void HelpCenterController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Set before layoutTable, which shortens the table by this much to keep the group buttons
  // uncovered.
  tableViewBottomLayoutH = helpCenterType == kIndexQuestion ? kIndexButtonsHeight : 0;
  layoutTable();
  navigationItem()->setTitle(navTitle.empty() ? "帮助中心" : navTitle);
  if (auto table = tableView.lock()) {
    auto self = shared(this);
    table->setDataSource(self);
    table->setDelegate(self);
    table->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, table->bounds().width(), 0.1}));
  }
  dataSourceConfig();
}

void HelpCenterController::layoutTable() {
  if (auto table = tableView.lock()) {
    auto bounds = view()->bounds();
    table->setFrame({0, 0, bounds.width(), bounds.height() - tableViewBottomLayoutH});
  }
}

void HelpCenterController::dataSourceConfig() {
  // The list is built apart from the screen and handed over on a later turn of the loop.
  std::weak_ptr<HelpCenterController> weakSelf = shared(this);
  // A copy, so that building the list needs nothing from the screen, which may be gone by then.
  const std::string group = helpCenterType;
  platform::RunLoop::main().post([weakSelf, group] {
    auto questions = questionsOf(group);
    platform::RunLoop::main().post([weakSelf, questions = std::move(questions)] {
      // The screen may have been closed between the two turns; the list is then dropped.
      auto self = weakSelf.lock();
      if (!self) return;
      self->helpCenterDataSource = questions;
      if (auto table = self->tableView.lock()) table->reloadData();
    });
  });
}

void HelpCenterController::helpCenterEventResponse(ui::Control& sender) {
  std::string title, key;
  for (const auto& group : kGroups) {
    if (group.tag != sender.tag()) continue;
    title = group.title;
    key = group.key;
  }
  auto next = handOverTo<HelpCenterController>(
      ui::Storyboard::storyboardWithName("MyVorn")->instantiateViewControllerWithIdentifier("HelpCenterController"));
  if (!next) return;
  // Both are set before the push, since the new page reads them while its view loads. The title
  // and key come from the same group entry.
  next->setNavTitle(title);
  next->setHelpCenterType(key);
  if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}

void HelpCenterController::updateCellWithModel(const std::shared_ptr<HelpCenterModel>& model) {
  auto table = tableView.lock();
  if (!table) return;
  // The cell's callback hands over a model and no row, so the row is found by object identity, not
  // by equal text. A model that is no longer in the list changes nothing.
  for (std::size_t row = 0; row < helpCenterDataSource.size(); ++row) {
    if (helpCenterDataSource[row] != model) continue;
    const auto path = ui::IndexPath::indexPathForRow(static_cast<long>(row), 0);
    // The reload comes first so that the row has its new height when it is scrolled to the middle.
    table->reloadRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Fade);
    table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Middle, true);
    return;
  }
}

void HelpCenterController::configCell(HelpCenterCell& cell, ui::IndexPath indexPath) {
  // Guards against a row asked for while the list is shorter than the table believes; the cell
  // then keeps what it had.
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= helpCenterDataSource.size()) return;
  cell.setEntityModel(helpCenterDataSource[indexPath.row]);
  // Weak, because the cell sits in a table that belongs to this screen: a strong reference in the
  // callback would have the screen keep itself alive.
  std::weak_ptr<HelpCenterController> weakSelf = shared(this);
  cell.refreshTableView = [weakSelf](const std::shared_ptr<HelpCenterModel>& model) {
    if (auto self = weakSelf.lock()) self->updateCellWithModel(model);
  };
}

long HelpCenterController::numberOfRowsInSection(ui::TableView&, long) {
  return static_cast<long>(helpCenterDataSource.size());
}

std::shared_ptr<ui::TableViewCell> HelpCenterController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(HelpCenterCell::kIdentifier, indexPath);
  if (auto help = std::dynamic_pointer_cast<HelpCenterCell>(cell)) configCell(*help, indexPath);
  return cell;
}

double HelpCenterController::heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  // The measuring cell goes through the same configCell as the shown one, so the height takes in
  // the open state and the same texts.
  return tableView.heightForCellWithIdentifier(HelpCenterCell::kIdentifier, [this, indexPath](ui::TableViewCell& cell) {
    if (auto* help = dynamic_cast<HelpCenterCell*>(&cell)) configCell(*help, indexPath);
  });
}

void HelpCenterController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= helpCenterDataSource.size()) return;
  auto model = helpCenterDataSource[indexPath.row];
  // The flag is flipped before the update, as the reload reads it for both the content and the
  // height.
  model->isShowDetail = !model->isShowDetail;
  updateCellWithModel(model);
}

void registerHelpCenterScenes() {
  // The two names have to match those that helpCenterEventResponse asks the storyboard for.
  ui::Storyboard::registerScene<HelpCenterController>("MyVorn", "HelpCenterController");
}

}  // namespace vorn

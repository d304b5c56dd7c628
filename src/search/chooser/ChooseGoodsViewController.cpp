/*
 * Shows a strip of recently chosen games above a game chooser page and turns a choice from either
 * into a search. loadView builds the strip, and viewDidLoad wires its buttons and adds the page.
 * On each appearance viewWillAppear sizes the page by whether a history is stored, then
 * viewDidAppear reads the history again and fades the buttons in. The records read are kept for
 * the buttons, whose tags lead back to them. Both kinds of choice end in chooseOperationMethod,
 * which saves the game and pushes the result list.
 */
#include "search/chooser/ChooseGoodsViewController.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "catalogue/records/DataGameListModel.h"
#include "foundation/OperationHelp.h"
#include "foundation/app/UserInterfaceNotificationOperation.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/core/Json.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextMetrics.h"
#include "search/results/SearchDetailViewController.h"
#include "search/filters/SearchNibs.h"
#include "search/filters/SearchOrderDetail2View.h"
#include "search/records/SearchDataModel.h"

namespace vorn {

namespace {

constexpr const char* kHistoryKey = "CategoryHistory";
constexpr double kHistoryFontSize = 14;
constexpr double kHistoryTitlePadding = 12;  // left and right of a game's name wider than a third

}  // namespace

ChooseGoodsViewController::~ChooseGoodsViewController() {
  if (categoryChooseView) categoryChooseView->cancelRequests();
}

// Reads the user defaults afresh on each call. Missing text, text that does not parse and a top
// level that is no array all give an empty list; an element that is no object is left out on its
// own.
std::vector<platform::Value> ChooseGoodsViewController::storedHistory() {
  std::vector<platform::Value> entries;
  auto text = platform::UserDefaults::standard()->stringForKey(kHistoryKey);
  if (!text) return entries;
  auto parsed = platform::parseJson(*text);
  if (!parsed || !parsed->is_array()) return entries;
  for (const auto& entry : *parsed) {
    if (entry.is_object()) entries.emplace_back(entry);
  }
  return entries;
}

void ChooseGoodsViewController::loadView() {
  BaseViewController::loadView();
  const double width = ui::screenWidth();
  auto strip = std::make_shared<ui::View>(ui::Rect{0, 0, width, kStripHeight});
  strip->setName("categoryHistoryRecordView");
  strip->setBackgroundColor(ui::Color::whiteColor());
  view()->addSubview(strip);
  categoryHistoryRecordView = strip;
  // The buttons and separators lie on a strip that swipes sideways: a game's name wider than its
  // third of the screen keeps it whole on one line, and the buttons after it move along.
  auto scroller = std::make_shared<ui::ScrollView>(strip->bounds());
  scroller->setName("historyScrollView");
  scroller->setShowsHorizontalScrollIndicator(false);
  scroller->setContentSize({width, kStripHeight});
  strip->addSubview(scroller);
  historyScrollView = scroller;
  // The outlets are weak, so what keeps a button alive after its turn of the loop is the scroller
  // it was added to.
  std::weak_ptr<ui::Button>* outlets[] = {&histroyRecord1Btn, &historyRecord2Btn, &historyRecord3Btn};
  const char* names[] = {"histroyRecord1Btn", "historyRecord2Btn", "historyRecord3Btn"};
  for (long i = 0; i < 3; ++i) {
    // On a screen 375 wide the buttons start at 0, 125 and 250. These are starting places;
    // layoutHistoryButtons moves them once they have titles.
    auto button = std::make_shared<ui::Button>(ui::Rect{width / 3 * static_cast<double>(i), 0, width / 3, kStripHeight});
    button->setName(names[i]);
    button->setTag(kFirstHistoryTag + i);
    button->setTitleColor(ui::Color::rgb255(74, 74, 74));
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(kHistoryFontSize));
    scroller->addSubview(button);
    *outlets[i] = button;
  }
  std::weak_ptr<ui::Label>* separators[] = {&firstSegLabel, &secondSegLabel};
  const char* separatorNames[] = {"firstSegLabel", "secondSegLabel"};
  for (long i = 0; i < 2; ++i) {
    auto line = std::make_shared<ui::Label>(ui::Rect{width / 3 * static_cast<double>(i + 1), 12, 0.5, kStripHeight - 24});
    line->setName(separatorNames[i]);
    line->setBackgroundColor(ui::Color::rgb255(215, 217, 215));
    scroller->addSubview(line);
    *separators[i] = line;
  }
}

// Places the buttons from left to right, each where the one before it ends. The widths come from
// the titles, so these must be set first.
void ChooseGoodsViewController::layoutHistoryButtons() {
  const double third = ui::screenWidth() / 3;
  const ui::Font font = ui::Font::systemFontOfSize(kHistoryFontSize);
  const auto buttons = historyButtons();
  const std::shared_ptr<ui::Label> separators[] = {firstSegLabel.lock(), secondSegLabel.lock()};
  double x = 0;
  double end = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const std::string title = buttons[i]->currentTitle();
    // A name measuring 130.4 needs 131 + 24 = 155. On a screen 375 wide that is more than the
    // third of 125, so the button becomes 155 wide and the next one starts 30 further right.
    const double needed = title.empty() ? 0 : std::ceil(ui::TextMetrics::sizeWithFont(title, font).width) + 2 * kHistoryTitlePadding;
    const double buttonWidth = std::max(third, needed);
    // Separator i - 1 stands at the left edge of button i, so the first button has none.
    if (i > 0 && i - 1 < std::size(separators) && separators[i - 1]) {
      separators[i - 1]->setFrame({x, 12, 0.5, kStripHeight - 24});
    }
    buttons[i]->setFrame({x, 0, buttonWidth, kStripHeight});
    x += buttonWidth;
    // The strip swipes as far as the last game shown, not over the empty buttons after it.
    if (i < historyChoosedGameRecordArr.size()) end = x;
  }
  if (auto scroller = historyScrollView.lock()) {
    // The content is at least as wide as the screen: one short name ends at 125 of 375, and the
    // width stays 375. The offset goes back to the first game, as the old one may not suit the new
    // widths.
    scroller->setContentSize({std::max(end, ui::screenWidth()), kStripHeight});
    scroller->setContentOffset({0, 0});
  }
}

// A button that no longer exists is left out, so a position in this list matches the same position
// in the history only while all three buttons live.
std::vector<std::shared_ptr<ui::Button>> ChooseGoodsViewController::historyButtons() const {
  std::vector<std::shared_ptr<ui::Button>> buttons;
  for (const auto& weak : {histroyRecord1Btn, historyRecord2Btn, historyRecord3Btn}) {
    if (auto button = weak.lock()) buttons.push_back(button);
  }
  return buttons;
}

void ChooseGoodsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The chooser page and the event below both use the model, so a screen opened without one gets
  // an empty selection.
  if (!model) model = std::make_shared<DataGameListModel>();
  setTitle("选择");
  historyChoosedGameRecordArr.clear();
  for (const auto& button : historyButtons())
    button->addTarget(this, &ChooseGoodsViewController::chooseHistoryGame, ui::ControlEvent::TouchUpInside);

  if (!ui::Nib::hasNib("SearchOrderDetail2View")) registerSearchNibs();
  auto views = ui::Nib::loadNibNamed("SearchOrderDetail2View", nullptr);
  // A nib object of another class gives a null pointer here, and the screen then works without a
  // chooser page.
  if (!views.empty()) categoryChooseView = std::dynamic_pointer_cast<SearchOrderDetail2View>(views.back());
  if (categoryChooseView) {
    categoryChooseView->setName("categoryChooseView");
    categoryChooseView->setFrame(view()->bounds());
    categoryChooseView->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
    view()->addSubview(categoryChooseView);
    // The selection goes in before UIConfig, which prepares a page its owner has already set up.
    categoryChooseView->setCategoryModel(model);
    categoryChooseView->UIConfig();
    // The screen owns the page, so a strong pointer in the page's callback would keep the screen
    // alive. The model is looked up when the callback runs, not when it is set.
    std::weak_ptr<ui::ViewController> weak = ViewController::weak_from_this();
    categoryChooseView->setConfigModel([weak] {
      auto screen = std::static_pointer_cast<ChooseGoodsViewController>(weak.lock());
      if (screen) screen->chooseOperationMethod(screen->model);
    });
  }

  if (auto strip = categoryHistoryRecordView.lock()) {
    // The bottom line lies on the strip, not on the scroller, so it stays in place while the games
    // swipe.
    auto line = std::make_shared<ui::View>(ui::Rect{0, strip->bounds().height() - 0.5, ui::screenWidth(), 0.5});
    line->setBackgroundColor(ui::Color::rgb255(215, 217, 215));
    strip->addSubview(line);
  }

  // A missing kind, or one other than 0, 1 or 2, sends no event.
  const auto kind = model->basictype;
  if (!kind.isNilOrNull()) {
    const char* event = nullptr;
    switch (kind.intValue()) {
      case 0: event = "kUMGameEquipment"; break;
      case 1: event = "gameGoldClick"; break;
      case 2: event = "kUMGameAccount"; break;
      default: break;
    }
    if (event) platform::outside::Analytics::shared()->event(event);
  }
}

void ChooseGoodsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setStyleWithIsDefaultBackGround(*this, false, ui::Color::rgb255(246, 246, 246), std::nullopt);
  navigationBarline()->setHidden(true);
  if (!categoryChooseView) return;
  const double width = ui::screenWidth();
  const double height = view()->bounds().height();
  // With a history, a view 600 high gives a page 556 high that starts at 44. This is settled
  // before the screen appears, so the room is already free when configHistory shows the strip.
  if (!storedHistory().empty()) {
    categoryChooseView->setFrame({0, kStripHeight, width, height - kStripHeight});
  } else {
    categoryChooseView->setFrame({0, 0, width, height});
  }
}

void ChooseGoodsViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  configHistory();
}

void ChooseGoodsViewController::configHistory() {
  // All buttons and separators are hidden first, so a shorter history leaves none visible from an
  // earlier appearance.
  for (const auto& button : historyButtons()) button->setAlpha(0);
  if (auto label = firstSegLabel.lock()) label->setHidden(true);
  if (auto label = secondSegLabel.lock()) label->setHidden(true);
  const auto stored = storedHistory();
  auto strip = categoryHistoryRecordView.lock();
  if (stored.empty()) {
    if (strip) strip->setAlpha(0);
    return;
  }
  // The records are rebuilt in stored order, which is what ties the first button to the newest
  // game.
  historyChoosedGameRecordArr.clear();
  for (const auto& entry : stored) {
    auto record = std::make_shared<DataGameListModel>();
    record->setValuesForKeysWithDictionary(entry);
    historyChoosedGameRecordArr.push_back(record);
  }
  if (strip) strip->setAlpha(1);
  showHistoryChoosedGameRecord();
}

// Expects the records to be filled and the buttons hidden. It stops at the shorter of the two
// lists, so stored games beyond the last button are not shown.
void ChooseGoodsViewController::showHistoryChoosedGameRecord() {
  const auto buttons = historyButtons();
  for (std::size_t i = 0; i < historyChoosedGameRecordArr.size() && i < buttons.size(); ++i) {
    auto button = buttons[i];
    button->setTitle(historyChoosedGameRecordArr[i]->gameName.stringValue());
    // A separator shows only with a game to its right: one game shows none, two show the first,
    // three show both.
    if (i == 1) {
      if (auto label = firstSegLabel.lock()) label->setHidden(false);
    }
    if (i == 2) {
      if (auto label = secondSegLabel.lock()) label->setHidden(false);
    }
    // A long title widens its button and pushes the later ones along, so the strip is laid out
    // again after each title.
    layoutHistoryButtons();
    // The delay grows with the position: the buttons start to fade in at 0, 0.25 and 0.5 seconds,
    // each as the one before it finishes.
    ui::View::animateKeyframesWithDuration(kFadeDuration, kFadeDuration * static_cast<double>(i), 0, [button] {
      ui::View::addKeyframeWithRelativeStartTime(0, 1, [button] { button->setAlpha(1); });
    });
  }
}

void ChooseGoodsViewController::chooseHistoryGame(ui::Button& button) {
  // Tag 102 gives index 1, the second record. A tag with no record behind it is ignored.
  const long index = button.tag() - kFirstHistoryTag;
  if (index < 0 || static_cast<std::size_t>(index) >= historyChoosedGameRecordArr.size()) return;
  chooseOperationMethod(historyChoosedGameRecordArr[static_cast<std::size_t>(index)]);
}

void ChooseGoodsViewController::chooseOperationMethod(const std::shared_ptr<DataGameListModel>& record) {
  if (!record) return;
  // Saved before the result screen is made, so the choice is remembered even if that screen or the
  // navigation controller is missing and the method returns early.
  OperationHelp::saveCategoryHistoryWithGameModel(*record);
  auto criteria = std::make_shared<SearchDataModel>();
  criteria->configSarchModelWithListModel(record);
  auto detail = UIKitHelper::getSearchStoryBoard()->instantiate<SearchDetailViewController>("SearchDetailViewController");
  auto nav = navigationController();
  if (!detail || !nav) return;
  // The criteria are handed over before the push, so the result screen has them by the time it is
  // shown.
  detail->setSearchModel(criteria);
  nav->pushViewController(detail, true);
}

}  // namespace vorn

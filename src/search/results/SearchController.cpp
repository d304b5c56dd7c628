/*
 * Runs the search screen: a text field in the navigation bar, two tables for past searches and
 * local matches, and a suggestion list laid over them. Typing starts a server request for
 * suggestions and looks for matches in the cached game list; emptying the field brings the past
 * searches back. The return key, a chosen suggestion and a tapped row all lead to
 * pushSearchDetailController, which resets this screen before opening the results. Both tables
 * share one set of delegate methods, told apart by isHistoryTable. The field and the tables are
 * held weakly, so they are locked before use.
 */
#include "search/results/SearchController.h"

#include "foundation/OperationHelp.h"
#include "foundation/app/UserInterfaceNotificationOperation.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "platform/core/Text.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "search/requests/NetSelectKeyWordModel.h"
#include "search/results/SearchDetailViewController.h"
#include "search/results/SearchFieldIcon.h"
#include "search/records/SearchDataModel.h"
#include "search/records/SearchResultTermModel.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

const ui::Color kHairline = ui::Color::rgb255(215, 217, 215);
const ui::Color kGrey106 = ui::Color::colorWithWhite(106 / 255.0);


// Whether the text holds a character other than the plain space.
bool hasWords(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

}  // namespace

// The field and tables may be kept alive by others after this screen is gone, so they are told to
// forget it. The pending suggestion request is cancelled first, as its answer has no screen to go
// to.
SearchController::~SearchController() {
  cancelSuggestions();
  if (auto field = searchTextField.lock()) field->setDelegate(nullptr);
  for (const auto& weak : {tableViewHistory, tableView}) {
    if (auto table = weak.lock()) {
      table->setDelegate(nullptr);
      table->setDataSource(nullptr);
    }
  }
}

// Only builds the views; delegates, data sources and targets are connected in viewDidLoad. The
// locals keep each view alive until its parent or the navigation item holds it, after which the
// weak members can find it.
void SearchController::loadView() {
  BaseViewController::loadView();
  const auto bounds = view()->bounds();
  auto history = std::make_shared<ui::TableView>(bounds);
  history->setName("tableViewHistory");
  history->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  history->setBackgroundColor(ui::Color::whiteColor());
  auto matches = std::make_shared<ui::TableView>(bounds);
  matches->setName("tableView");
  matches->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(history);
  view()->addSubview(matches);
  tableViewHistory = history;
  tableView = matches;

  // 80 points of width stay free, 15 of them on the left and the rest for the cancel button: a
  // 375-point screen gives a 295-point field. The height is provisional until layoutSearchField
  // reads the real bar.
  auto field = std::make_shared<ui::TextField>(ui::Rect{15, 5, ui::screenWidth() - 80, ui::NavigationBar::kHeight - 12});
  field->setName("searchTextField");
  field->setPlaceholder("搜索游戏/商品");
  field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  field->setReturnKeyType(ui::ReturnKeyType::Search);
  navigationItem()->setTitleView(field);
  searchTextField = field;
  auto cancel = ui::BarButtonItem::withTitle("取消", ui::BarButtonItemStyle::Plain);
  cancel->setName("cancelItem");
  navigationItem()->setRightBarButtonItem(cancel);
}

void SearchController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = shared(this);
  dataArrayHistory.clear();
  dataArray.clear();
  searchArr.clear();
  // searchArr stays empty until records arrive and also when loading fails, as the failure
  // callback does nothing. Typing then has no games to match against.
  DBManger::shareDBManager()->getAllGameListData(
      [this](DBManger::GameListRecords records) { searchArr = std::move(records); }, [] {});

  if (auto field = searchTextField.lock()) {
    field->setTintColor(kGrey106);
    field->setDelegate(self);
    showSearchIcon(*field);
    field->addTarget(this, &SearchController::textFieldEditingChanged, ui::ControlEvent::EditingChanged);
  }
  if (auto item = navigationItem()->rightBarButtonItem()) item->setTarget(this, &SearchController::cancleClick);
  if (auto history = tableViewHistory.lock()) {
    history->setDelegate(self);
    history->setDataSource(self);
    history->registerClass<ui::TableViewCell>(kHistoryCell);
  }
  if (auto matches = tableView.lock()) {
    matches->setDelegate(self);
    matches->setDataSource(self);
    matches->registerClass<ui::TableViewCell>(kMatchCell);
    matches->setHidden(true);
    auto line = std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.5});
    line->setBackgroundColor(kHairline);
    matches->setTableFooterView(line);
  }
  navigationItem()->setLeftBarButtonItem(nullptr);
  navigationItem()->setHidesBackButton(true);
  // Focus comes last, when the delegate and the edit target are already in place, so that their
  // hooks apply from the first key.
  if (auto field = searchTextField.lock()) field->becomeFirstResponder();
}

// Runs on each return from the results too, so the history is read again and a leftover suggestion
// list is hidden.
void SearchController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  SearchHistoryData();
  setStyleWithIsDefaultBackGround(*this, false, ui::Color::colorWithWhite(241 / 255.0), std::nullopt);
  // The line is put on the navigation bar, which other screens of the stack share, so
  // viewWillDisappear takes it off again.
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(navigationBarline());
  if (notesView) notesView->setHidden(true);
  if (auto history = tableViewHistory.lock(); history && dataArrayHistory.empty()) history->setHidden(true);
  layoutSearchField();
}

void SearchController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  navigationBarline()->removeFromSuperview();
}

// Sets the field to the height of the actual bar less 12 points, 32 for a 44-point bar; the
// default bar height serves when there is no navigation controller.
void SearchController::layoutSearchField() {
  double barHeight = ui::NavigationBar::kHeight;
  if (auto nav = navigationController()) barHeight = nav->navigationBar()->bounds().height();
  if (auto field = searchTextField.lock()) field->setFrame({15, 5, ui::screenWidth() - 80, barHeight - 12});
}

// Dismisses through the navigation controller when this screen sits in one, otherwise by itself.
// The request is stopped first so that no reply arrives for a closed screen.
void SearchController::cancleClick() {
  cancelSuggestions();
  if (auto nav = navigationController()) {
    nav->dismissViewControllerAnimated(false);
  } else {
    dismissViewControllerAnimated(false);
  }
}

// ---- typing and suggestions

void SearchController::textFieldEditingChanged(ui::TextField& textField) {
  const std::string text = textField.text();
  if (!text.empty()) {
    getSearchKeyWords(text);
    if (auto history = tableViewHistory.lock()) history->setHidden(true);
    auto matches = tableView.lock();
    if (matches) matches->setHidden(true);
    // Text that grew hands the present matches to the helper as they stand; anything else starts
    // from an empty list. Going from "a" to "ab" takes the first branch if "a" had matches, going
    // back from "ab" to "a" takes the second.
    if (!dataArray.empty() && platform::text::length(text) > platform::text::length(searchString)) {
      OperationHelp::getSearchTextResultWithArr(dataArray, text, searchArr);
    } else {
      dataArray.clear();
      OperationHelp::getSearchTextResultWithArr(dataArray, text, searchArr);
    }
    if (matches) matches->reloadData();
  } else {
    // Suggestions asked for the text before no longer apply.
    cancelSuggestions();
    showSearchHistoryInfo();
  }
  // Stored last, because the length test above needs the text of the edit before.
  searchString = text;
}

// May be called with nothing pending. The reset matters too: the callbacks compare against this
// member to tell whether they belong to the current request.
void SearchController::cancelSuggestions() {
  if (suggestionRequest_) suggestionRequest_->cancleOperation();
  suggestionRequest_.reset();
}

// At most one suggestion request is tracked: each new text cancels the one before, so that
// suggestions for an older text do not replace newer ones.
void SearchController::getSearchKeyWords(const std::string& text) {
  cancelSuggestions();
  auto request = NetRestDoBaseModel::create<NetSelectKeyWordModel>();
  // Stored before the start, so a callback that comes at once already finds its request here.
  suggestionRequest_ = request;
  startGuardedRequest(
      *this, request, NetSelectKeyWordModel::getParaInfoWithKeyword(text),
      [](SearchController& self, const auto& request) {
        // Cleared only if it is still this request; a newer one must stay cancellable.
        if (self.suggestionRequest_ == request) self.suggestionRequest_.reset();
        if (!request->dataArray.empty()) self.ConfigNotesView(request->dataArray);
      },
      [](SearchController& self, const auto& request) {
        if (self.suggestionRequest_ == request) self.suggestionRequest_.reset();
      });
}

void SearchController::ConfigNotesView(const std::vector<std::string>& suggestions) {
  if (!notesView) {
    const double height = suggestions.size() > 5 ? 5 * kSuggestionRowHeight
                                                 : kSuggestionRowHeight * static_cast<double>(suggestions.size());
    notesView = NotesView::initWithFrame({0, 0, ui::screenWidth(), height});
    notesView->setName("notesView");
  }
  notesView->setDelegate(shared(this));
  notesView->reloadData(suggestions);
  notesView->setHidden(false);
  if (auto history = tableViewHistory.lock()) history->setHidden(true);
  view()->addSubview(notesView);
}

// A chosen suggestion acts like typing it and pressing return. The text must be set first, because
// textFieldShouldReturn reads it from the field.
void SearchController::chooseNum(const std::string& text) {
  auto field = searchTextField.lock();
  if (!field) return;
  field->setText(text);
  if (notesView) notesView->setHidden(true);
  if (auto matches = tableView.lock()) matches->setScrollEnabled(true);
  textFieldShouldReturn(*field);
}

// ---- field focus and return

bool SearchController::textFieldShouldBeginEditing(ui::TextField& textField) {
  if (textField.text().empty()) {
    if (notesView) {
      view()->bringSubviewToFront(notesView.get());
      notesView->setHidden(false);
    }
    if (auto history = tableViewHistory.lock()) history->setHidden(true);
    if (auto matches = tableView.lock()) matches->setScrollEnabled(false);
    dataArrayHistory.clear();
  }
  return true;
}

bool SearchController::textFieldShouldClear(ui::TextField&) {
  if (notesView) notesView->setHidden(true);
  if (auto history = tableViewHistory.lock()) history->setHidden(false);
  if (auto matches = tableView.lock()) matches->setScrollEnabled(false);
  return true;
}

bool SearchController::textFieldShouldEndEditing(ui::TextField&) {
  if (notesView) notesView->setHidden(true);
  if (auto history = tableViewHistory.lock()) history->setHidden(false);
  if (auto matches = tableView.lock()) matches->setScrollEnabled(true);
  return true;
}

bool SearchController::textFieldShouldReturn(ui::TextField& textField) {
  const std::string text = textField.text();
  // A text of nothing but spaces is refused and starts no search; otherwise the keyword is passed
  // on untrimmed, " ab" with its space.
  if (!hasWords(text)) return false;
  auto criteria = std::make_shared<SearchDataModel>();
  criteria->setKeyword(text);
  criteria->setBasicType(14);
  pushSearchDetailController(criteria);
  return true;
}

// The common end of the searches started on this screen. Order matters: the suggestion request is
// stopped so a late answer cannot cover the history, and the field is emptied before
// showSearchHistoryInfo, since SearchHistoryData does nothing while the field holds text.
void SearchController::pushSearchDetailController(const std::shared_ptr<SearchDataModel>& model) {
  cancelSuggestions();
  if (auto field = searchTextField.lock()) field->setText("");
  platform::outside::Analytics::shared()->event("searchClick");
  showSearchHistoryInfo();
  auto detail = UIKitHelper::getSearchStoryBoard()->instantiate<SearchDetailViewController>("SearchDetailViewController");
  auto nav = navigationController();
  // By now the field is emptied and the click counted, even when there is no screen to push.
  if (!detail || !nav) return;
  detail->setSearchModel(model);
  detail->setSearchArr(searchArr);
  detail->setIsSearch(true);
  nav->pushViewController(detail, false);
}

// ---- history

void SearchController::SearchHistoryData() {
  auto field = searchTextField.lock();
  if (field && !field->text().empty()) return;
  auto history = tableViewHistory.lock();
  // The callback uses locals by reference and the reload follows at once, so this relies on the
  // store calling back before it returns. An empty result hides the table but leaves
  // dataArrayHistory alone.
  DBManger::shareDBManager()->getSearchHistorySuccess([&](DBManger::SearchHistory rows) {
    if (!rows.empty()) {
      if (history) history->setHidden(false);
      dataArrayHistory = std::move(rows);
    } else if (history) {
      history->setHidden(true);
    }
  });
  if (history) history->reloadData();
}

void SearchController::showSearchHistoryInfo() {
  if (auto matches = tableView.lock()) matches->setHidden(true);
  // Cleared here because SearchHistoryData replaces the entries only when the store has some;
  // otherwise old ones would remain.
  dataArrayHistory.clear();
  SearchHistoryData();
}

void SearchController::clearSearchHistoryClick() {
  ui::AlertView::make("温馨提示", "点击确定会删除所有的搜索记录", shared(this), "确定", {"取消"})->show();
}

void SearchController::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // The cancel button is "确定": it confirms the deletion.
  if (buttonIndex != 0) return;
  DBManger::shareDBManager()->clearSearchHistoryDB();
  dataArrayHistory.clear();
  if (auto history = tableViewHistory.lock()) {
    history->setHidden(true);
    history->reloadData();
  }
}

// A game "A" with keyword "b" reads "A--b"; with one of them empty the other stands alone, and
// with both empty the title is empty.
std::string SearchController::historyTitle(const SearchDataModel& entry) {
  const std::string game = entry.GameName.stringValue();
  const std::string keyword = entry.keyword.stringValue();
  if (game.empty()) return keyword;
  if (keyword.empty()) return game;
  return game + "--" + keyword;
}

// ---- tables

bool SearchController::isHistoryTable(const ui::TableView& table) const {
  // Compares by identity. Once the history table is gone lock gives null, which equals no table,
  // so the answer is false.
  return tableViewHistory.lock().get() == &table;
}

long SearchController::numberOfRowsInSection(ui::TableView& table, long) {
  return static_cast<long>(isHistoryTable(table) ? dataArrayHistory.size() : dataArray.size());
}

std::shared_ptr<ui::TableViewCell> SearchController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (isHistoryTable(table)) {
    auto cell = table.dequeueReusableCellWithIdentifier(kHistoryCell, indexPath);
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kHistoryCell);
    auto label = cell->textLabel();
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setTextColor(ui::Color::colorWithWhite(74 / 255.0));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setNumberOfLines(0);
    // A row beyond the list or a null entry shows an empty text instead of reading past the end.
    label->setText(row < dataArrayHistory.size() && dataArrayHistory[row] ? historyTitle(*dataArrayHistory[row])
                                                                          : std::string());
    return cell;
  }
  auto cell = table.dequeueReusableCellWithIdentifier(kMatchCell, indexPath);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kMatchCell);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->textLabel()->setText(row < dataArray.size() && dataArray[row] ? dataArray[row]->Name.stringValue()
                                                                      : std::string());
  return cell;
}

std::optional<std::string> SearchController::titleForHeaderInSection(ui::TableView& table, long) {
  if (isHistoryTable(table)) return std::string("历史搜索");
  return std::nullopt;
}

bool SearchController::canEditRowAtIndexPath(ui::TableView& table, ui::IndexPath) { return isHistoryTable(table); }

std::optional<std::string> SearchController::titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&,
                                                                                               ui::IndexPath) {
  return std::string("删除");
}

void SearchController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle editingStyle,
                                          ui::IndexPath indexPath) {
  if (!isHistoryTable(table) || editingStyle != ui::TableViewCellEditingStyle::Delete) return;
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= dataArrayHistory.size()) return;
  auto entry = dataArrayHistory[row];
  auto history = tableViewHistory.lock();
  DBManger::shareDBManager()->deleteSearchHistoryWithModel(
      entry,
      [&] {
        // The row is found again by its entry: the list may have moved meanwhile.
        auto it = std::find(dataArrayHistory.begin(), dataArrayHistory.end(), entry);
        if (it == dataArrayHistory.end()) return;
        const long at = static_cast<long>(it - dataArrayHistory.begin());
        // The entry leaves the list before its row leaves the table, since the table's row count
        // has to agree with the data source when a row is deleted.
        dataArrayHistory.erase(it);
        if (!history) return;
        history->deleteRowsAtIndexPaths({ui::IndexPath::indexPathForRow(at, 0)}, ui::TableViewRowAnimation::Fade);
        if (dataArrayHistory.empty()) history->setHidden(true);
        history->reloadData();
      },
      [] {});
}

double SearchController::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath) {
  return isHistoryTable(table) ? kHistoryRowHeight : ui::kTableViewAutomaticDimension;
}

// Works together with viewForFooterInSection: the clear button needs both this height and that
// view, and the matches get neither.
double SearchController::heightForFooterInSection(ui::TableView& table, long) {
  return isHistoryTable(table) ? kHistoryFooterHeight : 0;
}

std::shared_ptr<ui::View> SearchController::viewForFooterInSection(ui::TableView& table, long) {
  if (!isHistoryTable(table)) return nullptr;
  const double width = ui::screenWidth();
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, kHistoryFooterHeight});
  footer->setBackgroundColor(ui::Color::whiteColor());
  auto clear = std::make_shared<ui::Button>(ui::Rect{0, 0, width, kHistoryFooterHeight});
  clear->setName("clearHistoryButton");
  clear->setTitle("清除搜索记录");
  clear->setTitleColor(kGrey106);
  clear->setTitleColor(ui::Color::colorWithWhite(154 / 255.0), ui::ControlStates::Highlighted);
  clear->addTarget(this, &SearchController::clearSearchHistoryClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(clear);
  // Starts half a point above the lower edge, so the hairline lies inside the footer.
  auto line = std::make_shared<ui::View>(ui::Rect{0, kHistoryFooterHeight - 0.5, width, 0.5});
  line->setBackgroundColor(kHairline);
  footer->addSubview(line);
  return footer;
}

void SearchController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (isHistoryTable(table)) {
    if (row >= dataArrayHistory.size()) return;
    auto entry = dataArrayHistory[row];
    if (auto field = searchTextField.lock()) field->resignFirstResponder();
    // The stored entry itself serves as the criteria, so the search is repeated as saved; the
    // results screen is handed the same object, not a copy.
    pushSearchDetailController(entry);
    return;
  }
  if (row >= dataArray.size() || !dataArray[row]) return;
  // The matches never show; a tap would search the game by its name.
  auto criteria = std::make_shared<SearchDataModel>();
  criteria->GameId = dataArray[row]->Id;
  criteria->GameName = dataArray[row]->Name;
  criteria->setBasicType(14);
  criteria->setKeyword(dataArray[row]->Name);
  pushSearchDetailController(criteria);
}

// Both tables report here, so a drag in either one takes the focus from the field and puts the
// keyboard away.
void SearchController::scrollViewWillBeginDragging(ui::ScrollView&) {
  if (auto field = searchTextField.lock()) field->resignFirstResponder();
}

}  // namespace vorn

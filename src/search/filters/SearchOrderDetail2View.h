#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/records/DataGameAreaModel.h"
#include "net/RequestTracker.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Value.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"
#include "search/filters/SearchOrderBaseDetailView.h"

namespace vorn {

class DataCategoryCateModel;
class DataGameListModel;
class GameListVersionCheck;
class SearchDataModel;
class SearchOrderView;
class SearchResultTermModel;

// The page on which the user narrows the catalogue step by step: kind of goods, game, area,
// server and camp, one level at a time in one table under a row of tabs (tags 201-205). The game
// level is grouped into A-Z sections by the pinyin initial of each name, with a section index, a
// floating index letter and a text field that jumps to a game by the initials typed.
//
// Two settings:
// - the chooser page (tag 300) of the search results' filter panel: no categoryModel; the owner
//   hands it the games (codeGameArrDataWith), and each choice goes into the panel's criteria,
//   which reloads the list;
// - the choose-goods screen: categoryModel and configModel set; the page reads the games from
//   the cached game list itself (checking the list's version when it finds none), starts at the
//   game level of the screen's kind of goods, and when the choice is complete looks up its
//   business category, fills categoryModel and calls configModel.
//
// Made from the nib "SearchOrderDetail2View" (its last object). Its sources are cut by section:
// SearchOrderDetail2View.cpp (the page), …Levels, …Tabs, …Rows, …Index, …Table, …Fetching (the
// requests) and …Choice (the completion of a choice). Its owner calls
// cancelRequests() when it goes: the requests show their progress on the page and keep it alive
// until they end. Main run loop only; request callbacks hold the page weakly.
class SearchOrderDetail2View : public SearchOrderBaseDetailView,
                               public ui::TableViewDataSource,
                               public ui::TextFieldDelegate {
 public:
  using GameList = std::vector<std::shared_ptr<SearchResultTermModel>>;
  using GameSections = std::vector<GameList>;
  using Section = std::vector<std::shared_ptr<BaseDataModel>>;

  // Levels (`type`) and the tags of their tabs (level + 200).
  static constexpr unsigned long kKindLevel = 1;
  static constexpr unsigned long kGameLevel = 2;
  static constexpr unsigned long kAreaLevel = 3;
  static constexpr unsigned long kServerLevel = 4;
  static constexpr unsigned long kCampLevel = 5;
  static constexpr long kTabTagBase = 200;
  static constexpr double kRowHeight = 48;
  static constexpr double kRowFontSize = 14;
  static constexpr double kGameHeaderHeight = 46;
  static constexpr double kWarningSeconds = 2.0;
  static constexpr double kIndexAnimation = 0.25;
  static constexpr double kIndexHideDelay = 1.5;
  // Heights of the kind tab's row and of the jump field as laid out when they show.
  static constexpr double kKindRowHeight = 40;
  static constexpr double kTabRowHeight = 40;
  static constexpr double kTabTitlePadding = 12;  // left and right of a name wider than its share
  static constexpr double kSearchBarShown = 50;
  static constexpr double kSearchBarHidden = 2;

  explicit SearchOrderDetail2View(const ui::Rect& frame = {});
  ~SearchOrderDetail2View() override;

  std::weak_ptr<ui::Button> cateBtn;
  std::weak_ptr<ui::Button> gameBtn;
  std::weak_ptr<ui::Button> areaBtn;
  std::weak_ptr<ui::Button> serverBtn;
  std::weak_ptr<ui::Button> campBtn;
  // What the game, area, server and camp tabs lie on: a row that swipes sideways once a chosen
  // name makes the tabs wider than the page.
  std::weak_ptr<ui::ScrollView> tabScrollView;
  // Heights the page lays out with: the kind tab's row (0 without categoryModel), the jump field
  // (50 shown, 2 hidden) and the table's distance from the bottom (the keyboard's height).
  double cateLayoutH = kKindRowHeight;
  double searchBarLayoutH = kSearchBarHidden;
  double tableViewBottomLayout = 0;
  // The kinds of goods of the bundle list "BasicTypeProfile" (Id: kind code, Name: title).
  DataGameAreaModel::List cateArr;
  // Loaded areas ("全区" first), servers ("全服" first) and camps ("全部" first).
  DataGameAreaModel::List areaArr;
  DataGameAreaModel::List serverArr;
  DataGameAreaModel::List campArr;
  std::weak_ptr<ui::Label> indexLabel;
  bool isIndexShowAnimating = false;
  std::shared_ptr<SearchResultTermModel> gameModel;
  std::shared_ptr<DataGameAreaModel> areaModel;
  std::shared_ptr<DataGameAreaModel> serverModel;
  std::shared_ptr<DataGameAreaModel> campModel;
  // The game section picked by the first typed character; -1 none.
  long long Indexsection = -1;
  // The jump field's text after its last change.
  std::string searchString;
  double tableViewHeight = 0;
  // What the table shows, as sections: the A-Z sections on the game level, one section with
  // the level's entries on the others.
  std::vector<Section> dataArr;
  std::weak_ptr<ui::TextField> searchBar;
  std::weak_ptr<ui::TableView> tableView;
  GameSections gameArr;
  // 1 kind, 2 game, 3 area, 4 server, 5 camp; 0 before the first level shows.
  unsigned long type = 0;
  std::shared_ptr<DataGameListModel> categoryModel;
  std::function<void()> configModel;

  void awakeFromNib() override;
  void layoutSubviews() override;

  // Owners.
  void UIConfig();
  void configUIWithSerarchModel(const std::shared_ptr<SearchDataModel>& model);
  GameSections codeGameArrDataWith(const GameList& games);
  // The games in A-Z sections by the pinyin initial of the first character of their names, "#"
  // last; each game's `section` is set to its group (0-25 for A-Z, 26 for "#").
  static GameSections sectionsOfGames(const GameList& games);
  // (screen width, screen height - 200).
  ui::Size getSize() override;
  void setCategoryModel(const std::shared_ptr<DataGameListModel>& model) { categoryModel = model; }
  void setConfigModel(std::function<void()> block) { configModel = std::move(block); }
  void setType(unsigned long level);
  // Stops the requests, the version check and the index letter's timer.
  void cancelRequests();

  // Steps, public for the owners and for tests.
  void chooseCategoryGameSection();
  void chooseGameWithBasicType(long long kind);
  void updateGameListVersion();
  void btnClick(ui::Button& button);
  void seletedCategoryBasicTypeWithIndexPath(ui::IndexPath indexPath);
  void seletedCategoryBasicTypeConfigUI();
  void clearGameInfo();
  void tableViewOfGameCellSeletedWithIndexPath(ui::IndexPath indexPath);
  void downloadChooseAreaDataWithGameId(const platform::Value& gameId, bool isRefreshTableView);
  void downloadChooseGameServerDataWithAreaId(const platform::Value& areaId);
  void downloadChooseGameCampDataWithGameId(const platform::Value& gameId);
  void clearChooseInfoWithGame();
  void refreshTableDataSourceisCloseCurrentSearchView(bool isClose);
  void downloadBizCategoryCate();
  void codeBizCateDataWithCateArr(const std::vector<std::shared_ptr<DataCategoryCateModel>>& cateArr);
  platform::Value returnCateIdWithBasicType(long long kind,
                                            const std::vector<std::shared_ptr<DataCategoryCateModel>>& cateArr) const;
  void configCategoryModel();
  void textFieldEditingChanged(ui::TextField& textField);
  void getSearchTextResultWithSearchText(const std::string& text);
  void hiddenIndexView();
  // The section title of a game group: "A".."Z", "#" for the rest.
  static std::string titleForGroup(long long group);

  // Table.
  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
  long sectionForSectionIndexTitle(ui::TableView& tableView, const std::string& title, long index) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

  // Jump field.
  void textFieldDidBeginEditing(ui::TextField& textField) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

  // Requests of the page under way (tests wait for them).
  int requestsUnderWay() const;

 private:
  std::shared_ptr<SearchOrderDetail2View> self();
  std::shared_ptr<SearchOrderView> panel() const;
  std::shared_ptr<ui::Button> tabOfLevel(unsigned long level) const;
  // Looks of a tab: the level shown, a chosen entry, a level with nothing chosen.
  static void shownLook(const std::shared_ptr<ui::Button>& tab);
  void chosenLook(const std::shared_ptr<ui::Button>& tab, const std::string& name);
  static void openLook(const std::shared_ptr<ui::Button>& tab);
  void reloadTable();
  void refillDataArr();
  void scrollToFirstRow(bool animated);
  void endEditingText();
  void warn(const std::string& message);
  // The areas of the chosen game (kAreaLevel) or the servers of the chosen area (kServerLevel)
  // arrived: the tab above shows the pick and the page moves to that level. When the server has
  // none, the pick goes and the server's reason shows.
  void levelArrived(unsigned long level, bool exists, const DataGameAreaModel::List& entries,
                    const platform::Value& refusal, bool refresh);
  // The pick that asked for a level's list goes: the game for the areas, the area for the servers.
  void dropPickAbove(unsigned long level);
  void stepSearch(std::size_t position);
  void applyKeyboardHeight(double height);
  long long currentKind() const;

  RequestTracker requests_;
  std::shared_ptr<GameListVersionCheck> versionCheck_;
  platform::TimerHandle indexHideTimer_;
  bool observingKeyboard_ = false;
  bool hideWhenShown_ = false;
};

}  // namespace vorn

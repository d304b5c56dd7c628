#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "foundation/widgets/NotesView.h"

namespace vorn {

class NetSelectKeyWordModel;
class SearchDataModel;
class SearchResultTermModel;

// The keyword entry screen, scene "SearchController" of the storyboard "Search", shown as the
// root of its own navigation container. The search field sits in the navigation bar; below it
// the history of earlier searches ("历史搜索"), and while the user types, a drop-down of the
// server's keyword suggestions. Returning a keyword, picking a suggestion or picking a history
// row opens the result list with a criteria record.
//
// Only the suggestions for the latest text count: each keystroke cancels the request for the
// text before, so a late reply cannot replace newer suggestions. Main run loop only.
class SearchController : public BaseViewController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public ui::TextFieldDelegate,
                         public ui::AlertViewDelegate,
                         public NotesViewDelegate {
 public:
  static constexpr const char* kMatchCell = "CellIdentifierSearch";
  static constexpr const char* kHistoryCell = "CellIdentifierSearchHistory";
  static constexpr double kHistoryRowHeight = 48;
  static constexpr double kHistoryFooterHeight = 48;
  static constexpr double kSuggestionRowHeight = 50;

  ~SearchController() override;

  std::weak_ptr<ui::TextField> searchTextField;
  std::weak_ptr<ui::TableView> tableViewHistory;
  // Local game-name matches; kept hidden.
  std::weak_ptr<ui::TableView> tableView;
  std::vector<std::shared_ptr<SearchDataModel>> dataArrayHistory;
  std::vector<std::shared_ptr<SearchResultTermModel>> dataArray;
  // Every game of the cached game list.
  std::vector<std::shared_ptr<SearchResultTermModel>> searchArr;
  std::string searchString;
  std::shared_ptr<NotesView> notesView;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Storyboard actions.
  void cancleClick();
  void textFieldEditingChanged(ui::TextField& textField);

  void pushSearchDetailController(const std::shared_ptr<SearchDataModel>& model);
  void getSearchKeyWords(const std::string& text);
  void ConfigNotesView(const std::vector<std::string>& suggestions);
  void SearchHistoryData();
  void showSearchHistoryInfo();
  void clearSearchHistoryClick();

  // NotesViewDelegate.
  void chooseNum(const std::string& text) override;

  // Text field.
  bool textFieldShouldBeginEditing(ui::TextField& textField) override;
  bool textFieldShouldEndEditing(ui::TextField& textField) override;
  bool textFieldShouldClear(ui::TextField& textField) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

  // Alert.
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  // Tables.
  long numberOfRowsInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& table, long section) override;
  bool canEditRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle editingStyle,
                          ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  double heightForFooterInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, long section) override;
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView& table,
                                                                               ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

  // The text a history row shows: the game name, "--" and the keyword; either alone when the
  // other is empty.
  static std::string historyTitle(const SearchDataModel& entry);

 private:
  bool isHistoryTable(const ui::TableView& table) const;
  void cancelSuggestions();
  void layoutSearchField();

  std::shared_ptr<NetSelectKeyWordModel> suggestionRequest_;
};

}  // namespace vorn

#pragma once

#include <memory>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/core/Value.h"
#include "platform/ui/Forward.h"

namespace vorn {

class DataGameListModel;
class SearchOrderDetail2View;

// The screen on which a buyer who starts from a kind of goods picks the game, area, server and
// camp (scene "ChooseGoodsViewController" of the storyboard "Main", opened with a fresh
// selection whose basictype is the kind). It holds the game chooser page in its choose-goods
// setting and, above it, a strip with the last three games chosen ("CategoryHistory" in the user
// defaults, newest first). A complete choice goes into that history and opens the search result
// list for it. Main run loop only.
class ChooseGoodsViewController : public BaseViewController, public ChooseGoodsScreen {
 public:
  static constexpr double kStripHeight = 44;
  static constexpr long kFirstHistoryTag = 101;
  static constexpr double kFadeDuration = 0.25;

  ~ChooseGoodsViewController() override;

  std::vector<std::shared_ptr<DataGameListModel>> historyChoosedGameRecordArr;
  std::shared_ptr<SearchOrderDetail2View> categoryChooseView;
  std::weak_ptr<ui::Label> firstSegLabel;
  std::weak_ptr<ui::Label> secondSegLabel;
  // model: the selection it was opened with, from ChooseGoodsScreen.
  std::weak_ptr<ui::View> categoryHistoryRecordView;
  std::weak_ptr<ui::Button> histroyRecord1Btn;
  std::weak_ptr<ui::Button> historyRecord2Btn;
  std::weak_ptr<ui::Button> historyRecord3Btn;
  // What the history buttons and separators lie on within the strip (it swipes sideways).
  std::weak_ptr<ui::ScrollView> historyScrollView;

  void setModel(const std::shared_ptr<DataGameListModel>& selection) { model = selection; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  void chooseOperationMethod(const std::shared_ptr<DataGameListModel>& record);
  void chooseHistoryGame(ui::Button& button);
  void configHistory();
  void showHistoryChoosedGameRecord();

  // The history as stored: its dictionaries, newest first (none when it does not read).
  static std::vector<platform::Value> storedHistory();

 private:
  std::vector<std::shared_ptr<ui::Button>> historyButtons() const;
  // Each button a third of the screen, or as wide as its game's name needs: side by side.
  void layoutHistoryButtons();
};

}  // namespace vorn

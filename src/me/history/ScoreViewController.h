#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseViewController.h"
#include "me/requests/ScoreDetailModel.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"

namespace vorn {

// The score history: the total above the list of score changes, 20 at a time and paged by the
// time of the last record shown. Pulling down reloads the total and the first page, pulling up
// appends the next page; the last page fetched is kept on the device and shows at once on the
// next visit. Main run loop only.
class ScoreViewController : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  std::weak_ptr<ui::Label> allCreditLabel;
  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<ui::View> headView;
  ScoreDetailModel::List dataArray;
  bool isRefreshing = false;
  bool loadMore = false;

  void loadView() override;
  void viewDidLoad() override;
  std::string className() const override { return "ScoreViewController"; }

  void loadUserAllScore();
  void loadScoreDetailWithDate(const std::string& time);
  void configScoreData();
  void creatRefresh();
  void endRefresh();
  void backClick();

  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override { return 60; }

 private:
  void pullDown();
  void pullUp();
};

// Registers "ScoreViewController" of "MyVorn".
void registerScoreHistoryScenes();

}  // namespace vorn

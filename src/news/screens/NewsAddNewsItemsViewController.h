#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "platform/core/Value.h"
#include "platform/ui/TableView.h"

namespace vorn {

class NewsItem;

// The channel chooser ("频道定制"): every stored channel with a tick while it is chosen and a
// "new" mark while it is new. A tap ticks or unticks a channel (the default channel, id 2,
// stays chosen) and stores the choice at once; leaving the chooser makes every channel old.
// Main run loop only.
class NewsAddNewsItemsViewController : public BaseViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
 public:
  static constexpr long long kDefaultChannelId = 2;

  std::weak_ptr<ui::TableView> tableView;
  std::vector<std::shared_ptr<NewsItem>> dataArr;
  // Chosen channel id as decimal text -> the id.
  platform::Value selectedDict;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  std::string className() const override { return "NewsAddNewsItemsViewController"; }

  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  bool isChosen(const NewsItem& item) const;
};

}  // namespace vorn

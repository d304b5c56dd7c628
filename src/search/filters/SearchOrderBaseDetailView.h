#pragma once

#include <memory>

#include "catalogue/requests/NetChooseGameCampModel.h"
#include "net/ScreenRequests.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace vorn {

class GameListVersionCheck;

// Base of the pages that drop down from the filter panels (sort page, sift page, game chooser):
// a view that clips its content, knows the size it takes when open, and sets up the rows of its
// tables. The panels collapse a page to height 0 and grow it by getSize() to open it.
// Main run loop only.
class SearchOrderBaseDetailView : public ui::View, public ui::TableViewDelegate {
 public:
  explicit SearchOrderBaseDetailView(const ui::Rect& frame = {});

  // The kind of goods the page serves (0 equipment, 1 game gold, 2 account, 14 all kinds).
  long long goodType = 0;
  // Stores the kind; pages that depend on it do more.
  virtual void setGoodType(long long type);

  void awakeFromNib() override;
  // The size the page takes when open: (screen width, 0) here.
  virtual ui::Size getSize();

  // Rows of the page's tables run from edge to edge.
  void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, ui::IndexPath indexPath) override;

 protected:
  // Stops a chooser page's game-list version check and lets it go: nothing of it runs afterwards.
  static void stopVersionCheck(std::shared_ptr<GameListVersionCheck>& check);

  // Starts a chooser page's request for the game's camps, the list led by "全部", recorded in the
  // page's tracker; `arrived(page, request)` runs while the page lives.
  template <class Page, class Arrived>
  static void startCampRequest(RequestTracker& requests, Page& page, const platform::Value& gameId, Arrived arrived) {
    auto request = NetRestDoBaseModel::create<NetChooseGameCampModel>();
    request->isExistAllCamp = true;
    startGuardedRequest(
        requests, page, request,
        [&](auto success, auto failure) {
          request->getDataWithParaInfo(request->getGameCampParaInfo(gameId), success, failure);
        },
        std::move(arrived));
  }
};

}  // namespace vorn

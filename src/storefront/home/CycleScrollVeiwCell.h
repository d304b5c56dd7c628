#pragma once

#include <memory>

#include "platform/ui/CycleBannerView.h"
#include "platform/ui/Forward.h"
#include "storefront/home/IndexBaseCell.h"

namespace vorn {

// A home row that cycles through the module's elements as a banner (module type 101), one
// picture a page; a tapped page is counted ("scollerRoad1" for the first page) and reported.
// The banner's timer stops when the cell goes.
class CycleScrollVeiwCell : public IndexBaseCell, public ui::CycleBannerDataSource, public ui::CycleBannerDelegate {
 public:
  CycleScrollVeiwCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
  ~CycleScrollVeiwCell() override;

  std::shared_ptr<ui::CycleBannerView> cycleScrollView;
  std::shared_ptr<ui::ImageView> image;  // the page made last

  void layoutShowInfo(const std::shared_ptr<IndexModuleDataModel>& model) override;

  long numberOfPages() override;
  std::shared_ptr<ui::View> pageAtIndex(long index) override;
  void didClickPage(ui::CycleBannerView& banner, long index) override;
  void releaseCycleView();
  // Gives the page shown the name its element goes by (the delegate's), "cyclePage" without one.
  void nameShownPage();

 private:
  long shownPage_ = -1;
  // The banner holds its data source and delegate weakly; the cell is shared only once made.
  void connectBanner();
};

}  // namespace vorn

/*
 * Fills a banner from the module the cell was last given and passes taps on. layoutShowInfo takes
 * the module, connects the cell as the banner's data source and delegate, then reloads; the banner
 * asks back through numberOfPages and pageAtIndex, and a tap arrives at didClickPage. The cell
 * keeps just the page made last, so naming works on that one.
 */
#include "storefront/home/CycleScrollVeiwCell.h"

#include "platform/outside/Analytics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "storefront/home/IndexModuleDataModel.h"

namespace vorn {

CycleScrollVeiwCell::CycleScrollVeiwCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : IndexBaseCell(style, reuseIdentifier) {
  // The height starts at 0 because the row's height is known only once layoutShowInfo has a
  // module.
  cycleScrollView =
      std::make_shared<ui::CycleBannerView>(ui::Rect{0, 0, ui::screenWidth(), 0});
  cycleScrollView->setName("cycleScrollView");
  contentView()->addSubview(cycleScrollView);
}

CycleScrollVeiwCell::~CycleScrollVeiwCell() { releaseCycleView(); }

void CycleScrollVeiwCell::connectBanner() {
  // A data source already set means a reused cell is still connected. This can't run in the
  // constructor, where shared_from_this has no owner to share yet.
  if (!cycleScrollView || cycleScrollView->dataSource()) return;
  auto self = std::dynamic_pointer_cast<CycleScrollVeiwCell>(shared_from_this());
  cycleScrollView->setDataSource(self);
  cycleScrollView->setDelegate(self);
}

void CycleScrollVeiwCell::layoutShowInfo(const std::shared_ptr<IndexModuleDataModel>& module) {
  takeModule(module);
  if (!cycleScrollView) return;
  connectBanner();
  // takeModule has set cellHeight by now; this frame and the pages made by the reload both depend
  // on it.
  cycleScrollView->setFrame({0, 0, ui::screenWidth(), cellHeight});
  cycleScrollView->reloadData();
}

long CycleScrollVeiwCell::numberOfPages() { return model ? static_cast<long>(model->Element.size()) : 0; }

std::shared_ptr<ui::View> CycleScrollVeiwCell::pageAtIndex(long index) {
  if (image) image->removeFromSuperview();
  image = std::make_shared<ui::ImageView>(ui::Rect{0, 0, ui::screenWidth(), cellHeight});
  image->setName("cyclePage");
  // An index out of range still returns a blank page named "cyclePage", and shownPage_ keeps its
  // earlier value.
  if (model && index >= 0 && static_cast<std::size_t>(index) < model->Element.size()) {
    shownPage_ = index;
    nameShownPage();
    const std::string picture = model->Element[static_cast<std::size_t>(index)]->PicUrl.stringValue();
    if (picture.empty()) image->setBackgroundColor(ui::Color::whiteColor());
    showPicture(*image, picture);
  }
  return image;
}

void CycleScrollVeiwCell::nameShownPage() {
  if (!image || !model || shownPage_ < 0 || static_cast<std::size_t>(shownPage_) >= model->Element.size()) return;
  auto listener = delegate.lock();
  const std::string name = listener ? listener->nameOfElement(*model->Element[static_cast<std::size_t>(shownPage_)]) : "";
  image->setName(name.empty() ? "cyclePage" : name);
}

void CycleScrollVeiwCell::didClickPage(ui::CycleBannerView& banner, long index) {
  if (!model || index < 0 || static_cast<std::size_t>(index) >= model->Element.size()) return;
  // With no delegate left, a tap is neither counted nor reported.
  if (delegate.expired()) return;
  platform::outside::Analytics::shared()->event("scollerRoad" + std::to_string(index + 1));
  report(index);
}

// The reset at the end makes a later call return at once, so an early release and the destructor's
// can both run.
void CycleScrollVeiwCell::releaseCycleView() {
  if (!cycleScrollView) return;
  cycleScrollView->stopTimer();
  cycleScrollView->setDelegate(nullptr);
  cycleScrollView->setDataSource(nullptr);
  cycleScrollView.reset();
}

}  // namespace vorn

/*
 * Shows the reason an offer is not for sale to this user. setModel starts with the offer's status
 * and then checks the logged-in user against the seller, so the later check has the last word on
 * the text.
 */
#include "storefront/detail/CommodityDetailStatusCell.h"

#include "foundation/OperationHelp.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

CommodityDetailStatusCell::CommodityDetailStatusCell(const std::string& reuseIdentifier)
    : CommodityDetailBaseCell(reuseIdentifier) {
  const double width = ui::screenWidth();
  auto image = std::make_shared<ui::ImageView>(ui::Rect{15, 10, 20, 20});
  image->setName("statusImage");
  image->setImage(ui::Image::imageNamed("CommodityStatusImage"));
  contentView()->addSubview(image);
  statusImage = image;
  auto title = addLabel("statusTitle", ui::Rect{45, 10, width - 60, 20}, 14);
  title->setTextColor(ui::Color::whiteColor());
  statusTitle = title;
}

void CommodityDetailStatusCell::awakeFromNib() {
  CommodityDetailBaseCell::awakeFromNib();
  // The title has a fixed frame, so a long reason shrinks its font to fit the width.
  if (auto title = statusTitle.lock()) title->setAdjustsFontSizeToFitWidth(true);
}

void CommodityDetailStatusCell::setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) {
  CommodityDetailBaseCell::setModel(offer);
  setBackgroundColor(ui::Color::colorWithWhite(0.53));
  auto title = statusTitle.lock();
  if (!title || !offer) return;
  const long long status = offer->NotBuyStatus.value_or(0);
  if (status != 0) {
    // The offer's own explanation goes first; the general text for the status code serves only
    // when that is absent or empty.
    const std::string reason = offer->GameRestoreInfo.value_or("");
    title->setText(!reason.empty() ? reason
                                   : OperationHelp::getNotBuyStatus(static_cast<unsigned long long>(status)));
  }
  auto user = NetCenter::defaultCenter()->loginUser();
  // Being the seller outranks the reasons above, so this replaces a text already set. PostUserId
  // is tested before it is read.
  if (user && user->isLogin && offer->PostUserId && *offer->PostUserId == user->UserID) {
    title->setText("不能购买自己出售商品");
  }
}

}  // namespace vorn

/*
 * Gives the home rows their common steps: taking over a module, placing its elements side by side,
 * showing a picture text and reporting a tap. A row calls takeModule first, because elementFrame
 * and report read what it stores.
 */
#include "storefront/home/IndexBaseCell.h"

#include "foundation/kit/UIKitHelper.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "storefront/home/IndexModuleDataModel.h"

namespace vorn {

namespace {

bool isRemote(const std::string& picUrl) { return picUrl.rfind("http://", 0) == 0; }

// The app's picture a text names: none for an address other than http's (an https one among
// them), which no picture of the app's resources is named.
std::shared_ptr<ui::Image> resourcePicture(const std::string& picUrl) {
  if (picUrl.find("://") != std::string::npos) return nullptr;
  return ui::Image::imageNamed(picUrl);
}

}  // namespace

void IndexBaseCell::showPicture(ui::ImageView& view, const std::string& picUrl) {
  // An empty text leaves the view's present picture untouched.
  if (picUrl.empty()) return;
  if (isRemote(picUrl)) {
    view.setImageWithURL(picUrl);
  } else {
    view.setImage(resourcePicture(picUrl));
  }
}

void IndexBaseCell::showPicture(ui::Button& button, const std::string& picUrl) {
  if (picUrl.empty()) return;
  if (isRemote(picUrl)) {
    button.setImageWithURL(picUrl, ui::ControlStates::Normal);
  } else {
    button.setImage(resourcePicture(picUrl), ui::ControlStates::Normal);
  }
}

void IndexBaseCell::takeModule(const std::shared_ptr<IndexModuleDataModel>& module) {
  contentView()->setBackgroundColor(UIKitHelper::colorWithHexString(module ? module->BackColor.stringValue() : ""));
  model = module;
  // A null module gives height 0 and leaves model null, so report then does nothing.
  cellHeight = module ? module->heightForWidth(ui::screenWidth()) : 0;
}

ui::Rect IndexBaseCell::elementFrame(std::size_t index, std::size_t count) const {
  const double width = ui::screenWidth();
  const double gap = model ? model->VerticalGap.doubleValue() : 0;
  const double n = static_cast<double>(count);
  // The count must not be 0. With width 320, gap 10 and 3 elements, w is (320 - 20) / 3 = 100, and
  // the frames start at 0, 110 and 220.
  const double w = (width - gap * (n - 1)) / n;
  return {static_cast<double>(index) * (w + gap), 0, w, cellHeight};
}

void IndexBaseCell::report(long index) {
  if (!model || index < 0 || static_cast<std::size_t>(index) >= model->Element.size()) return;
  if (auto listener = delegate.lock()) listener->eventByClickWithModel(model->Element[static_cast<std::size_t>(index)]);
}

}  // namespace vorn

/*
 * Rebuilds a row of picture buttons from a module and turns a tap back into its element.
 * layoutShowInfo stores each element's position in its button's tag, and buttonClick reads it back
 * for report.
 */
#include "storefront/home/IndexButtonViewCell.h"

#include "foundation/kit/UIKitHelper.h"
#include "platform/ui/Button.h"
#include "storefront/home/IndexModuleDataModel.h"

namespace vorn {

void IndexButtonViewCell::layoutShowInfo(const std::shared_ptr<IndexModuleDataModel>& module) {
  // Old buttons go first, even for a null module; otherwise a reused cell would stack new ones
  // over them.
  UIKitHelper::removeAllSubViewsWithView(contentView());
  takeModule(module);
  if (!model) return;
  const auto& elements = model->Element;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::whiteColor());
    button->setFrame(elementFrame(i, elements.size()));
    showPicture(*button, elements[i]->PicUrl.stringValue());
    button->setTag(static_cast<long>(i) + 1);
    button->setName("indexButton" + std::to_string(i + 1));
    button->addTarget(this, &IndexButtonViewCell::buttonClick, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(button);
  }
}

void IndexButtonViewCell::buttonClick(ui::Button& button) { report(button.tag() - 1); }

}  // namespace vorn

/*
 * Lays out title buttons in a row and moves an underline to the chosen one.
 * configUIWithModuleArray comes first, once per bar, since it adds views without removing any and
 * setType finds the buttons by the tags given there. Presses and setType meet in choose, which
 * keeps a single title selected.
 */
#include "foundation/widgets/ScrollTitleView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

const ui::Color kOrange = ui::Color::rgb255(255, 102, 0);
const ui::Color kTitleGrey = ui::Color::rgb255(106, 106, 106);
const ui::Color kLineGrey = ui::Color::rgb255(215, 217, 215);

}  // namespace

ScrollTitleView::ScrollTitleView(const ui::Rect& frame) : ui::View(frame) {}

void ScrollTitleView::configUIWithModuleArray(const std::vector<std::string>& moduleArray) {
  const double count = static_cast<double>(moduleArray.size());
  // No titles: no places, and the underline has no width to take.
  const double width = count > 0 ? ui::screenWidth() / count : 0;
  const double height = bounds().height();
  for (std::size_t i = 0; i < moduleArray.size(); ++i) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTitle(moduleArray[i], ui::ControlStates::Normal);
    button->setTitleColor(kTitleGrey, ui::ControlStates::Normal);
    button->setTitleColor(kOrange, ui::ControlStates::Selected);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    // On a screen 390 wide three titles get 130 each, starting at 0, 130 and 260. The 2 points
    // left free below them hold the underline.
    button->setFrame({width * static_cast<double>(i), 0, width, height - 2});
    button->addTarget(this, &ScrollTitleView::buttonClick, ui::ControlEvent::TouchDown);
    button->setTag(kFirstTag + static_cast<long>(i));
    addSubview(button);
  }
  lineLabel = std::make_shared<ui::Label>(ui::Rect{0, height - 2, width, 2});
  lineLabel->setBackgroundColor(kOrange);
  addSubview(lineLabel);
  auto bottomLine = std::make_shared<ui::View>(ui::Rect{0, height - 0.5, bounds().width(), 0.5});
  bottomLine->setBackgroundColor(kLineGrey);
  addSubview(bottomLine);
}

void ScrollTitleView::setType(long long index) {
  // Index 1 looks for tag 102. An index without a button changes nothing, so the former choice
  // stays.
  auto button = std::dynamic_pointer_cast<ui::Button>(viewWithTag(static_cast<long>(index) + kFirstTag));
  if (!button) return;
  choose(*button);
  if (lineLabel) lineLabel->setCenter({button->center().x, lineLabel->center().y});
}

void ScrollTitleView::buttonClick(ui::Button& button) {
  // Keeps the bar alive through the delegate call, which may release it; the lines after it still
  // use members.
  auto keep = weak_from_this().lock();
  if (auto target = delegate.lock()) target->scrollTitleViewDidSeletedIndex(button.tag() - kFirstTag);
  const double x = button.center().x;
  if (auto line = lineLabel) {
    // The closure shares ownership of the underline, so the slide does not depend on the bar.
    ui::View::animate(0.2, [line, x] { line->setCenter({x, line->center().y}); });
  }
  choose(button);
}

void ScrollTitleView::choose(ui::Button& button) {
  // The old title is cleared before the new one is set. In the reverse order, pressing the chosen
  // title again would leave it unselected.
  if (auto previous = seletedBtn.lock()) previous->setSelected(false);
  button.setSelected(true);
  seletedBtn = std::static_pointer_cast<ui::Button>(button.shared_from_this());
}

}  // namespace vorn

/*
 * Lays out nine small round dots and colours those a pattern text names. showWithPassWord only
 * adds colour, so showNormal has to run first when another pattern was shown before.
 */
#include "account/gesture/GestureIndicator.h"

#include "account/gesture/GesturePassWord.h"

namespace vorn {

namespace {

constexpr int kDots = 9;
constexpr double kDot = 7;

}  // namespace

void GestureIndicator::awakeFromNib() {
  ui::View::awakeFromNib();
  // Loading again replaces the earlier dots instead of stacking a second set on them.
  for (const auto& dot : indicators) dot->removeFromSuperview();
  indicators.clear();
  // Distance between neighbouring centres, chosen so that three dots span the full width: at width
  // 47 it is (47 - 21) / 2 + 7 = 20, with centres at 3.5, 23.5 and 43.5.
  const double step = (bounds().size.width - 3 * kDot) / 2 + kDot;
  for (int i = 0; i < kDots; ++i) {
    auto dot = std::make_shared<ui::View>(ui::Rect(0, 0, kDot, kDot));
    dot->setCornerRadius(kDot / 2);
    dot->setBackgroundColor(ui::Color::whiteColor());
    dot->setBorderColor(ui::Color::lightGrayColor());
    dot->setBorderWidth(1);
    dot->setCenter(ui::Point{step * (i % 3) + kDot / 2, step * (i / 3) + kDot / 2});
    indicators.push_back(dot);
    addSubview(dot);
  }
}

void GestureIndicator::showWithPassWord(const std::string& passWord) {
  for (char c : passWord) {
    // Only the digits of the grid name a dot; anything else in the text is passed over.
    if (c < '0' || c > '8') continue;
    const auto index = static_cast<std::size_t>(c - '0');
    if (index < indicators.size()) indicators[index]->setBackgroundColor(GesturePassWord::normalColor());
  }
}

void GestureIndicator::showNormal() {
  for (const auto& dot : indicators) dot->setBackgroundColor(ui::Color::whiteColor());
}

}  // namespace vorn

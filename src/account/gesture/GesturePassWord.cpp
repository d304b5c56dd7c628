/*
 * Turns a pan over nine buttons into a pattern text and a drawn trail. trackTouch lights each
 * newly reached button and adds it to lines, which drawRect follows, and to currentPassWord, which
 * the delegate gets when the finger lifts. The trail outlives the gesture until the owner calls
 * showNormailStatus, which empties it and makes the points idle again.
 */
#include "account/gesture/GesturePassWord.h"

#include "account/gesture/GestureButton.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

constexpr int kPoints = 9;
constexpr double kTopMargin = 15;
constexpr double kBottomExtra = 35;
constexpr double kLineWidth = 5;

struct Metrics {
  double width;
  double side;
  double gap;
};

Metrics metrics() {
  const double width = ui::screenWidth();
  const double side = width > 375 ? 92 : 70;
  // Three points and four equal gaps fill the width: at 375 the side is 70 and the gap (375 - 210)
  // / 4 = 41.25, at 414 they are 92 and 34.5.
  return {width, side, (width - 3 * side) / 4};
}

}  // namespace

ui::Size GesturePassWord::getPassWordSize() {
  const Metrics m = metrics();
  // Only the two gaps between the rows count. Of the extra 35, 15 go to the top margin and 20 stay
  // free below the last row.
  return {m.width, 3 * m.side + 2 * m.gap + kBottomExtra};
}

void GesturePassWord::awakeFromNib() {
  ui::View::awakeFromNib();
  currentColor = normalColor();
  setBackgroundColor(ui::Color::whiteColor());
  // A repeated call must not leave a second recogniser or a second set of points behind.
  if (panGesture) removeGestureRecognizer(panGesture.get());
  panGesture = std::make_shared<ui::PanGestureRecognizer>();
  panGesture->addTarget(this, &GesturePassWord::panGestureAction);
  lines.clear();
  currentPassWord.clear();
  addGestureRecognizer(panGesture);
  for (const auto& button : gestureButtons) button->removeFromSuperview();
  gestureButtons.clear();
  const Metrics m = metrics();
  for (int i = 0; i < kPoints; ++i) {
    auto button = std::make_shared<GestureButton>(ui::Rect(0, 0, m.side, m.side));
    button->setName("gestureButton" + std::to_string(i));
    // Index 5 is column 2, row 1: at width 375 its centre lies at x = 41.25 + 35 + 2 * 111.25 =
    // 298.75 and y = 35 + 15 + 111.25 = 161.25.
    button->setCenter(ui::Point{m.gap + m.side / 2 + (m.side + m.gap) * (i % 3),
                                m.side / 2 + kTopMargin + (m.side + m.gap) * (i / 3)});
    addSubview(button);
    gestureButtons.push_back(button);
  }
}

void GesturePassWord::showErrorStatus() {
  currentColor = ui::Color::redColor();
  for (const auto& button : lines) button->showError();
  setNeedsDisplay();
}

void GesturePassWord::showNormailStatus() {
  currentColor = normalColor();
  lines.clear();
  setNeedsDisplay();
  for (const auto& button : gestureButtons) button->disActive();
}

void GesturePassWord::panGestureAction(ui::GestureRecognizer& sender) {
  trackTouch(sender.state(), sender.locationInView(this));
}

void GesturePassWord::trackTouch(ui::GestureRecognizerState state, ui::Point location) {
  if (state == ui::GestureRecognizerState::Ended) {
    // The text is handed over before it is cleared, and is empty when the finger reached no point.
    if (auto owner = delegate.lock()) owner->gesturePassWordInputFinished(currentPassWord);
    currentPassWord.clear();
    return;
  }
  currentPoint = location;
  for (std::size_t i = 0; i < gestureButtons.size(); ++i) {
    const auto& button = gestureButtons[i];
    const ui::Rect f = button->frame();
    const bool inside = location.x >= f.origin.x && location.x <= f.origin.x + f.size.width &&
                        location.y >= f.origin.y && location.y <= f.origin.y + f.size.height;
    if (!inside || button->isActivie) continue;
    button->Active();
    lines.push_back(button);
    const char digit = static_cast<char>('0' + i);
    // The flag alone does not rule out a repeat: a showNormailStatus that falls within a gesture
    // clears it, and the point could then enter its digit twice.
    if (currentPassWord.find(digit) == std::string::npos) currentPassWord.push_back(digit);
  }
  setNeedsDisplay();
}

void GesturePassWord::drawRect(const ui::Rect&, ui::GraphicsContext& context) {
  if (lines.empty()) return;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The last point is joined to the finger's latest position, the others to their successor.
    const ui::Point to = i + 1 < lines.size() ? lines[i + 1]->center() : currentPoint;
    context.drawLine(lines[i]->center(), to, currentColor, kLineWidth);
  }
}

}  // namespace vorn

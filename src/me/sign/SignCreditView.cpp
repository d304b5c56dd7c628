/*
 * Runs the sign-in card from the tap to the ticked day. UIConfigOfGetScore opens the bonus and
 * starts a ring pulse; its completion calls pulseEnded, which starts the next pulse, plays the
 * "+N" or settles the button's title, depending on the two public flags. A tap sends the collect
 * request, and a good answer is written to CreditViewModel before the flags change, so that the
 * animations read the new day. awakeFromNib has to run before a look is applied, and the card must
 * be owned by a shared_ptr, since the animations take weak references from it.
 */
#include "me/sign/SignCreditView.h"

#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/CustomCircleView.h"
#include "me/requests/CreditViewModel.h"
#include "me/requests/NetSignModel.h"
#include "me/sign/SignCreditDayView.h"
#include "net/NetError.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "platform/core/RunLoop.h"
#include "session/NetCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

constexpr long long kFirstDayTag = 11;
constexpr long long kCycleDays = 3;
constexpr const char* kAddCreditKey = "addCreditY";
// The service's code of a collect that failed.
constexpr long long kCollectFailed = -3;
const ui::Color kCreditLineGrey = ui::Color::rgb255(215, 217, 215);

void warn(const std::string& text) { UIKitHelper::showWarningTopAlertNavViewOfMessage(text, 2.0); }

// The parent keeps the new view alive, so the caller can store the result in a weak outlet.
template <class T>
std::shared_ptr<T> place(ui::View& parent, ui::Rect frame, const std::string& name) {
  auto view = std::make_shared<T>(frame);
  view->setName(name);
  parent.addSubview(view);
  return view;
}

// The card's buttons, as the interface file makes them.
std::shared_ptr<ui::Button> placeButton(ui::View& parent, ui::Rect frame, const std::string& name) {
  auto button = ui::Button::outlet(frame);
  button->setName(name);
  parent.addSubview(button);
  return button;
}

}  // namespace

SignCreditView::SignCreditView() : ui::View(ui::Rect{0, 0, ui::screenWidth(), kHeight}) {
  // The card as the interface file lays it out: the total at the top, the ring and the collect
  // button in the middle, the three markers below, the history button at the bottom.
  const double width = bounds().width();
  auto score = place<ui::Label>(*this, {0, 30, width, 40}, "scoreLabel");
  score->setTextAlignment(ui::TextAlignment::Center);
  scoreLabel = score;
  auto ring = place<CustomCircleView>(*this, {width / 2 - 70, 90, 140, 140}, "circleView");
  circleView = ring;
  auto button = placeButton(*this, {width / 2 - 55, 105, 110, 110}, "creditGetButton");
  button->setTitle("领集分");
  button->addTarget(this, &SignCreditView::creditGetButtonClick, ui::ControlEvent::TouchUpInside);
  creditGetButton = button;
  auto added = place<ui::Label>(*this, {width / 2 - 40, 60, 80, 30}, "addCreditLabel");
  added->setTextAlignment(ui::TextAlignment::Center);
  addCreditLabel = added;
  // Two margins and two gaps of 20 are taken off the width: at 320 points each marker is (320 -
  // 80) / 3 = 80 wide, at x 20, 120 and 220.
  const double markerWidth = (width - 80) / 3;
  const char* names[kCycleDays] = {"creditFirstDay", "creditSecondDay", "creditThirdDay"};
  std::weak_ptr<SignCreditDayView>* outlets[kCycleDays] = {&creditFirstDay, &creditSecondDay, &creditThirdDay};
  const char* captions[kCycleDays] = {"第1天 +5", "第2天 +5", "第3天 +10"};
  for (long long day = 0; day < kCycleDays; ++day) {
    auto marker = place<SignCreditDayView>(*this, {20 + day * (markerWidth + 20), 270, markerWidth, 60}, names[day]);
    marker->setTag(static_cast<long>(kFirstDayTag + day));
    auto caption = std::make_shared<ui::Label>(ui::Rect{0, 20, markerWidth, 20});
    caption->setText(captions[day]);
    caption->setTextAlignment(ui::TextAlignment::Center);
    // Below the tick, so that the caption cannot cover it.
    marker->insertSubviewBelow(caption, marker->successIcon.get());
    *outlets[day] = marker;
  }
  auto history = placeButton(*this, {0, 360, width, 50}, "allCreditButton");
  history->setTitle("集分明细");
  allCreditButton = history;
  auto line = place<ui::View>(*this, {0, kHeight - 1, width, 1}, "bottomLine");
  line->setBackgroundColor(kCreditLineGrey);
  bottomLine = line;
}

SignCreditView::~SignCreditView() = default;

// Half of the button's height of 110 gives a radius of 55 and so a circle. The ring goes behind
// the button, and both the ring and the "+N" label stay at alpha 0 until their animations show
// them. The total is the saved one until an answer brings another.
void SignCreditView::awakeFromNib() {
  ui::View::awakeFromNib();
  auto button = creditGetButton.lock();
  auto ring = circleView.lock();
  button->layer().setCornerRadius(button->bounds().height() / 2);
  button->setClipsToBounds(true);
  insertSubviewBelow(ring, button.get());
  ring->setAlpha(0);
  addCreditLabel.lock()->setAlpha(0);
  scoreLabel.lock()->setText(CreditViewModel::getScore());
}

// Day 1 is looked up by tag 11 and day 3 by tag 13. Day 0 or 4 gives null, so callers can pass a
// day count unchecked but must test the result.
std::shared_ptr<SignCreditDayView> SignCreditView::dayView(long long n) {
  if (n < 1 || n > kCycleDays) return nullptr;
  return std::dynamic_pointer_cast<SignCreditDayView>(viewWithTag(static_cast<long>(kFirstDayTag - 1 + n)));
}

// With a saved day of 1, marker 1 gets its tick and marker 2 turns orange. With 3 the day becomes
// 0, and neither a tick nor a highlight is set.
void SignCreditView::UIConfigOfGetScore() {
  auto button = creditGetButton.lock();
  button->setTitle("领集分");
  button->setEnabled(true);
  isOpenCircleAnimation = true;
  circleViewOpenAnimation();
  long long day = CreditViewModel::getSignDay();
  // A completed cycle shows as a new one.
  if (day == kCycleDays) day = 0;
  if (day != 0)
    if (auto next = dayView(day + 1)) next->setHighlighted(true);
  canSeletedSignViewWithIndex(day);
}

void SignCreditView::UIConfigIsSigned() {
  auto button = creditGetButton.lock();
  circleView.lock()->setCenter(button->center());
  button->setTitle("已领取");
  button->setEnabled(false);
  // Does not cut a running pulse short; it keeps pulseEnded from starting another.
  isOpenCircleAnimation = false;
  canSeletedSignViewWithIndex(CreditViewModel::getSignDay());
}

// A count of 0 does nothing, and days past 3 are skipped because dayView gives no marker for them.
void SignCreditView::canSeletedSignViewWithIndex(long long n) {
  for (long long day = 1; day <= n; ++day)
    if (auto marker = dayView(day)) marker->successIcon->setHidden(false);
}

void SignCreditView::circleViewOpenAnimation() {
  // One pulse at a time: a look applied again while one runs lets it run on.
  if (isPulsing()) return;
  auto ring = circleView.lock();
  // The previous pulse left the ring at scale 1.3 and alpha 0, so each one starts by resetting
  // both.
  ring->setTransform(ui::AffineTransform::makeScale(1, 1));
  ring->setAlpha(1);
  pulsing_ = true;
  // The completion holds the card weakly, so the repeating pulse does not keep a removed card
  // alive.
  std::weak_ptr<SignCreditView> weak = std::static_pointer_cast<SignCreditView>(shared_from_this());
  ui::View::animateWithDuration(
      kPulseDuration,
      [ring] {
        ring->setTransform(ui::AffineTransform::makeScale(1.3, 1.3));
        ring->setAlpha(0);
      },
      [weak](bool) {
        if (auto self = weak.lock()) self->pulseEnded();
      });
}

void SignCreditView::pulseEnded() {
  // Cleared first: circleViewOpenAnimation returns at once while it is set, and the pulses would
  // stop after one.
  pulsing_ = false;
  // Tested before isGetScoreSuccess, so a collect has to clear this flag for its "+N" to play.
  if (isOpenCircleAnimation) {
    circleViewOpenAnimation();
  } else if (isGetScoreSuccess) {
    showAddCreditAnimation();
  } else {
    creditGetButton.lock()->setTitle("已领取", ui::ControlStates::Disabled);
  }
}

// Relies on the collect having saved its day already: day 3 gives "+10" and the others "+5", as on
// the markers' captions.
void SignCreditView::showAddCreditAnimation() {
  auto label = addCreditLabel.lock();
  label->setText(CreditViewModel::getSignDay() == kCycleDays ? "+10" : "+5");
  label->setTransform(ui::AffineTransform::identity());
  label->setAlpha(1);
  label->layer().removeAnimationForKey(kAddCreditKey);
  auto rise = std::make_shared<ui::KeyframeAnimation>("position.y");
  rise->values = {0, -40};
  // The offset is added to the layer's own position, so the label rises 40 points from wherever it
  // is laid out and its frame stays unchanged.
  rise->additive = true;
  rise->timingFunction = "linear";
  rise->duration = 1.5;
  label->layer().addAnimation(rise, kAddCreditKey);
  std::weak_ptr<SignCreditView> weak = std::static_pointer_cast<SignCreditView>(shared_from_this());
  // The swell starts in a later turn of the run loop, after the label has been put back to normal
  // size and full opacity above.
  platform::RunLoop::main().post([weak, label] {
    ui::View::animateWithDuration(
        kAddCreditDuration,
        [label] {
          label->setTransform(ui::AffineTransform::makeScale(3, 3));
          label->setAlpha(0);
        },
        [weak](bool) {
          auto self = weak.lock();
          if (!self) return;
          self->selectedSignViewStatus();
          self->creditGetButton.lock()->setTitle("已领取", ui::ControlStates::Disabled);
        });
  });
}

// Ticks the earlier days plainly and lets only the new tick grow from a tenth of its size. For day
// 2, marker 1 is ticked at once while marker 2 springs in and loses its orange border. A saved day
// outside 1 to 3 has no marker to animate.
void SignCreditView::selectedSignViewStatus() {
  const long long day = CreditViewModel::getSignDay();
  if (day > 1) canSeletedSignViewWithIndex(day - 1);
  auto marker = dayView(day);
  if (!marker) return;
  marker->successIcon->setHidden(false);
  marker->successIcon->setTransform(ui::AffineTransform::makeScale(0.1, 0.1));
  ui::View::animateWithDuration(
      0.4, 0.1, 2.0, 5.0, ui::AnimationOption::CurveEaseOut,
      [marker] {
        marker->successIcon->setTransform(ui::AffineTransform::makeScale(1, 1));
        marker->setHighlighted(false);
      });
}

// Leaves isOpenCircleAnimation alone, so an open bonus goes on pulsing for another try. An empty
// warning restores the button silently.
void SignCreditView::giveButtonBack(const std::string& warning) {
  auto button = creditGetButton.lock();
  button->setTitle("领集分");
  button->setEnabled(true);
  if (!warning.empty()) warn(warning);
}

void SignCreditView::creditGetButtonClick(ui::Control&) {
  auto button = creditGetButton.lock();
  // Disabled before the request goes out, so that a second tap cannot start another collect. Each
  // outcome below either gives the button back or leaves it disabled as collected.
  button->setEnabled(false);
  button->setTitle("领取中...");
  auto user = NetCenter::defaultCenter()->loginUser();
  auto request = NetRestDoBaseModel::create<NetSignModel>();
  request->pamaToken = user ? user->Token : std::string();
  // Not registered with the screen: a collect under way is let finish; the card may be gone.
  startGuardedRequest(
      *this, request, request->getParament(),
      [](SignCreditView& self, const std::shared_ptr<NetSignModel>& request) {
        const NetSignModel& reply = *request;
        // An answer without a code counts as a failure, with its own text as the warning.
        if (reply.code.isNil()) {
          self.giveButtonBack(reply.FeedBackResult.stringValue());
          return;
        }
        const long long code = reply.code.intValue();
        if (reply.issuccess.boolValue()) {
          platform::outside::Analytics::shared()->event("kUMUserSignScoreClick");
          // Saved before pulseEnded can play the "+N", which takes both the amount and the marker
          // to tick from the saved day.
          CreditViewModel::saveCurrentDate();
          CreditViewModel::saveSignDay(reply.signdays);
          if (code == -4) {
            if (self.action_) self.action_();
          } else {
            self.scoreLabel.lock()->setText(reply.score.stringValue());
            CreditViewModel::saveScore(reply.score);
          }
          // Both flags are set before a direct call of pulseEnded, which reads them at once.
          self.isGetScoreSuccess = true;
          self.isOpenCircleAnimation = false;
          // The "+N" follows the pulse under way; without one it comes at once.
          if (!self.isPulsing()) self.pulseEnded();
          return;
        }
        // -3: the collect failed, the button comes back; any other code says that today's bonus
        // was taken already.
        if (code == kCollectFailed) {
          self.giveButtonBack("领取失败");
          return;
        }
        // The ticks appear without animation here: this branch does not set isGetScoreSuccess, the
        // flag that leads to the "+N".
        CreditViewModel::saveCurrentDate();
        CreditViewModel::saveSignDay(reply.signdays);
        self.canSeletedSignViewWithIndex(CreditViewModel::getSignDay());
        self.creditGetButton.lock()->setTitle("已领取");
        self.isOpenCircleAnimation = false;
        warn("今天你已领过");
      },
      [](SignCreditView& self, const std::shared_ptr<NetSignModel>& request) {
        // The answer of a user who logged out meanwhile is not this user's to hear of.
        self.giveButtonBack(request->error && request->error->answerDropped() ? "" : "网络超时!");
      });
}

void SignCreditView::registerNib() { ui::Nib::registerView<SignCreditView>(kNibName); }

}  // namespace vorn

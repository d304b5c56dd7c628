/*
 * Builds a screen for composing a text message and reports how the user left it. viewDidLoad
 * creates the views and fills them from the recipients and body, and viewDidLayoutSubviews gives
 * them their frames. Keyboard and typing notifications merely ask for another layout, which keeps
 * the geometry in one place. Both buttons end in finishWithResult, which sends nothing itself and
 * leaves the outcome to the delegate.
 */
#include "platform/ui/MessageComposeViewController.h"

#include <algorithm>

#include "platform/core/NotificationCenter.h"
#include "platform/core/Reset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace ui {

namespace {

struct TextCapability {
  bool canSend = true;
};

// One shared record stands behind canSendText and setCanSendText, so a change made through any
// caller is seen by the others.
std::shared_ptr<TextCapability> capability() { return platform::sharedInstance<TextCapability>(); }

// The phone's look of its composer.
constexpr double kComposeBarHeight = 64;  // the status bar's 20 points and the bar's 44
constexpr double kStatusBarHeight = 20;
constexpr double kSideMargin = 15;
constexpr double kRecipientsLineHeight = 44;
constexpr double kInputBarPadding = 7;
constexpr double kBodyLeft = 8;
constexpr double kBarButtonWidth = 56;
constexpr double kSendHeight = 44;
// The room the input bar keeps between its top and the recipients' line when it is at its tallest.
constexpr double kRoomAboveInputBar = 8;

Color composeBarColour() { return Color::rgb255(247, 247, 247); }
Color hairlineColour() { return Color::rgb255(200, 199, 204); }

std::shared_ptr<View> hairline() {
  auto line = std::make_shared<View>();
  line->setBackgroundColor(hairlineColour());
  return line;
}

std::shared_ptr<Button> barButton(const std::string& name, const std::string& title, const Font& font) {
  auto button = Button::buttonWithType(ButtonType::System);
  button->setName(name);
  button->setTitle(title);
  button->titleLabel()->setFont(font);
  return button;
}

}  // namespace

bool MessageComposeViewController::canSendText() { return capability()->canSend; }

void MessageComposeViewController::setCanSendText(bool can) { capability()->canSend = can; }

// The recipients and body are read into the views here, while the layout pass works from the
// views, so both need to be set before the view loads.
void MessageComposeViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto root = view();
  root->setBackgroundColor(Color::whiteColor());

  topBar_ = std::make_shared<View>();
  topBar_->setName("composeBar");
  topBar_->setBackgroundColor(composeBarColour());
  title_ = std::make_shared<Label>();
  title_->setName("composeTitle");
  title_->setText("新信息");
  title_->setFont(Font::boldSystemFontOfSize(17));
  title_->setTextAlignment(TextAlignment::Center);
  // Without a fixed size the label would grow to its text in its own layout pass and leave the
  // frame this controller gives it.
  title_->setFixedSize(true);
  topBar_->addSubview(title_);
  cancel_ = barButton("cancel", "取消", Font::systemFontOfSize(17));
  cancel_->addTarget([this](Control&) { finishWithResult(MessageComposeResult::Cancelled); },
                     ControlEvent::TouchUpInside, this);
  topBar_->addSubview(cancel_);
  topBarLine_ = hairline();
  topBar_->addSubview(topBarLine_);
  root->addSubview(topBar_);

  recipientsCaption_ = std::make_shared<Label>();
  recipientsCaption_->setName("recipientsCaption");
  recipientsCaption_->setText("收件人：");
  recipientsCaption_->setFont(Font::systemFontOfSize(15));
  recipientsCaption_->setTextColor(Color::rgb255(110, 110, 115));
  recipientsCaption_->setFixedSize(true);
  root->addSubview(recipientsCaption_);
  std::string to;
  // The separator goes in only once something has been written, so "A" and "B" become "A, B" with
  // no comma at either end.
  for (const auto& recipient : recipients) to += (to.empty() ? "" : ", ") + recipient;
  recipients_ = std::make_shared<Label>();
  recipients_->setName("recipients");
  recipients_->setText(to);
  recipients_->setFont(Font::systemFontOfSize(15));
  recipients_->setTextColor(Color::rgb255(0, 122, 255));
  // 0 lifts the line limit so that a long list wraps; the label's height is then set in
  // viewDidLayoutSubviews, as its fixed size stops it from growing by itself.
  recipients_->setNumberOfLines(0);
  recipients_->setFixedSize(true);
  root->addSubview(recipients_);
  recipientsLine_ = hairline();
  root->addSubview(recipientsLine_);

  inputBar_ = std::make_shared<View>();
  inputBar_->setName("inputBar");
  inputBar_->setBackgroundColor(composeBarColour());
  inputBarLine_ = hairline();
  inputBar_->addSubview(inputBarLine_);
  body_ = std::make_shared<TextView>();
  body_->setName("body");
  body_->setFont(Font::systemFontOfSize(16));
  body_->setTextColor(Color::blackColor());
  body_->setBackgroundColor(Color::whiteColor());
  body_->setCornerRadius(6);
  body_->setBorderWidth(0.5);
  body_->setBorderColor(hairlineColour());
  body_->setText(body);
  inputBar_->addSubview(body_);
  send_ = barButton("send", "发送", Font::boldSystemFontOfSize(17));
  send_->addTarget([this](Control&) { finishWithResult(MessageComposeResult::Sent); }, ControlEvent::TouchUpInside,
                   this);
  inputBar_->addSubview(send_);
  root->addSubview(inputBar_);
  // The user may edit the body: its bar rides on the keyboard and grows with what is typed.
  auto& center = platform::NotificationCenter::defaultCenter();
  // Marking the view is enough: Keyboard changes its visible state before it posts a
  // will-notification, so the layout that follows already reads the new state.
  auto relayout = [this](const platform::Notification&) {
    if (isViewLoaded()) view()->setNeedsLayout();
  };
  center.addObserver(this, kKeyboardWillShowNotification, relayout);
  center.addObserver(this, kKeyboardWillHideNotification, relayout);
  center.addObserver(this, kTextViewTextDidChangeNotification, relayout);
}

MessageComposeViewController::~MessageComposeViewController() {
  // The handlers hold a bare pointer to this controller, so they must be gone before it is.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MessageComposeViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  // The views exist only once viewDidLoad has made them; a layout pass before that has nothing to
  // place.
  if (!topBar_) return;
  const Size size = view()->bounds().size;
  const double width = size.width;

  topBar_->setFrame({0, 0, width, kComposeBarHeight});
  const double barRow = kComposeBarHeight - kStatusBarHeight;
  // The same margin is kept on both sides, though only the right one holds a button, so the title
  // stays centred on the screen: at a width of 320 it starts at 64 and is 192 wide.
  title_->setFrame({kBarButtonWidth + 8, kStatusBarHeight, std::max(0.0, width - 2 * (kBarButtonWidth + 8)), barRow});
  cancel_->setFrame({width - kBarButtonWidth - 6, kStatusBarHeight, kBarButtonWidth, barRow});
  topBarLine_->setFrame({0, kComposeBarHeight - 0.5, width, 0.5});

  // The recipients' line grows with what it names, as many recipients wrap onto more lines.
  const double captionWidth = recipientsCaption_->sizeThatFits({0, 0}).width;
  recipientsCaption_->setFrame({kSideMargin, kComposeBarHeight, captionWidth, kRecipientsLineHeight});
  const double toLeft = kSideMargin + captionWidth + 4;
  const double toWidth = std::max(0.0, width - toLeft - kSideMargin);
  // The text's height plus 24 points, but at least one standard line: text 18 high gives 42 and so
  // 44, while text 54 high gives 78.
  const double toHeight = std::max(kRecipientsLineHeight, recipients_->sizeThatFits({toWidth, 0}).height + 24);
  recipients_->setFrame({toLeft, kComposeBarHeight, toWidth, toHeight});
  const double recipientsEnd = kComposeBarHeight + toHeight;
  recipientsLine_->setFrame({kSideMargin, recipientsEnd - 0.5, std::max(0.0, width - kSideMargin), 0.5});

  // The body's bar at the foot (on the keyboard while it shows) grows with the body until it
  // reaches the recipients' line; the rest of a longer body scrolls within it.
  double foot = size.height;
  if (Keyboard::isVisible()) {
    // The keyboard's frame is in screen coordinates, so the view's own top is taken off: a
    // keyboard starting at 352 over a view starting at 20 puts the foot at 332.
    const double top = view()->convertRect(view()->bounds(), nullptr).minY();
    foot = std::clamp(Keyboard::frame().minY() - top, recipientsEnd, size.height);
  }
  const double bodyWidth = std::max(0.0, width - kBodyLeft - kBarButtonWidth - 8);
  // The new width is set first, with the old height, because the content height read below depends
  // on where the text wraps. The final height follows once it is known.
  body_->setFrame({kBodyLeft, kInputBarPadding, bodyWidth, body_->bounds().height()});
  // With the foot at 352 and the recipients ending at 108, the body may take 352 - 108 - 8 - 14 =
  // 222 points.
  const double tallest = std::max(0.0, foot - recipientsEnd - kRoomAboveInputBar - 2 * kInputBarPadding);
  const double bodyHeight = std::min(body_->contentHeight(), tallest);
  const double barHeight = bodyHeight + 2 * kInputBarPadding;
  // The bar is placed from its bottom edge, so it grows upwards: a body 40 high makes a bar of 54,
  // whose top is at 298 when the foot is at 352.
  inputBar_->setFrame({0, foot - barHeight, width, barHeight});
  body_->setFrame({kBodyLeft, kInputBarPadding, bodyWidth, bodyHeight});
  inputBarLine_->setFrame({0, 0, width, 0.5});
  // Measured from the bar's bottom, so the button stays beside the last line as the bar grows: a
  // bar of 54 puts it at 7.5. In a bar too low for it, it starts at the top.
  send_->setFrame({width - kBarButtonWidth - 4, std::max(0.0, barHeight - kSendHeight - 2.5), kBarButtonWidth, kSendHeight});
}

void MessageComposeViewController::finishWithResult(MessageComposeResult result) {
  // The delegate may drop the last reference to this controller while handling the result; this
  // one keeps it alive until the call returns.
  auto keep = weak_from_this().lock();
  // The delegate is held weakly, so if it has gone the result is dropped.
  if (auto delegate = messageComposeDelegate.lock()) delegate->didFinishWithResult(*this, result);
}

}  // namespace ui

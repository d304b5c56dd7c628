/*
 * Shows a feedback conversation and sends new entries through a shared service. Fetches and posts
 * are answered through the delegate methods, and both lead to roadTableView, which rebuilds the
 * list from the service's thread. A repeating timer fetches while the screen is visible. The input
 * bar and the list are placed from two numbers, the bar's height and its distance from the bottom;
 * text changes set the first, the keyboard the second, and layoutInputBar must run after either
 * changes.
 */
#include "me/feedback/MeUMFeedBackController.h"

#include "foundation/kit/UIKitHelper.h"
#include "foundation/records/RecordLists.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "me/feedback/UMFeedBackCell.h"
#include "platform/core/Json.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextView.h"

namespace vorn {

namespace {

const ui::Color kBorder = ui::Color::rgb255(215, 217, 215);
constexpr double kKeyboardAnimation = 1.5;

}  // namespace

MeUMFeedBackController::~MeUMFeedBackController() {
  if (auto running = timer.lock()) running->invalidate();
  // The service is shared and can have a newer screen as its delegate by now, so the delegate is
  // cleared only while it is still this object.
  if (feedback && feedback->delegate().get() == this) feedback->setDelegate(nullptr);
  feedback.reset();
  auto& center = platform::NotificationCenter::defaultCenter();
  // The observer callbacks hold a plain this pointer, so they must be gone before the object is.
  center.removeObserver(this, ui::kTextViewTextDidChangeNotification);
  removeKeyBoardNotification();
}

void MeUMFeedBackController::awakeFromNib() {
  BaseViewController::awakeFromNib();
  platform::NotificationCenter::defaultCenter().addObserver(
      this, ui::kTextViewTextDidChangeNotification,
      [this](const platform::Notification& notification) { textDidChanged(notification); });
  creatKeyBoardNotification();
}

void MeUMFeedBackController::creatKeyBoardNotification() {
  // Without this guard a second call would register the handlers again. removeKeyBoardNotification
  // resets the flag, so registering is possible afterwards.
  if (observing_) return;
  observing_ = true;
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(this, ui::kKeyboardWillHideNotification,
                     [this](const platform::Notification& notification) { keyBoardHidden(notification); });
  center.addObserver(this, ui::kKeyboardWillShowNotification,
                     [this](const platform::Notification& notification) { keyBoardShow(notification); });
}

void MeUMFeedBackController::removeKeyBoardNotification() {
  observing_ = false;
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this, ui::kKeyboardWillHideNotification);
  center.removeObserver(this, ui::kKeyboardWillShowNotification);
}

void MeUMFeedBackController::loadView() {
  BaseViewController::loadView();
  const double width = ui::screenWidth();
  auto table = std::make_shared<BaseTapTableView>(ui::Rect{0, 0, width, 0}, ui::TableViewStyle::Grouped);
  table->setName("tableView");
  // The list fills the view above the input bar, which keeps to the foot of the view.
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  table->registerCellFactory(UMFeedBackCell::kIdentifier, [](const std::string&) { return std::make_shared<UMFeedBackCell>(); });
  view()->addSubview(table);
  auto bar = std::make_shared<ui::View>(ui::Rect{0, 0, width, kInputBarHeight});
  bar->setName("inputView");
  bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  bar->setBackgroundColor(ui::Color::whiteColor());
  // At a width of 320 the text runs from 8 to 248 and the button from 256 to 312, leaving gaps of
  // 8. layoutInputBar repeats the same 80 and 8, so the numbers must change together.
  auto text = std::make_shared<ui::TextView>(ui::Rect{8, 4, width - 80, kInputBarHeight - 8});
  text->setName("inputTextView");
  text->setFont(ui::Font::systemFontOfSize(14));
  bar->addSubview(text);
  auto send = ui::Button::outlet(ui::Rect{width - 64, 8, 56, 30});
  send->setName("sendButton");
  send->setTitle("发送");
  send->addTarget(this, &MeUMFeedBackController::sendButtonClick, ui::ControlEvent::TouchUpInside);
  bar->addSubview(send);
  view()->addSubview(bar);
  // The members are weak: the view tree owns these views. They must be set before layoutInputBar,
  // which skips any that is empty.
  tableView = table;
  inputView = bar;
  inputTextView = text;
  sendButton = send;
  layoutInputBar();
}

void MeUMFeedBackController::layoutInputBar() {
  const auto bounds = view()->bounds();
  // With a view 600 high, a keyboard of 216 and a bar of 46, barTop is 338; the list then takes
  // the 338 above the bar and ends where it begins.
  const double barTop = bounds.height() - inputViewBottomLayout - inputViewLayoutH;
  if (auto bar = inputView.lock()) bar->setFrame({0, barTop, bounds.width(), inputViewLayoutH});
  if (auto text = inputTextView.lock()) text->setFrame({8, 4, bounds.width() - 80, inputViewLayoutH - 8});
  if (auto table = tableView.lock()) table->setFrame({0, 0, bounds.width(), barTop});
}

void MeUMFeedBackController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  platform::outside::Analytics::shared()->event("userSuggestClick");
  dataArray.clear();
  auto bar = inputView.lock();
  bar->layer().setBorderWidth(0.5);
  bar->layer().setBorderColor(kBorder);
  auto text = inputTextView.lock();
  text->layer().setCornerRadius(5);
  text->layer().setMasksToBounds(true);
  text->layer().setBorderWidth(0.5);
  text->layer().setBorderColor(kBorder);
  auto table = tableView.lock();
  auto self = std::static_pointer_cast<MeUMFeedBackController>(shared(this));
  table->setDataSource(self);
  table->setDelegate(self);
  table->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, table->bounds().width(), 0.0001}));
  table->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, table->bounds().width(), 10}));
  // The table keeps this callback and the screen keeps the table through its view, so a strong
  // pointer here would form a cycle and the screen would never be freed.
  std::weak_ptr<MeUMFeedBackController> weakSelf = self;
  table->callBack = [weakSelf] {
    auto screen = weakSelf.lock();
    if (!screen) return;
    if (auto input = screen->inputTextView.lock()) input->resignFirstResponder();
  };
  feedback = platform::outside::FeedbackService::shared();
  // The delegate is set before the first fetch so that the answer reaches feedbackFetchFinished,
  // which also ends the title activity started below.
  feedback->setDelegate(self);
  UIKitHelper::NavigationItemTitleActivityStartActionWith(navigationItem(), kTitle);
  getFBMessage();
}

void MeUMFeedBackController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // A timer left from an earlier appearance is stopped first, otherwise two would fetch side by
  // side.
  if (auto running = timer.lock()) running->invalidate();
  std::weak_ptr<MeUMFeedBackController> weakSelf = std::static_pointer_cast<MeUMFeedBackController>(shared(this));
  // The member is only a weak handle, so dropping it does not stop the timer; it has to be
  // invalidated. The weak capture keeps the timer from holding the screen alive.
  timer = platform::RunLoop::main().scheduleRepeating(kRefreshInterval, [weakSelf](platform::Timer&) {
    if (auto screen = weakSelf.lock()) screen->getFBMessage();
  });
}

void MeUMFeedBackController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  if (auto running = timer.lock(); running && running->isValid()) running->invalidate();
  timer.reset();
}

void MeUMFeedBackController::getFBMessage() {
  if (feedback) feedback->fetchThread();
}

void MeUMFeedBackController::feedbackFetchFinished(const std::optional<std::string>& error) {
  // Ends the title activity before looking at the error, so a failed fetch does not leave it
  // running.
  UIKitHelper::navigationItemTitleActivityEndActionWith(navigationItem(), kTitle);
  if (error) return;
  const platform::Value thread = feedback->thread();
  // Rebuilds only when the thread has grown. With 5 entries shown and 5 fetched nothing happens,
  // so the regular fetch does not pull a user who is reading back to the end.
  if (thread.isArray() && thread.count() > dataArray.size()) roadTableView();
}

void MeUMFeedBackController::feedbackPostFinished(const std::optional<std::string>& error) {
  // The pending text is taken and cleared on success and failure alike, since sendButtonClick
  // refuses to post while it is set.
  const std::string sent = sendingText.value_or(std::string());
  sendingText.reset();
  if (auto send = sendButton.lock()) send->setEnabled(true);
  if (error) {
    // The typed text stays for another try.
    UIKitHelper::showWarningTopAlertNavViewOfMessage("发送失败，请稍后再试", 2.0);
    return;
  }
  // The text leaves the bar once the service has it, unless the user has typed on meanwhile.
  if (auto text = inputTextView.lock(); text && text->text() == sent) {
    text->setText("");
    inputText = "";
    setBarHeight(kInputBarHeight);
  }
  roadTableView();
}

void MeUMFeedBackController::roadTableView() {
  dataArray.clear();
  const platform::Value thread = feedback ? feedback->thread() : platform::Value();
  // Without a service or an array the stored count is 0.
  const long long count = thread.isArray() ? static_cast<long long>(thread.count()) : 0;
  platform::UserDefaults::standard()->setInteger(count, kMessageCountKey);
  dataArray = recordsFromArray<UMFBModel>(thread);
  if (auto table = tableView.lock()) table->reloadData();
  scrollToLastEntry();
}

void MeUMFeedBackController::scrollToLastEntry() {
  // An empty list has no last section; the index below would be -1.
  if (dataArray.empty()) return;
  if (auto table = tableView.lock())
    table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(0, static_cast<long>(dataArray.size()) - 1),
                                  ui::TableViewScrollPosition::Bottom, true);
}

void MeUMFeedBackController::sendButtonClick(ui::Control&) {
  auto text = inputTextView.lock();
  if (!text || text->text().empty()) return;
  // One post at a time: the button waits for the service's answer.
  if (sendingText) return;
  // Keeps a copy, because the user can go on typing and feedbackPostFinished compares the bar's
  // text with what was sent. It is set before the post, so even an immediate answer finds it.
  sendingText = text->text();
  if (auto send = sendButton.lock()) send->setEnabled(false);
  feedback->postEntry(platform::Json{{"content", *sendingText}, {"type", "user_reply"}});
}

void MeUMFeedBackController::setBarHeight(double height) {
  inputViewLayoutH = height;
  if (auto bar = inputView.lock()) bar->setNeedsDisplay();
  layoutInputBar();
}

void MeUMFeedBackController::textDidChanged(const platform::Notification& notification) {
  auto text = inputTextView.lock();
  // Other text views can send this notification too, so the sender is compared with the bar's own.
  if (!text || notification.object.get() != static_cast<void*>(text.get())) return;
  const std::string& now = text->text();
  // The limit is tested against the current height, so the bar can pass it by one step: from 60 it
  // may grow to 76, and after that longer text is ignored. inputText then stays at the last
  // measured text, and measuring resumes once the text is no longer than that.
  if (platform::text::length(now) > platform::text::length(inputText) && inputViewLayoutH > kInputBarGrowthLimit) return;
  // The 8 is the margin layoutInputBar takes off again for the text view: a content height of 50
  // gives a bar of 58 and a text view of 50.
  inputViewLayoutH = now.empty() ? kInputBarHeight : text->contentHeight() + 8;
  inputText = now;
  setBarHeight(inputViewLayoutH);
}

void MeUMFeedBackController::keyBoardShow(const platform::Notification& notification) {
  const platform::Value frame = notification.userInfo[ui::kKeyboardFrameEndUserInfoKey];
  const double height = frame["height"].doubleValue();
  std::weak_ptr<MeUMFeedBackController> weakSelf = std::static_pointer_cast<MeUMFeedBackController>(shared(this));
  ui::View::animateWithDuration(
      kKeyboardAnimation,
      [weakSelf, height] {
        if (auto screen = weakSelf.lock()) {
          screen->inputViewBottomLayout = height;
          screen->layoutInputBar();
        }
      },
      [weakSelf](bool) {
        auto screen = weakSelf.lock();
        if (!screen) return;
        screen->scrollToLastEntry();
        screen->view()->layoutIfNeeded();
      });
}

void MeUMFeedBackController::keyBoardHidden(const platform::Notification&) {
  std::weak_ptr<MeUMFeedBackController> weakSelf = std::static_pointer_cast<MeUMFeedBackController>(shared(this));
  ui::View::animateWithDuration(
      kKeyboardAnimation,
      [weakSelf] {
        if (auto screen = weakSelf.lock()) {
          // Back at 0 the bar rests on the bottom edge of the view and the list regains the
          // keyboard's height.
          screen->inputViewBottomLayout = 0;
          screen->layoutInputBar();
        }
      },
      [weakSelf](bool) {
        if (auto screen = weakSelf.lock()) screen->view()->layoutIfNeeded();
      });
}

// Each entry is a section with a single row, so the section number is the index into dataArray
// here and in the methods below.
long MeUMFeedBackController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<ui::TableViewCell> MeUMFeedBackController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(UMFeedBackCell::kIdentifier, indexPath);
  if (auto row = std::dynamic_pointer_cast<UMFeedBackCell>(cell))
    row->setModel(dataArray.at(static_cast<std::size_t>(indexPath.section)));
  return cell;
}

double MeUMFeedBackController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // A section outside the list gets height 0 instead of reading past the end; the negative test
  // comes first because the cast would turn -1 into a huge number.
  if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= dataArray.size()) return 0;
  return dataArray[static_cast<std::size_t>(indexPath.section)]->cellHeight();
}

void registerFeedbackScenes() {
  ui::Storyboard::registerScene<MeUMFeedBackController>("MyVorn", "MeUMFeedBackController");
}

}  // namespace vorn

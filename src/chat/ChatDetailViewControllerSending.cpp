// The chat screen's input side: the text bar and the keyboard, the photo choice, the order
// panel and its card, and the outgoing messages with their extension keys.
#include <cmath>

#include "chat/ChatDetailViewController.h"
#include "chat/ChatManager.h"
#include "chat/ChatOrderDetailView.h"
#include "chat/ConvertToCommonEmoticonsHelper.h"
#include "chat/chatBaseMessageModel.h"
#include "foundation/StringValid.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "order/follow/records/OrderDetailModel.h"
#include "platform/core/Json.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TextView.h"

namespace vorn {

namespace {

using platform::outside::IMMessage;
using platform::outside::IMMessageBody;
using platform::outside::InstantMessaging;

// Asked for at each message, so a message goes to the agent set at that moment and not to one
// remembered from when the screen was made.
std::string customerAgent() { return ChatManager::shareManager()->customerChater; }

// A value of the order as the extension carries it: nothing for an empty one.
bool present(const platform::Value& value) { return !value.isNilOrNull() && !value.stringValue().empty(); }

}  // namespace

// ---- the order panel

void ChatDetailViewController::setOrderDetailModel(const std::shared_ptr<OrderDetailModel>& model) {
  ChatDetailScreen::setOrderDetailModel(model);
  if (model) {
    view();  // the panel goes onto the screen's view
    if (orderDetailBarButtonItem) orderDetailBarButtonItem->setTitle("收起");
    // The panel of the previous order leaves the view before the new one is built, otherwise two
    // cards would lie on top of each other.
    if (orderDetailView) orderDetailView->removeFromSuperview();
    auto views = ui::Nib::loadNibNamed(ChatOrderDetailView::kNibName, shared(this));
    // The last top-level object of the nib is taken as the panel. An empty nib or an object of
    // another type gives null, and the method then ends with no panel on the screen.
    orderDetailView = views.empty() ? nullptr : std::dynamic_pointer_cast<ChatOrderDetailView>(views.back());
    if (!orderDetailView) return;
    std::weak_ptr<ChatDetailViewController> weak = shared(this);
    // The panel fills itself from the order and returns the size it needs. Its button holds the
    // screen weakly, because the screen owns the panel and a strong capture would keep both alive
    // for good.
    const ui::Size size = orderDetailView->returnSizeLoadUIDataWithOrderDetailModel(model, [weak](ui::Control&) {
      if (auto screen = weak.lock()) screen->sendOrderDetail();
    });
    orderDetailView->layoutIfNeeded();
    // Starting at y 0 is what makes the new panel count as shown in panelIsShown.
    orderDetailView->setFrame(ui::Rect{0, 0, size.width, size.height});
    view()->addSubview(orderDetailView);
    view()->bringSubviewToFront(orderDetailView.get());
    return;
  }
  if (orderDetailView) orderDetailView->removeFromSuperview();
  orderDetailView.reset();
  if (orderDetailBarButtonItem) orderDetailBarButtonItem->setTitle("");
}

// There is no separate flag for this: the position is the state. The exact comparison works
// because the frame's y is only set to 0 or to minus the height.
bool ChatDetailViewController::panelIsShown() const { return orderDetailView && orderDetailView->frame().y() == 0; }

void ChatDetailViewController::showOrderDetaiView() {
  // Each call reverses the panel, so one that comes during a slide is dropped instead of turning
  // it back halfway.
  if (!orderDetailView || isOrderDetailViewAnimating) return;
  isOrderDetailViewAnimating = true;
  // The animation keeps the panel it began with, even if setOrderDetailModel replaces or removes
  // the member meanwhile.
  auto panel = orderDetailView;
  std::weak_ptr<ChatDetailViewController> weak = shared(this);
  ui::View::animateWithDuration(
      kPanelSlide, 0, ui::AnimationOption::LayoutSubviews,
      [panel] {
        ui::Rect frame = panel->frame();
        // A panel 180 high goes from 0 to -180, just above the top edge, and from -180 back to 0.
        frame.origin.y = frame.y() == 0 ? -frame.height() : 0;
        panel->setFrame(frame);
      },
      [weak, panel](bool) {
        panel->layoutIfNeeded();
        if (auto screen = weak.lock()) screen->isOrderDetailViewAnimating = false;
      });
}

void ChatDetailViewController::sendOrderDetail() {
  platform::outside::Analytics::shared()->event("kUMUserSendOrderMessage");
  // The order supplies the card's values and the panel supplies the message text, so both must be
  // there. The analytics event above is counted either way.
  if (!orderDetailModel || !orderDetailView) return;
  const OrderDetailModel& order = *orderDetailModel;
  platform::Json card = platform::Json::object();
  // These three keys are in every card, whatever their value. The four checked with present() are
  // left out when null or empty, while orderType is left out only when null.
  card["Name"] = order.Name.json();
  card["OrderId"] = order.OrderId.json();
  card["ServiceType"] = order.ServiceType.json();
  if (present(order.GameName)) card["GameName"] = order.GameName.json();
  if (present(order.AreaName)) card["AreaName"] = order.AreaName.json();
  if (present(order.ServerName)) card["ServerName"] = order.ServerName.json();
  if (present(order.TotalPrice)) card["TotalPrice"] = order.TotalPrice.json();
  if (!order.orderType.isNilOrNull()) card["orderType"] = order.orderType.json();
  // The card travels as the extension of an ordinary text message, and sendEMMessage adds the
  // common keys beside it.
  sendTextMessage(orderDetailView->totalStr, platform::Value(std::move(card)));
  view()->endEditing(true);
  // This is reached from the panel's own button, so the toggle finds the panel shown and slides it
  // out.
  showOrderDetaiView();
}

// ---- outgoing messages

void ChatDetailViewController::sendTextMessage(const std::string& text, const platform::Value& WithExDict) {
  // Only spaces are no message; a line break is.
  if (removeEmpetyCharacter(text).empty()) return;
  auto message =
      IMMessage::messageTo(customerAgent(), IMMessageBody::textBody(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(text)));
  message->requireEncryption = false;
  // The empty value that sendMessageClick passes is not an object, so a plain text leaves here
  // without a card.
  if (WithExDict.isObject()) message->ext = WithExDict;
  sendEMMessage(message);
  // The bar is emptied without waiting for delivery. Its height must be put back here too, because
  // textDidChange stops measuring once the bar has grown past its limit.
  if (auto input = inputTextView.lock()) input->setText("");
  chatInputHeightConstranint = kInputHeight;
  layoutChatViews();
}

void ChatDetailViewController::sendImage(const std::shared_ptr<ui::Image>& image) {
  // A missing photo or one without bytes is dropped silently: no row is added and nothing is sent.
  if (!image || image->data().empty()) return;
  // The photo's own bytes, shared: a photo of tens of megabytes is not copied on the screen's turn.
  auto message = IMMessage::messageTo(customerAgent(), IMMessageBody::sharedImageBody(image->sharedData(), image->size().width,
                                                                                      image->size().height, "image.jpg"));
  message->requireEncryption = false;
  sendEMMessage(message);
}

void ChatDetailViewController::sendEMMessage(const std::shared_ptr<IMMessage>& message) {
  // Called directly to bring the input bar down to the bottom, whether or not a keyboard
  // notification follows.
  keyboardWillHide();
  // Starts from the extension the message already has, so the order card's keys survive. The keys
  // set below replace earlier values of the same name.
  platform::Json ext = message->ext.isObject() ? message->ext.json() : platform::Json::object();
  ext["userType"] = "buyer";
  // Without an order the message carries only userType. The key orderId is distinct from the
  // card's OrderId, so an order card can hold both.
  if (orderDetailModel) {
    if (!orderDetailModel->KefuLoginId.isNilOrNull()) ext["rcId"] = orderDetailModel->KefuLoginId.json();
    if (!orderDetailModel->OrderId.isNilOrNull()) ext["orderId"] = orderDetailModel->OrderId.json();
  }
  message->ext = platform::Value(std::move(ext));
  std::weak_ptr<ChatDetailViewController> weak = shared(this);
  // The first callback puts the message into the conversation, and the second only redraws the
  // table so the rows show the state reached by then. Both hold the screen weakly, since it may be
  // gone before the service answers.
  InstantMessaging::shared()->asyncSendMessage(
      message,
      [weak](const std::shared_ptr<IMMessage>& prepared, const std::optional<std::string>&) {
        auto screen = weak.lock();
        if (!screen || !prepared) return;
        // The time row has to be appended before the message, as it stands above the messages it
        // dates.
        screen->appendTimeRowIfNeeded(prepared->timestamp);
        screen->appendMessageRow(prepared, true);
        screen->reloadAndScrollToLastRow(ui::TableViewScrollPosition::None);
      },
      [weak](const std::shared_ptr<IMMessage>&, const std::optional<std::string>&) {
        auto screen = weak.lock();
        if (!screen) return;
        if (auto table = screen->chatTableView.lock()) table->reloadData();
      });
}

void ChatDetailViewController::sendMessageClick() {
  if (auto input = inputTextView.lock()) sendTextMessage(input->text(), platform::Value());
  view()->endEditing(true);
}

// ---- text input and the keyboard

void ChatDetailViewController::startObserving() {
  // Starting twice would register every observer twice and handle each notification twice.
  if (observing_) return;
  observing_ = true;
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<ChatDetailViewController> weak = shared(this);
  // Any text view may post these notifications, so only those of the chat's own input pass. Raw
  // addresses are compared, and the input is cast to its ui::View base first because an object's
  // bases can lie at different addresses.
  auto fromInput = [weak](const platform::Notification& notification) {
    auto screen = weak.lock();
    auto input = screen ? screen->inputTextView.lock() : nullptr;
    return input && notification.object.get() == static_cast<const void*>(static_cast<ui::View*>(input.get()));
  };
  center.addObserver(this, ui::kTextViewTextDidChangeNotification, [weak, fromInput](const platform::Notification& n) {
    if (!fromInput(n)) return;
    if (auto screen = weak.lock()) screen->textDidChange();
  });
  center.addObserver(this, ui::kTextViewTextDidBeginEditingNotification,
                     [weak, fromInput](const platform::Notification& n) {
                       if (!fromInput(n)) return;
                       if (auto screen = weak.lock()) screen->textDidBeginEditing();
                     });
  center.addObserver(this, ui::kKeyboardWillShowNotification, [weak](const platform::Notification& n) {
    if (auto screen = weak.lock()) screen->keyboardWillShow(n);
  });
  center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const platform::Notification&) {
    if (auto screen = weak.lock()) screen->keyboardWillHide();
  });
}

void ChatDetailViewController::stopObserving() {
  if (!observing_) return;
  observing_ = false;
  auto& center = platform::NotificationCenter::defaultCenter();
  // These must match the names registered in startObserving. Removing them one by one leaves the
  // screen's observers of other notifications in place.
  for (const char* name : {ui::kTextViewTextDidChangeNotification, ui::kTextViewTextDidBeginEditingNotification,
                           ui::kKeyboardWillShowNotification, ui::kKeyboardWillHideNotification})
    center.removeObserver(this, name);
}

void ChatDetailViewController::textDidBeginEditing() {
  if (panelIsShown()) showOrderDetaiView();
}

void ChatDetailViewController::textDidChange() {
  if (panelIsShown()) showOrderDetaiView();
  auto input = inputTextView.lock();
  // The limit is tested on the height before the change. From 150, a content height of 152 still
  // gives 170, and after that the bar stays at 170 until a sent text resets it.
  if (!input || chatInputHeightConstranint > kInputGrowthLimit) return;
  // A content height of 34 gives 34 + 18 = 52, the bar's resting height. An empty text takes that
  // height whatever the view measures.
  chatInputHeightConstranint = input->contentHeight() + 18;
  if (input->text().empty()) chatInputHeightConstranint = kInputHeight;
  if (auto bar = chatInputView.lock()) bar->setNeedsDisplay();
  layoutChatViews();
}

void ChatDetailViewController::keyboardWillShow(const platform::Notification& notification) {
  const double height = notification.userInfo[ui::kKeyboardFrameEndUserInfoKey]["height"].doubleValue();
  std::weak_ptr<ChatDetailViewController> weak = shared(this);
  ui::View::animateWithDuration(
      kKeyboardFollow,
      [weak, height] {
        if (auto screen = weak.lock()) {
          // The bar's bottom distance becomes the keyboard's height, so a keyboard 260 high puts
          // the bar 260 above the bottom.
          screen->chatInputBottomConstranint = height;
          screen->layoutChatViews();
        }
      },
      [weak](bool) {
        auto screen = weak.lock();
        if (!screen) return;
        // The layout is completed first so that the scroll works with the table's new size. An
        // empty conversation is skipped, as its last row would be -1.
        screen->view()->layoutIfNeeded();
        if (auto table = screen->chatTableView.lock(); table && !screen->dataArr.empty())
          table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(static_cast<long>(screen->dataArr.size()) - 1, 0),
                                        ui::TableViewScrollPosition::Bottom, true);
      });
}

// Besides the notification, sending and opening the picker call this, so it must also work with no
// keyboard up, when it just sets 0 again.
void ChatDetailViewController::keyboardWillHide() {
  std::weak_ptr<ChatDetailViewController> weak = shared(this);
  ui::View::animateWithDuration(kKeyboardFollow, [weak] {
    if (auto screen = weak.lock()) {
      screen->chatInputBottomConstranint = 0;
      screen->layoutChatViews();
    }
  });
}

// ---- photos

void ChatDetailViewController::photoClick() {
  view()->endEditing(true);
  // The order of the last two titles fixes the indexes that didDismissWithButtonIndex reads: 0 is
  // the camera, 1 the library.
  auto sheet = ui::ActionSheet::make("请选择", shared(this), "取消", "", {"相机", "照片库"});
  sheet->showInView(view());
}

void ChatDetailViewController::didDismissWithButtonIndex(ui::ActionSheet&, int buttonIndex) {
  ui::ImagePickerSourceType source;
  if (buttonIndex == 0) {
    source = ui::ImagePickerSourceType::Camera;
  } else if (buttonIndex == 1) {
    source = ui::ImagePickerSourceType::PhotoLibrary;
  } else {
    return;
  }
  // A phone without a camera offers the choice all the same; it then opens nothing.
  if (!ui::ImagePickerController::isSourceTypeAvailable(source)) return;
  imagePicker = std::make_shared<ui::ImagePickerController>();
  imagePicker->delegate = std::static_pointer_cast<ui::ImagePickerControllerDelegate>(shared(this));
  imagePicker->sourceType = source;
  // Limits the picker to still images, since the finish handler only takes an original image.
  imagePicker->mediaTypes = {"public.image"};
  presentViewController(imagePicker, true);
  keyboardWillHide();
}

void ChatDetailViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

void ChatDetailViewController::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                             const ui::ImagePickerMediaInfo& info) {
  picker.dismissViewControllerAnimated(true);
  // Taken out of info now, because the posted block runs after this call has returned.
  auto photo = info.originalImage;
  std::weak_ptr<ChatDetailViewController> weak = shared(this);
  // Turned upright off the screen's turn, then sent from the run loop.
  platform::RunLoop::main().post([weak, photo] {
    auto upright = UIKitHelper::fixOrientation(photo);
    if (auto screen = weak.lock()) screen->sendImage(upright);
  });
}

}  // namespace vorn

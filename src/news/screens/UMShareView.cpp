/*
 * Puts a share sheet over the key window and sends a link to WeChat from it.
 * showShareWithShareText clears away earlier sheets, fills a new one and fades it in; a share
 * button sends the stored text, image name and address, then hides the sheet. Hiding runs in two
 * stages, panel first and backdrop second, and leaves the sheet in the window. Delayed steps hold
 * the sheet weakly, because a later share may already have removed it.
 */
#include "news/screens/UMShareView.h"

#include "platform/core/RunLoop.h"
#include "platform/outside/WeChat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace vorn {

namespace {

constexpr double kFade = 0.25;

struct ShareButton {
  long tag;
  const char* title;
};
// The tag doubles as WeChat's scene number in platformShare, so these values can't be renumbered
// freely.
const ShareButton kButtons[] = {{0, "微信好友"}, {1, "朋友圈"}};

}  // namespace

UMShareView::UMShareView() : ui::View(ui::Screen::mainScreen().bounds()) {
  const auto bounds = ui::Screen::mainScreen().bounds();
  auto panel = std::make_shared<ui::View>(
      ui::Rect{0, bounds.height() - kOptionHeight, bounds.width(), kOptionHeight});
  panel->setName("UMShareOptionView");
  panel->setBackgroundColor(ui::Color::colorWithWhite(1));
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    // The buttons start at x 20 and 110, leaving 20 between them.
    auto button = ui::Button::outlet(ui::Rect{20 + 90.0 * i, 20, 70, 80});
    button->setName(std::string("shareButton") + std::to_string(kButtons[i].tag));
    button->setTag(kButtons[i].tag);
    button->setTitle(kButtons[i].title);
    button->addTarget(this, &UMShareView::platformShare, ui::ControlEvent::TouchUpInside);
    panel->addSubview(button);
  }
  auto line = std::make_shared<ui::View>(ui::Rect{0, 110, bounds.width(), separateLineLayoutH});
  line->setName("separateLine");
  panel->addSubview(line);
  // Fills the rest of the panel below the line: 111 + 49 = 160, which is kOptionHeight.
  auto cancel = ui::Button::outlet(ui::Rect{0, 111, bounds.width(), 49});
  cancel->setName("cancelButton");
  cancel->setTitle("取消");
  cancel->addTarget(this, &UMShareView::cancleClick, ui::ControlEvent::TouchUpInside);
  panel->addSubview(cancel);
  addSubview(panel);
  UMShareOptionView = panel;
  awakeFromNib();
}

void UMShareView::awakeFromNib() {
  setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.4));
  // Starts invisible; shareViewShow fades it in.
  setAlpha(0);
  separateLineLayoutH = 0.5;
}

std::shared_ptr<UMShareView> UMShareView::showShareWithShareText(const std::string& text, const std::string& imageName,
                                                                 const std::string& url) {
  // Hidden sheets are still in the window, so without this they would pile up with every share.
  removeFromToSuperView();
  auto window = ui::Window::keyWindow();
  auto sheet = std::make_shared<UMShareView>();
  sheet->setName("UMShareView");
  sheet->setFrame(ui::Screen::mainScreen().bounds());
  if (window) window->addSubview(sheet);
  sheet->shareText = text;
  sheet->shareImageName = imageName;
  sheet->shareImage = ui::Image::imageNamed(imageName);
  sheet->shareUrl = url;
  sheet->shareViewShow();
  return sheet;
}

void UMShareView::removeFromToSuperView() {
  auto window = ui::Window::keyWindow();
  if (!window) return;
  for (const auto& view : window->subviews())
    if (std::dynamic_pointer_cast<UMShareView>(view)) view->removeFromSuperview();
}

// Made on first use and kept, so shareViewHide can remove the same recognizer that shareViewShow
// added.
std::shared_ptr<ui::TapGestureRecognizer> UMShareView::tapGesture() {
  if (!tapGesture_) {
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>();
    tapGesture_->addTarget(this, &UMShareView::shareViewHide);
  }
  return tapGesture_;
}

void UMShareView::shareViewShow() {
  // Needs the sheet to be owned by a shared_ptr already, so this can't be called from the
  // constructor.
  std::weak_ptr<UMShareView> weakSelf = std::static_pointer_cast<UMShareView>(shared_from_this());
  ui::View::animate(kFade, [this] { setAlpha(1); }, [weakSelf](bool) {
    // Only a shown sheet hides on a tap.
    if (auto self = weakSelf.lock()) self->addGestureRecognizer(self->tapGesture());
  });
}

void UMShareView::shareViewHide() {
  std::weak_ptr<UMShareView> weakSelf = std::static_pointer_cast<UMShareView>(shared_from_this());
  auto panel = UMShareOptionView.lock();
  ui::View::animate(
      kFade,
      [panel] {
        if (!panel) return;
        auto frame = panel->frame();
        // Slides the panel just below the screen; the backdrop fades once that is done, about half
        // a second in total.
        frame.origin.y = ui::Screen::mainScreen().bounds().height();
        panel->setFrame(frame);
      },
      [weakSelf](bool) {
        if (auto self = weakSelf.lock()) {
          UMShareView* sheet = self.get();
          ui::View::animate(kFade, [sheet] { sheet->setAlpha(0); });
          // There is no recognizer yet if the sheet is hidden before its fade-in ended.
          if (self->tapGesture_) self->removeGestureRecognizer(self->tapGesture_.get());
          // The invisible sheet still covers the window; this lets touches reach what lies
          // beneath.
          self->setUserInteractionEnabled(false);
        }
      });
}

void UMShareView::platformShare(ui::Control& sender) {
  const long tag = sender.tag();
  if (tag == 0 || tag == 1) {
    platform::outside::WeChatLinkMessage message;
    message.webpageUrl = shareUrl;
    message.title = shareText;
    message.description = shareText;
    message.thumbImageName = shareImageName;
    message.scene = static_cast<int>(tag);
    // WeChat's immediate answer does not matter: its real answer comes by the return URL.
    platform::outside::WeChatApi::shared()->sendLinkMessage(message);
  }
  std::weak_ptr<UMShareView> weakSelf = std::static_pointer_cast<UMShareView>(shared_from_this());
  // Hides the sheet a quarter of a second after the tap, whatever became of the message.
  platform::RunLoop::main().post_delayed(kFade, [weakSelf] {
    if (auto self = weakSelf.lock()) self->shareViewHide();
  });
}

void UMShareView::cancleClick(ui::Control&) { shareViewHide(); }

}  // namespace vorn

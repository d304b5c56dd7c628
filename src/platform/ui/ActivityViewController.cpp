/*
 * Offers pictures to be saved, copied or handed to the caller's own activities, in a panel that
 * rises from the foot of the screen. The constructor settles what is offered, viewDidLoad builds a
 * button for each offer, and layoutSheet places everything from the view's size and lowered_. The
 * transition moves the panel by changing lowered_ inside an animation block. A chosen row goes
 * through performActivity, a tap outside or on the cancel button through cancel. Both meet in
 * finish, which lets only the first through and calls completionWithItemsHandler once the work and
 * the dismissal are over.
 */
#include "platform/ui/ActivityViewController.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Pasteboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Transition.h"

namespace ui {

namespace {

// The phone's look of its share sheet.
constexpr double kShareSheetMargin = 8;       // between the panel and the screen's sides and foot
constexpr double kShareSheetCancelGap = 8;        // between the activities' group and 取消
constexpr double kShareSheetCornerRadius = 13;
constexpr double kShareSheetRowHeight = 57;       // an activity's row, and 取消
constexpr double kShareSheetPreviewPadding = 16;  // around the preview
constexpr double kShareSheetTopRoom = 40;         // kept free above the panel: the status bar and a margin
constexpr double kShareSheetPreviewShare = 0.4;   // the most of the screen's height the preview takes
constexpr double kShareSheetLeastPreview = 44;    // what the preview keeps when the activities need the room
constexpr double kShareSheetHairline = 0.5;
// Used both for the duration the transition reports and for the animation it runs, so the two
// cannot drift apart.
constexpr double kShareSheetRiseDuration = 0.3;

Color shareSheetGroupColour() { return Color::rgb255(248, 248, 248); }
Color shareSheetHairlineColour() { return Color::rgb255(200, 199, 204); }
Color shareSheetActionColour() { return Color::rgb255(0, 122, 255); }

std::shared_ptr<View> shareSheetHairline() {
  auto line = std::make_shared<View>();
  line->setBackgroundColor(shareSheetHairlineColour());
  // The line lies over the edges of the rows and must not take touches meant for them.
  line->setUserInteractionEnabled(false);
  return line;
}

std::shared_ptr<Button> shareSheetButton(const std::string& name, const std::string& title, const Font& font) {
  auto button = Button::buttonWithType(ButtonType::System);
  button->setName(name);
  button->setTitle(title);
  button->setTitleColor(shareSheetActionColour());
  button->titleLabel()->setFont(font);
  return button;
}

// The preview names the picture it shows by its size, as a drawn picture has no other name.
class ShareSheetPreview : public ImageView {
 public:
  using ImageView::ImageView;
  void describe(ViewDescription& d) const override {
    ImageView::describe(d);
    const auto& shown = image();
    // A picture with a name or a source can be told by that. Only one with neither is renamed
    // here: at 640 by 480 it reads "picture 640x480".
    if (!shown || !shown->name().empty() || !shown->source().empty()) return;
    char size[64];
    std::snprintf(size, sizeof size, "picture %gx%g", shown->size().width, shown->size().height);
    for (auto& detail : d.details)
      if (detail.rfind("image ", 0) == 0) detail = "image " + quoted(size);
  }
};

// The rectangle of a picture of `size` scaled to fit `box`, centred in it.
Rect shareSheetFitted(Size size, const Rect& box) {
  // Guards the divisions below: a picture without an area gets an empty rectangle in the middle of
  // the box.
  if (size.width <= 0 || size.height <= 0) return {box.midX(), box.midY(), 0, 0};
  // The smaller ratio keeps the whole picture inside the box. A 200x100 picture in a 272x192 box
  // at (16, 16) is scaled by 1.36, not 1.92, to 272x136, and starts 28 below the top of the box,
  // at y 44.
  const double scale = std::min(box.width() / size.width, box.height() / size.height);
  const double width = size.width * scale;
  const double height = size.height * scale;
  return {box.minX() + (box.width() - width) / 2, box.minY() + (box.height() - height) / 2, width, height};
}

}  // namespace

// The sheet's own rise from the foot and fall back, over the screen beneath, which stays.
class ActivityViewController::SheetAnimation : public ViewControllerAnimatedTransitioning {
 public:
  explicit SheetAnimation(bool rising) : rising_(rising) {}
  double transitionDuration(TransitionContext&) override { return kShareSheetRiseDuration; }
  // Serves both directions: the sheet is the controller arriving when it rises and the one leaving
  // when it falls. Only a rising sheet has to be put into the container first.
  void animateTransition(TransitionContext& transitionContext) override {
    auto context = transitionContext.shared_from_this();
    auto sheet = std::dynamic_pointer_cast<ActivityViewController>(
        context->viewControllerForKey(rising_ ? TransitionKey::To : TransitionKey::From));
    auto container = context->containerView();
    if (!sheet || !container) {
      // The transition must still be ended when there is nothing to animate, and is reported as
      // not completed.
      context->completeTransition(false);
      return;
    }
    if (rising_) {
      auto view = sheet->view();
      container->addSubview(view);
      view->setFrame(context->finalFrameForViewController(*sheet));
      // The panel has to stand below the foot before the animation block runs, or raising it would
      // change nothing and there would be no movement. A falling sheet is already raised.
      sheet->setLowered(true);
    }
    std::weak_ptr<ActivityViewController> weak = sheet;
    const bool rising = rising_;
    View::animateWithDuration(
        kShareSheetRiseDuration,
        [weak, rising] {
          if (auto shown = weak.lock()) shown->setLowered(!rising);
        },
        [context](bool) { context->completeTransition(!context->transitionWasCancelled()); });
  }

 private:
  bool rising_;
};

class ActivityViewController::Transitions : public ViewControllerTransitioningDelegate {
 public:
  std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
      ViewController&, ViewController&, ViewController&) override {
    return std::make_shared<SheetAnimation>(true);
  }
  std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
      ViewController&) override {
    return std::make_shared<SheetAnimation>(false);
  }
};

ActivityViewController::ActivityViewController(std::vector<std::shared_ptr<Image>> activityItems,
                                               std::vector<std::shared_ptr<Activity>> applicationActivities)
    : items_(std::move(activityItems)), transitions_(std::make_shared<Transitions>()) {
  // Later code reads the pictures without checking for null, so nulls are dropped before anything
  // looks at items_.
  items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
  // The screen beneath stays, dimmed: it neither disappears nor appears again.
  setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
  setTransitioningDelegate(transitions_);
  // Without a picture there is nothing to save or copy, so only the caller's own activities can be
  // offered.
  if (!items_.empty()) {
    offered_.push_back({kActivityTypeSaveToPhotoAlbum, "存储图像", nullptr, nullptr});
    offered_.push_back({kActivityTypeCopyToPasteboard, "拷贝", nullptr, nullptr});
  }
  // These follow the built-in ones in the caller's order. Each is asked about the pictures left
  // after the nulls were dropped, and a null activity is passed over.
  for (auto& activity : applicationActivities) {
    if (activity && activity->canPerformWithActivityItems(items_))
      offered_.push_back({activity->activityType(), activity->activityTitle(), activity, nullptr});
  }
}

ActivityViewController::~ActivityViewController() = default;

std::vector<ActivityType> ActivityViewController::activityTypes() const {
  std::vector<ActivityType> types;
  for (const auto& offered : offered_) types.push_back(offered.type);
  return types;
}

void ActivityViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto root = view();
  root->setBackgroundColor(Color::clearColor());

  dimming_ = std::make_shared<View>();
  dimming_->setName("dimmingView");
  dimming_->setBackgroundColor(Color::rgba(0, 0, 0, 0.4));
  // The controls belong to the sheet's own views, so a strong pointer in their actions would make
  // a cycle and keep the sheet alive. The sheet must be owned by a shared_ptr by now.
  std::weak_ptr<ActivityViewController> weak = shared(this);
  auto tapOutside = std::make_shared<TapGestureRecognizer>();
  tapOutside->addTarget(
      [weak](GestureRecognizer&) {
        if (auto sheet = weak.lock()) sheet->cancel();
      },
      this);
  dimming_->addGestureRecognizer(tapOutside);
  root->addSubview(dimming_);

  panel_ = std::make_shared<View>();
  panel_->setName("activitySheet");
  group_ = std::make_shared<View>();
  group_->setBackgroundColor(shareSheetGroupColour());
  group_->setCornerRadius(kShareSheetCornerRadius);
  group_->setClipsToBounds(true);
  // Only the first picture is previewed, however many are shared.
  preview_ = std::make_shared<ShareSheetPreview>(items_.empty() ? nullptr : items_.front());
  preview_->setName("preview");
  preview_->setContentMode(ContentMode::ScaleAspectFit);
  // layoutSheet takes this flag as its sign that there is an image to measure, so the preview must
  // stay hidden when there is none.
  preview_->setHidden(items_.empty());
  group_->addSubview(preview_);
  previewLine_ = shareSheetHairline();
  group_->addSubview(previewLine_);
  activities_ = std::make_shared<ScrollView>();
  activities_->setName("activities");
  activities_->setShowsHorizontalScrollIndicator(false);
  // Each offer gets one button and one line, in the order of offered_; layoutSheet relies on
  // rowLines_ having the same indexes.
  for (auto& offered : offered_) {
    offered.button = shareSheetButton(offered.type, offered.title, Font::systemFontOfSize(20));
    offered.button->titleLabel()->setNumberOfLines(0);
    const ActivityType type = offered.type;
    offered.button->addTarget(
        [weak, type](Control&) {
          if (auto sheet = weak.lock()) sheet->performActivity(type);
        },
        ControlEvent::TouchUpInside, this);
    activities_->addSubview(offered.button);
    rowLines_.push_back(shareSheetHairline());
    activities_->addSubview(rowLines_.back());
  }
  group_->addSubview(activities_);
  panel_->addSubview(group_);
  cancel_ = shareSheetButton("cancel", "取消", Font::boldSystemFontOfSize(20));
  cancel_->setBackgroundColor(Color::whiteColor());
  cancel_->setCornerRadius(kShareSheetCornerRadius);
  cancel_->addTarget(
      [weak](Control&) {
        if (auto sheet = weak.lock()) sheet->cancel();
      },
      ControlEvent::TouchUpInside, this);
  panel_->addSubview(cancel_);
  root->addSubview(panel_);
}

void ActivityViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  layoutSheet();
}

// Lays out at once rather than at the next layout pass, so that the new frames and the dimming are
// set inside the animation block that calls this.
void ActivityViewController::setLowered(bool lowered) {
  lowered_ = lowered;
  layoutSheet();
}

void ActivityViewController::layoutSheet() {
  // The views are made in viewDidLoad; before that there is nothing to place.
  if (!panel_) return;
  const Size size = view()->bounds().size;
  dimming_->setFrame({0, 0, size.width, size.height});
  dimming_->setAlpha(lowered_ ? 0 : 1);

  const double width = std::max(0.0, size.width - 2 * kShareSheetMargin);
  // The height the group may take once the room above, the foot margin, the cancel row and its gap
  // are taken off: on a 320x480 screen, 480 - 40 - 8 - 57 - 8 = 367.
  const double room = std::max(0.0, size.height - kShareSheetTopRoom - kShareSheetMargin - kShareSheetRowHeight - kShareSheetCancelGap);
  const bool previews = !preview_->isHidden();
  const double rows = kShareSheetRowHeight * static_cast<double>(offered_.size());
  // The activities take what they need, leaving the preview its least; past that they scroll.
  const double padded = previews ? 2 * kShareSheetPreviewPadding : 0;
  // With a preview on that screen the rows get at most 367 - 32 - 44 = 291. Two rows need 114 and
  // show whole; six need 342, so they are cut to 291 and scroll.
  const double rowsShown = std::min(rows, std::max(0.0, room - padded - (previews ? kShareSheetLeastPreview : 0)));
  double previewHeight = 0;
  Rect box;
  if (previews) {
    const Size picture = preview_->image()->size();
    const double boxWidth = std::max(0.0, width - 2 * kShareSheetPreviewPadding);
    const double natural = picture.width > 0 ? boxWidth * picture.height / picture.width : 0;
    // The least of three limits. On that screen a square picture would fill 272, may take 0.4 of
    // 480, which is 192, and finds 221 left beside two rows, so it gets 192. Beside six rows only
    // its least, 44, is left.
    previewHeight = std::max(0.0, std::min({natural, size.height * kShareSheetPreviewShare, room - rowsShown - padded}));
    box = {kShareSheetPreviewPadding, kShareSheetPreviewPadding, boxWidth, previewHeight};
  }
  const double groupHeight = (previews ? previewHeight + padded : 0) + rowsShown;
  const double panelHeight = groupHeight + kShareSheetCancelGap + kShareSheetRowHeight;
  // Lowered, the panel starts exactly at the foot of the screen and so is out of sight. Raised in
  // the two-row example it is 338 + 8 + 57 = 403 high and starts at 480 - 8 - 403 = 69.
  const double top = lowered_ ? size.height : size.height - kShareSheetMargin - panelHeight;
  panel_->setFrame({kShareSheetMargin, top, width, panelHeight});
  group_->setFrame({0, 0, width, groupHeight});
  group_->setHidden(groupHeight <= 0);
  preview_->setFrame(shareSheetFitted(previews ? preview_->image()->size() : Size{}, box));
  previewLine_->setHidden(!previews || offered_.empty());
  previewLine_->setFrame({0, previewHeight + padded - kShareSheetHairline, width, kShareSheetHairline});
  activities_->setFrame({0, groupHeight - rowsShown, width, rowsShown});
  // The content keeps the full height of the rows even when fewer fit in the frame; the difference
  // is what scrolls.
  activities_->setContentSize({width, rows});
  for (std::size_t i = 0; i < offered_.size(); ++i) {
    const double y = kShareSheetRowHeight * static_cast<double>(i);
    offered_[i].button->setFrame({0, y, width, kShareSheetRowHeight});
    // The first row needs no line of its own: either the preview's line is just above it or the
    // group begins there.
    rowLines_[i]->setHidden(i == 0);
    rowLines_[i]->setFrame({0, y, width, kShareSheetHairline});
  }
  cancel_->setFrame({0, groupHeight + kShareSheetCancelGap, width, kShareSheetRowHeight});
}

// The type is the key that ties a button to its offer. The first match is taken, so the types
// offered need to be distinct, and an unknown type does nothing.
void ActivityViewController::performActivity(const ActivityType& type) {
  auto chosen = std::find_if(offered_.begin(), offered_.end(), [&](const Offered& o) { return o.type == type; });
  if (chosen == offered_.end()) return;
  if (chosen->own) {
    // The activity and the pictures are copied into the work, so an activity that ends late does
    // not depend on the sheet for them.
    auto own = chosen->own;
    auto items = items_;
    finish(type, [own, items](Done done) {
      own->performActivity(items, [done](bool completed) { done(completed, std::nullopt); });
    });
  } else if (type == kActivityTypeSaveToPhotoAlbum) {
    // A plain this is enough here, as finish runs the work before it returns and holds the sheet
    // itself meanwhile.
    finish(type, [this](Done done) { saveToPhotoAlbum(std::move(done)); });
  } else {
    finish(type, [this](Done done) { copyToPasteboard(std::move(done)); });
  }
}

// Takes the same way out as an activity, with work that ends at once as not completed; the handler
// then gets no type and no error.
void ActivityViewController::cancel() {
  finish(std::nullopt, [](Done done) { done(false, std::nullopt); });
}

void ActivityViewController::finish(const std::optional<ActivityType>& type, std::function<void(Done)> perform) {
  // The first choice wins: a second tap while the sheet is going down, or while a save is running,
  // is ignored.
  if (finishing_) return;
  finishing_ = true;
  auto self = shared(this);
  // The handler runs once both the activity and the dismissal have ended, whichever ends last.
  struct Ending {
    bool performed = false;
    bool dismissed = false;
    bool completed = false;
    std::optional<std::string> error;
  };
  auto ending = std::make_shared<Ending>();
  // Holds the sheet strongly, so that it and its handler outlive the dismissal when a save is
  // still under way.
  auto endIfDone = [self, ending, type] {
    if (!ending->performed || !ending->dismissed) return;
    // Taken out and cleared before it is called, so the handler cannot run twice and what it
    // captured is let go afterwards.
    auto handler = std::move(self->completionWithItemsHandler);
    self->completionWithItemsHandler = nullptr;
    if (handler) handler(type, ending->completed, ending->error);
  };
  perform([ending, endIfDone](bool completed, std::optional<std::string> error) {
    // An activity may report more than once; its first answer stands.
    if (ending->performed) return;
    ending->performed = true;
    ending->completed = completed;
    ending->error = std::move(error);
    endIfDone();
  });
  // A sheet that nobody presented has no dismissal to wait for, so that half counts as done at
  // once.
  if (presentingViewController()) {
    dismissViewControllerAnimated(true, [ending, endIfDone] {
      ending->dismissed = true;
      endIfDone();
    });
  } else {
    ending->dismissed = true;
    endIfDone();
  }
}

void ActivityViewController::saveToPhotoAlbum(Done done) const {
  const auto status = PhotoLibrary::authorizationStatus();
  // Only a settled refusal ends it here; any other status goes on to the library, whose answer
  // decides.
  if (status == PhotoAuthorizationStatus::Denied || status == PhotoAuthorizationStatus::Restricted) {
    done(false, std::string("没有访问照片的权限"));
    return;
  }
  // One picture after the other; the first failure ends it.
  struct Saving : std::enable_shared_from_this<Saving> {
    std::vector<std::shared_ptr<Image>> items;
    std::size_t index = 0;
    Done done;
    void next() {
      if (index >= items.size()) {
        done(true, std::nullopt);
        return;
      }
      // The callback holds the object, which nothing else keeps once saveToPhotoAlbum has
      // returned.
      auto self = shared_from_this();
      // The index moves on before the write is answered, so next() takes the following picture. If
      // the second of three fails, the first stays saved, the third is not tried, and the whole is
      // reported as not completed.
      PhotoLibrary::writeImageToSavedPhotosAlbum(items[index++], [self](std::optional<std::string> error) {
        if (error) {
          self->done(false, std::move(error));
        } else {
          self->next();
        }
      });
    }
  };
  auto saving = std::make_shared<Saving>();
  saving->items = items_;
  saving->done = std::move(done);
  saving->next();
}

// All or nothing: the pasteboard is set only after each picture's type is known, so one that
// cannot be copied leaves the earlier contents in place.
void ActivityViewController::copyToPasteboard(Done done) const {
  std::vector<platform::Pasteboard::Item> copied;
  for (const auto& item : items_) {
    const auto type = platform::Pasteboard::pictureTypeOfData(item->data());
    if (!type) {
      done(false, std::string("图像无法拷贝"));
      return;
    }
    copied.push_back({{*type, item->data()}});
  }
  platform::Pasteboard::general()->setItems(std::move(copied));
  done(true, std::nullopt);
}

}  // namespace ui

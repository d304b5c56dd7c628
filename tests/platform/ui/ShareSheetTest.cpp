// The system share sheet: it rises over the screen beneath, which stays dimmed, performs the
// system's activities for a picture (into the photo album, onto the pasteboard) and the app's
// own, and closes with each choice or 取消 before its completion handler runs; and it fits the
// phones' screens whatever the picture's height.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Recording.h"
#include "platform/core/Pasteboard.h"
#include "platform/core/Reset.h"
#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/render/ImageContext.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using ui::ActivityViewController;

// How far the test clock must move for the sheet to rise fully, and equally for it to fall. Half
// of it shows the sheet on its way.
constexpr double kRise = 0.3;

// How a sheet ended, as its completion handler was told.
struct Ended {
  // The activity chosen, set even when that activity failed; empty when the sheet was cancelled.
  std::optional<ui::ActivityType> type;
  bool completed = false;
  // Set when an activity failed. A cancelled sheet also has completed false but carries no error,
  // and this tells the two apart.
  std::optional<std::string> error;
  bool sheetWasGone = false;  // the sheet was dismissed when the handler ran
};

// An activity of the app's own that notes what it was given.
class MarkActivity : public ui::Activity {
 public:
  // Tests that add several of these give each its own type, because the sheet's buttons are looked
  // up by activity type.
  explicit MarkActivity(std::string type = "mark", std::string title = "标记") : type_(std::move(type)), title_(std::move(title)) {}
  // Stays empty until the activity is performed, so an empty list shows that it was not chosen.
  std::vector<std::shared_ptr<ui::Image>> performedWith;
  ui::ActivityType activityType() const override { return type_; }
  std::string activityTitle() const override { return title_; }
  void performActivity(const std::vector<std::shared_ptr<ui::Image>>& items, std::function<void(bool)> done) override {
    performedWith = items;
    // Reports success before returning; the sheet still has to fall before its completion handler
    // runs.
    done(true);
  }

 private:
  std::string type_;
  std::string title_;
};

class ShareSheetTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    startOver();
  }
  // A phone of that screen, the app's window on it, the album and the pasteboard empty.
  void startOver(ui::Size screen = {320, 568}, double scale = 2) {
    // A test may call this once per case, so the old window and screen are let go before the
    // platform is reset, and the endings are emptied so that a count of one means this round's
    // sheet alone.
    window.reset();
    root.reset();
    platform::resetAll();
    ui::Screen::mainScreen().setSize(screen, scale);
    ended.clear();
    log = std::make_shared<CallLog>();
    root = std::make_shared<RecordingScreen>("A", log);
    window = ui::Window::makeKeyWindowWithRoot(root);
    runPending();
    // Takes out what the screen recorded while first coming up. Any entry found later then belongs
    // to the sheet's coming or going.
    log->take();
  }
  // A drawn picture of that size in points, with the bytes of a PNG file.
  static std::shared_ptr<ui::Image> picture(ui::Size size) {
    // A plain filled view is enough, since the tests compare the picture's size, bytes and
    // identity, not what it depicts.
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, size.width, size.height});
    view->setBackgroundColor(ui::Color::rgb255(40, 90, 160));
    // Two pixels to a point: a picture of 320 by 848 points has 640 by 1696 pixels. Reading its
    // bytes back must use the same scale to get the same size.
    ui::ImageContext context(size, 2);
    context.renderView(*view);
    return context.image();
  }
  // A sheet over the picture, its handler noting how it ended, presented and risen.
  std::shared_ptr<ActivityViewController> present(const std::shared_ptr<ui::Image>& image,
                                                  std::vector<std::shared_ptr<ui::Activity>> own = {}) {
    auto sheet = std::make_shared<ActivityViewController>(std::vector<std::shared_ptr<ui::Image>>{image}, std::move(own));
    // The handler is stored in the sheet, so it holds the presenting screen weakly and does not
    // keep it alive. Were that screen gone, sheetWasGone would be recorded as false.
    std::weak_ptr<ui::ViewController> presenter = root;
    sheet->completionWithItemsHandler = [this, presenter](const std::optional<ui::ActivityType>& type, bool completed,
                                                          const std::optional<std::string>& error) {
      auto shown = presenter.lock();
      ended.push_back({type, completed, error, shown && !shown->presentedViewController()});
    };
    // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used in
    // a function that returns the sheet.
    EXPECT_TRUE(root->presentViewController(sheet, true));
    // The clock must move before the pending work is run, or the sheet would still be on its way
    // up when the caller gets it.
    clock().advance(kRise);
    runPending();
    return sheet;
  }
  // Lets the sheet fall and what follows run.
  void closeDown() {
    clock().advance(kRise);
    runPending();
  }
  // The whole of a view in the coordinates the tests compare with the screen's bounds, where it
  // shows after any scrolling of the views around it.
  static ui::Rect onScreen(const ui::View& view) { return view.convertRect(view.bounds(), nullptr); }
  // Whether `inner` lies whole in `outer` (to a millionth of a point), and the two as text.
  static ::testing::AssertionResult within(const ui::Rect& inner, const ui::Rect& outer) {
    const auto text = [](const ui::Rect& r) {
      return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ", " + std::to_string(r.width()) +
             " x " + std::to_string(r.height()) + ")";
    };
    // Absorbs rounding from converted and scaled coordinates: a right edge at 320.0000005 still
    // counts as inside 320, one at 320.001 does not.
    constexpr double e = 1e-6;
    if (inner.minX() >= outer.minX() - e && inner.minY() >= outer.minY() - e && inner.maxX() <= outer.maxX() + e &&
        inner.maxY() <= outer.maxY() + e)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text(inner) << " is not inside " << text(outer);
  }

  std::shared_ptr<CallLog> log;
  std::shared_ptr<RecordingScreen> root;
  std::shared_ptr<ui::Window> window;
  std::vector<Ended> ended;
};

// Presents the sheet by hand, not through present(), because it must look at it before the clock
// has moved and again halfway up. The model values (frame, alpha) jump to their end at once, while
// presentation() gives what shows at the clock's present time.
TEST_F(ShareSheetTest, ItRisesOverTheDimmedScreenAndFallsAwayOnCancelBeforeItsHandlerRuns) {
  auto image = picture({320, 848});
  ASSERT_TRUE(image) << "no drawing here";
  auto sheet = std::make_shared<ActivityViewController>(std::vector<std::shared_ptr<ui::Image>>{image},
                                                        std::vector<std::shared_ptr<ui::Activity>>{});
  sheet->completionWithItemsHandler = [this](const std::optional<ui::ActivityType>& type, bool completed,
                                             const std::optional<std::string>& error) {
    ended.push_back({type, completed, error, !root->presentedViewController()});
  };
  bool presented = false;
  ASSERT_TRUE(root->presentViewController(sheet, true, [&] { presented = true; }));
  // The screen's lower edge, 568 here. A panel whose top is at or below it is out of sight.
  const double foot = ui::Screen::mainScreen().bounds().height();
  auto panel = sheet->view()->find("activitySheet");
  auto dimming = sheet->view()->find("dimmingView");
  ASSERT_TRUE(panel && dimming);
  // A copy of the final frame, kept to compare with what shows halfway and at the end of the rise.
  const ui::Rect placed = panel->frame();
  EXPECT_LT(placed.maxY(), foot) << "the model is at its place at once";
  EXPECT_GE(panel->presentation().frame().minY(), foot) << "what shows starts below the screen's foot";
  EXPECT_EQ(dimming->presentation().alpha, 0);
  // At half the time the panel must be strictly between its start and its place, which shows that
  // it moves and does not jump.
  clock().advance(kRise / 2);
  EXPECT_GT(panel->presentation().frame().minY(), placed.minY());
  EXPECT_LT(panel->presentation().frame().minY(), foot);
  EXPECT_FALSE(presented) << "the presentation completes when the sheet has risen";
  clock().advance(kRise / 2);
  runPending();
  EXPECT_TRUE(presented);
  EXPECT_EQ(panel->presentation().frame(), placed);
  EXPECT_EQ(dimming->presentation().alpha, 1);
  EXPECT_EQ(dimming->backgroundColor()->alpha, 0.4) << "the screen beneath shows, dimmed";
  // The log was emptied at the end of startOver, so any entry here would have come from presenting
  // the sheet.
  EXPECT_TRUE(log->take().empty()) << "the screen beneath stays: it neither disappears nor appears";
  EXPECT_TRUE(root->view()->window()) << "the screen beneath is still on the window";
  EXPECT_EQ(ui::CurrentScreen::capture().controller, sheet);

  const auto lines = ui::Renderer::renderLines();
  const std::string shown = ui::Renderer::render();
  EXPECT_EQ(lines.front(), "screen: ActivityViewController");
  for (const char* line : {"ImageView preview image \"picture 320x848\"", "Button saveToPhotoAlbum \"存储图像\"",
                           "Button copyToPasteboard \"拷贝\"", "Button cancel \"取消\""}) {
    EXPECT_NE(shown.find(line), std::string::npos) << line << " in\n" << shown;
  }
  // Without activities of the app's own the sheet offers exactly the two of the system, saving
  // first.
  EXPECT_EQ(sheet->activityTypes(),
            (std::vector<ui::ActivityType>{ui::kActivityTypeSaveToPhotoAlbum, ui::kActivityTypeCopyToPasteboard}));

  ASSERT_TRUE(ui::Driver::tap("取消").ok);
  sheet->performActivity(ui::kActivityTypeSaveToPhotoAlbum);  // a second choice as it falls counts for nothing
  // Pending work runs but the clock stands still, so the fall has begun and is not over. That is
  // why the handler must not have been called yet, though the model frame is already below the
  // foot.
  runPending();
  EXPECT_TRUE(ended.empty()) << "the handler waits for the sheet to be gone";
  EXPECT_GE(panel->frame().minY(), foot) << "it falls below the foot";
  EXPECT_EQ(dimming->alpha(), 0);
  clock().advance(kRise);
  runPending();
  // Exactly one ending, although a second activity was asked for during the fall.
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].type, std::nullopt);
  EXPECT_FALSE(ended[0].completed);
  EXPECT_EQ(ended[0].error, std::nullopt);
  EXPECT_TRUE(ended[0].sheetWasGone);
  EXPECT_FALSE(root->presentedViewController());
  EXPECT_TRUE(log->take().empty()) << "nor does the screen beneath appear again";
  EXPECT_EQ(window->subviews().size(), 1u) << "nothing of the sheet stays on the window";
  EXPECT_EQ(ui::CurrentScreen::capture().controller, root);
  // Album and pasteboard are both empty, so the late request to save was not carried out either.
  EXPECT_TRUE(ui::PhotoLibrary::savedImages().empty());
  EXPECT_TRUE(platform::Pasteboard::general()->items().empty());
}

// Cancelling by touching beside the panel must end the same way as the button: no type, not
// completed, sheet gone.
TEST_F(ShareSheetTest, ATapOnTheDimmedScreenAboveThePanelCancels) {
  auto image = picture({375, 300});
  ASSERT_TRUE(image) << "no drawing here";
  auto sheet = present(image);
  auto dimming = sheet->view()->find("dimmingView");
  ASSERT_TRUE(dimming);
  // A point near the top of the dimming view, above the panel, which stands at the screen's foot.
  ASSERT_TRUE(dimming->tapAt({100, 30}));
  closeDown();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].type, std::nullopt);
  EXPECT_FALSE(ended[0].completed);
  EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ShareSheetTest, EachActivityDoesItsWorkThenTheSheetGoesAndTheHandlerTellsHowItWent) {
  auto image = picture({320, 848});
  ASSERT_TRUE(image) << "no drawing here";
  using Status = ui::PhotoAuthorizationStatus;
  struct Case {
    const char* title;
    Status permission;
    // Null leaves the album's writes alone; otherwise the handler must be given this same text as
    // its error.
    const char* failure;  // the album's next write fails with it
    const char* type;
    bool completed;
    bool inAlbum;
    bool onPasteboard;
    bool marked;
  };
  // Saving works when permission is given or not yet decided, and fails when it is denied,
  // restricted or the write itself fails. Copying succeeds even with the album denied, since it
  // does not touch the album. The last case is the app's own activity, which leaves both album and
  // pasteboard as they were.
  const Case cases[] = {
      {"存储图像", Status::Authorized, nullptr, ui::kActivityTypeSaveToPhotoAlbum, true, true, false, false},
      {"存储图像", Status::NotDetermined, nullptr, ui::kActivityTypeSaveToPhotoAlbum, true, true, false, false},
      {"存储图像", Status::Denied, nullptr, ui::kActivityTypeSaveToPhotoAlbum, false, false, false, false},
      {"存储图像", Status::Restricted, nullptr, ui::kActivityTypeSaveToPhotoAlbum, false, false, false, false},
      {"存储图像", Status::Authorized, "磁盘已满", ui::kActivityTypeSaveToPhotoAlbum, false, false, false, false},
      {"拷贝", Status::Denied, nullptr, ui::kActivityTypeCopyToPasteboard, true, false, true, false},
      {"标记", Status::Authorized, nullptr, "mark", true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " with permission " + std::to_string(static_cast<int>(c.permission)) +
                 (c.failure ? std::string(" and a failing write") : std::string()));
    // Must come before the permission, the failure and the pasteboard text are set, as it resets
    // the platform and would wipe them out.
    startOver();
    ui::PhotoLibrary::setAuthorizationStatus(c.permission);
    if (c.failure) ui::PhotoLibrary::failNextWrite(c.failure);
    // Earlier text on the pasteboard makes both outcomes visible: a copy must remove it, and each
    // other activity must leave it there.
    platform::Pasteboard::general()->setString("前一次拷贝的文字");
    auto mark = std::make_shared<MarkActivity>();
    auto sheet = present(image, {mark});
    // The app's own activities follow the system's, and the list stays the same when the album is
    // denied: the refusal shows only in the result.
    ASSERT_EQ(sheet->activityTypes(), (std::vector<ui::ActivityType>{ui::kActivityTypeSaveToPhotoAlbum,
                                                                     ui::kActivityTypeCopyToPasteboard, "mark"}));
    ASSERT_TRUE(ui::Driver::tap(c.title).ok);
    closeDown();

    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].type, c.type);
    EXPECT_EQ(ended[0].completed, c.completed);
    // An error goes with each failure and with no success. For a refused permission only its
    // presence is checked; the exact text is compared just for the failing write.
    EXPECT_EQ(ended[0].error.has_value(), !c.completed && !c.marked);
    if (c.failure) {
      EXPECT_EQ(ended[0].error, c.failure);
    }
    EXPECT_TRUE(ended[0].sheetWasGone);
    EXPECT_FALSE(root->presentedViewController());

    const auto& saved = ui::PhotoLibrary::savedImages();
    EXPECT_EQ(saved.size(), c.inAlbum ? 1u : 0u);
    if (c.inAlbum && !saved.empty()) {
      // Compares pointers, so the album must hold the same image object and not an equal one.
      EXPECT_EQ(saved[0], image) << "the picture itself goes into the album";
    }
    const auto pasteboard = platform::Pasteboard::general();
    if (c.onPasteboard) {
      EXPECT_EQ(pasteboard->string(), std::nullopt) << "a copy replaces what was copied before";
      const auto png = pasteboard->dataForPasteboardType(platform::Pasteboard::kPngType);
      ASSERT_TRUE(png);
      // The pasteboard must carry the picture's PNG bytes unchanged, not a newly encoded version.
      EXPECT_EQ(*png, image->data());
      // Read at the scale the picture was drawn with: 640 by 1696 pixels become 320 by 848 points
      // again. At a scale of 1 the size would come out doubled.
      auto back = ui::Image::imageWithData(*png, 2);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->size(), image->size());
    } else {
      EXPECT_EQ(pasteboard->string(), "前一次拷贝的文字");
    }
    // The app's activity receives exactly the shared picture when chosen, and is not called at all
    // in the other cases.
    EXPECT_EQ(mark->performedWith, c.marked ? std::vector<std::shared_ptr<ui::Image>>{image}
                                            : std::vector<std::shared_ptr<ui::Image>>{});
  }
}

// Every control lies whole on the screen, at least a finger high, each title whole on its line,
// and the preview shows the whole picture, scaled to fit, whatever its height; more activities
// than the screen holds scroll, each reachable.
TEST_F(ShareSheetTest, ItFitsEachPhoneWithEveryControlReachableAndEveryTitleWhole) {
  struct Case {
    ui::Size screen;
    double scale;
    ui::Size picture;
    // Added to the two system activities, so 9 gives a list of 11, enough to overflow the smallest
    // screen.
    int ownActivities;
  };
  // Phones of several heights, with pictures from very tall (320 by 4000) to very flat (2000 by
  // 40), so that the preview is limited now by its height and now by its width.
  const Case cases[] = {
      {{320, 568}, 2, {320, 848}, 0},   {{375, 667}, 2, {375, 848}, 0},  {{414, 736}, 3, {414, 848}, 0},
      {{320, 480}, 2, {320, 848}, 0},   {{320, 568}, 2, {320, 4000}, 0}, {{414, 736}, 3, {414, 3200}, 0},
      {{375, 667}, 2, {2000, 40}, 0},   {{320, 480}, 2, {320, 848}, 9},  {{414, 736}, 3, {414, 848}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) + ", a picture of " +
                 std::to_string(c.picture.width) + "x" + std::to_string(c.picture.height) + " and " +
                 std::to_string(c.ownActivities) + " activities of the app");
    startOver(c.screen, c.scale);
    auto image = picture(c.picture);
    ASSERT_TRUE(image) << "no drawing here";
    std::vector<std::shared_ptr<ui::Activity>> own;
    for (int i = 0; i < c.ownActivities; ++i)
      own.push_back(std::make_shared<MarkActivity>("mark" + std::to_string(i), "标记为第" + std::to_string(i + 1) + "项"));
    auto sheet = present(image, own);
    // Frames are measured from here on, so the layout must be settled first.
    ui::Window::layoutAndDisplayAll();
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    auto panel = sheet->view()->find("activitySheet");
    ASSERT_TRUE(panel);
    // The top 20 points belong to the status bar, and even the tallest picture or longest list
    // must not push the panel into them.
    EXPECT_GE(onScreen(*panel).minY(), 20) << "below the status bar";
    EXPECT_LE(onScreen(*panel).maxY(), screen.maxY());

    // The preview: the whole picture, its proportions kept, inside the panel.
    auto preview = sheet->view()->find<ui::ImageView>("preview");
    ASSERT_TRUE(preview);
    const ui::Rect shown = onScreen(*preview);
    EXPECT_GT(shown.height(), 0);
    EXPECT_GT(shown.width(), 0);
    // The tolerance is one hundredth of the ratio itself, so flat and tall pictures are judged
    // alike: 2000 by 40 has a ratio of 50 and may be off by 0.5, while 320 by 4000 has 0.08 and
    // may be off by 0.0008.
    EXPECT_NEAR(shown.width() / shown.height(), c.picture.width / c.picture.height, 0.01 * c.picture.width / c.picture.height);
    EXPECT_TRUE(within(shown, onScreen(*panel))) << "the preview lies in the panel";

    // Each control: whole on the screen once its list is swiped to it, a finger high, its title
    // whole on one line within it.
    auto activities = sheet->view()->find<ui::ScrollView>("activities");
    ASSERT_TRUE(activities);
    // Measured once, as scrolling moves the buttons within the list but not the list itself.
    const ui::Rect listShows = onScreen(*activities);
    EXPECT_TRUE(within(listShows, screen));
    std::vector<std::shared_ptr<ui::Button>> buttons;
    // Each activity's button carries the activity type as its name. A type without a button gives
    // a null entry, which the loop below asserts against.
    for (const auto& type : sheet->activityTypes()) buttons.push_back(sheet->view()->find<ui::Button>(type));
    buttons.push_back(sheet->view()->find<ui::Button>("cancel"));
    // Two system activities, the app's own, and the cancel button.
    ASSERT_EQ(buttons.size(), 3u + c.ownActivities);
    for (const auto& button : buttons) {
      ASSERT_TRUE(button);
      SCOPED_TRACE(button->currentTitle());
      if (button->isDescendantOfView(activities.get())) {
        // Brings the button's top to the top of the list, or scrolls as far as the list goes when
        // the button is among the last. Buttons outside the list are measured where they stand.
        activities->setContentOffset({0, std::min(activities->maximumContentOffset().y, button->frame().minY())});
        EXPECT_TRUE(within(onScreen(*button), listShows)) << "swiped into the list's view";
      }
      EXPECT_TRUE(within(onScreen(*button), screen));
      EXPECT_GE(button->bounds().height(), 44);
      // Lays the title out in the button's own font, so a title too long for its button fails here
      // even if drawing would shorten it.
      const auto line = ui::TextMetrics::layout(button->currentTitle(), button->titleLabel()->font(), 0);
      EXPECT_EQ(line.lineCount, 1);
      EXPECT_LE(line.size.width, button->bounds().width());
      std::string why;
      // Asked after the scrolling above, with the button in view; when it fails, the message gives
      // the reason the button cannot be touched.
      EXPECT_TRUE(button->canReceiveTouches(&why)) << why;
    }
    // The cases have 0, 2 or 9 activities of the app, so the limit of 6 only parts the long list
    // from the short ones. The half point keeps a rounding difference in height from counting as
    // overflow.
    EXPECT_EQ(activities->isScrollEnabled() && activities->contentSize().height > listShows.height() + 0.5,
              c.ownActivities > 6)
        << "only a list longer than its room scrolls";
  }
}

}  // namespace
}  // namespace vorn::test

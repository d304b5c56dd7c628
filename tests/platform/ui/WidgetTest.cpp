/*
 * Tests the richer widgets: remote pictures and their caches, badges, frame animation, labels that
 * mix text with pictures and views, and the turning banner. Pictures come from responses the test
 * registers, delivered when the loop or the clock moves, while a picture held in memory is
 * delivered during the call itself. Callbacks append to local logs, and the tests compare these
 * with the widget's own state. Views that must be reached by a tap or a swipe are added to the
 * window that the fixture makes visible first.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/BadgeView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CycleBannerView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// Gives each test a fresh visible window with no root controller, so views are added to it
// directly.
class WidgetTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
  }
  std::shared_ptr<ui::Window> window;
};

TEST_F(WidgetTest, RemoteImagesComeFromTheirAddressOnceThenFromTheCaches) {
  const std::string url = "http://img.vorn.test/banner1.png";
  ui::RemoteImages::setResponse(url, ui::RemoteImages::pngBytes(640, 300));
  auto view = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 320, 150});
  std::vector<std::string> log;
  // Each completion leaves one line: the picture's description, or the error, followed by the
  // number of the place it came from. Here 0 means fetched, 1 from disk and 2 from memory.
  auto completed = [&](std::shared_ptr<ui::Image> image, const std::string& error, ui::ImageCacheType type,
                       const std::string&) {
    log.push_back((image ? image->description() : "none:" + error) + " " + std::to_string(static_cast<int>(type)));
  };
  view->setImageWithURL(
      url, ui::Image::imageNamed("placeholderImage"),
      [&](long long got, long long all) { log.push_back(std::to_string(got) + "/" + std::to_string(all)); }, completed);
  // The placeholder has to be in place before the loop runs, while the real picture is still on
  // its way.
  EXPECT_EQ(view->image()->name(), "placeholderImage");
  runPending();
  // Takes the length from a picture of another size, which works because the test data has the
  // same number of bytes whatever the dimensions. Progress is expected twice, at half that length,
  // rounded down, and at the whole.
  const auto size = std::to_string(ui::RemoteImages::pngBytes(1, 1).size());
  EXPECT_EQ(
      log, (std::vector<std::string>{std::to_string(std::stoi(size) / 2) + "/" + size, size + "/" + size, url + " 0"}));
  EXPECT_EQ(view->image()->size(), (ui::Size{640, 300}));
  EXPECT_TRUE(ui::RemoteImages::diskImageExists(url));

  log.clear();
  // No turn of the loop comes before the check, so a completion that arrived later would fail it.
  view->setImageWithURL(url, nullptr, nullptr, completed);
  EXPECT_EQ(log, std::vector<std::string>{url + " 2"}) << "from memory, at once";
  // Clearing memory alone leaves the file, so this load ends with type 1 and fetches nothing.
  ui::RemoteImages::clearMemory();
  view->setImageWithURL(url, nullptr, nullptr, completed);
  runPending();
  EXPECT_EQ(log.back(), url + " 1") << "from disk";
  ui::RemoteImages::clearMemory();
  ui::RemoteImages::clearDisk();
  view->setImageWithURL(url, nullptr, nullptr, completed);
  runPending();
  // Four loads, two fetches: the first one and the one made after both caches were emptied.
  EXPECT_EQ(ui::RemoteImages::fetched(), (std::vector<std::string>{url, url}));
}

TEST_F(WidgetTest, ARemoteImageThatFailsOrIsReplacedLeavesThePlaceholder) {
  ui::RemoteImages::setResponse("http://img.vorn.test/bad.png", "<html>not found</html>");
  ui::RemoteImages::setResponse("http://img.vorn.test/slow.png", ui::RemoteImages::pngBytes(10, 10), 2.0);
  ui::RemoteImages::setResponse("http://img.vorn.test/fast.png", ui::RemoteImages::pngBytes(20, 20));
  auto view = std::make_shared<ui::ImageView>();
  std::vector<std::string> errors;
  // A success is logged too, as the address followed by an empty error.
  auto completed = [&](std::shared_ptr<ui::Image>, const std::string& error, ui::ImageCacheType,
                       const std::string& url) { errors.push_back(url + ": " + error); };
  struct Case {
    const char* url;
    const char* error;
  };
  // Three different failures: data that arrives but cannot be read as a picture, an address with
  // no response registered, and a plain name that is no address. In each case the placeholder must
  // stay and the completion must come once.
  const Case cases[] = {{"http://img.vorn.test/bad.png", "the data is no picture"},
                        {"http://img.vorn.test/none.png", "not found"},
                        {"search_item", "not an address"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    errors.clear();
    view->setImageWithURL(c.url, ui::Image::imageNamed("NothingImage"), nullptr, completed);
    runPending();
    EXPECT_EQ(errors, std::vector<std::string>{std::string(c.url) + ": " + c.error});
    EXPECT_EQ(view->image()->name(), "NothingImage");
  }
  // The address without a response still counts as fetched, since it was asked for. The plain name
  // never got that far.
  EXPECT_EQ(ui::RemoteImages::fetched().size(), 2u) << "no address, no fetch";

  errors.clear();
  view->setImageWithURL("http://img.vorn.test/slow.png", nullptr, nullptr, completed);
  view->setImageWithURL("http://img.vorn.test/fast.png", nullptr, nullptr, completed);
  // Moves past the slow picture's 2 seconds, so it would have replaced the fast one, and been
  // logged, had its load not been cancelled by the second call on the same view.
  clock().advance(3);
  EXPECT_EQ(errors, std::vector<std::string>{"http://img.vorn.test/fast.png: "}) << "the first load was cancelled";
  EXPECT_EQ(view->image()->size(), (ui::Size{20, 20}));

  auto button = std::make_shared<ui::Button>();
  // The picture is in memory from the load above, so the button has it at once, with no turn of
  // the loop.
  button->setImageWithURL("http://img.vorn.test/fast.png", ui::ControlStates::Normal);
  EXPECT_EQ(button->currentImage()->description(), "http://img.vorn.test/fast.png");
}

// A picture's header followed by `size` bytes in all.
std::string pictureOfSize(std::size_t size) {
  std::string bytes = ui::RemoteImages::pngBytes(10, 10);
  // Padding with zeros leaves the header readable, so size is the only thing that can count
  // against the picture. A size below the header's length would cut the header off; the callers
  // here stay well above it.
  bytes.resize(size, '\0');
  return bytes;
}

TEST_F(WidgetTest, ARemotePictureLargerThanAPictureMayBeIsRefusedAndNotKept) {
  const std::string url = "http://img.vorn.test/larger.png";
  // One byte over the limit, so that the refusal is tested right at the boundary.
  const std::string larger = pictureOfSize(ui::Image::kMaxDataBytes + 1);
  ui::RemoteImages::setResponse(url, larger);
  // Starts without a value to keep three outcomes apart: no callback at all, a success (an empty
  // text) and a refusal (its reason).
  std::optional<std::string> error;
  ui::RemoteImages::load(url, nullptr, [&](std::shared_ptr<ui::Image> image, const std::string& why, ui::ImageCacheType,
                                           const std::string&) { error = image ? "" : why; });
  runPending();
  EXPECT_EQ(error, "the picture is larger than a picture may be");
  // Nor kept when the app hands it over itself.
  ui::RemoteImages::storeImage(url, larger);
  // storeImage() reports nothing back, so the refusal shows only in both caches staying empty.
  EXPECT_FALSE(ui::RemoteImages::diskImageExists(url));
  EXPECT_FALSE(ui::RemoteImages::imageFromMemoryCache(url));
}

TEST_F(WidgetTest, TheRemotePicturesMemoryCacheLetsTheLeastRecentlyUsedGoPastItsBytes) {
  // Two pictures of 1001 bytes fit in 3000 with 2002. The third would make 3003, so exactly one
  // has to go.
  ui::RemoteImages::setMemoryLimit(3000);
  ui::RemoteImages::storeImage("http://img.vorn.test/a.png", pictureOfSize(1001));
  ui::RemoteImages::storeImage("http://img.vorn.test/b.png", pictureOfSize(1001));
  // This lookup is more than a check: it counts as a use and makes b the one used longest ago.
  // Without it a would be dropped and the checks below would fail.
  EXPECT_TRUE(ui::RemoteImages::imageFromMemoryCache("http://img.vorn.test/a.png"));
  ui::RemoteImages::storeImage("http://img.vorn.test/c.png", pictureOfSize(1001));
  EXPECT_LE(ui::RemoteImages::memoryBytes(), 3000u);
  EXPECT_TRUE(ui::RemoteImages::imageFromMemoryCache("http://img.vorn.test/a.png"));
  EXPECT_FALSE(ui::RemoteImages::imageFromMemoryCache("http://img.vorn.test/b.png"));
  EXPECT_TRUE(ui::RemoteImages::imageFromMemoryCache("http://img.vorn.test/c.png"));
  // What was let go still comes from the disk; one larger than the whole bound is kept alone.
  EXPECT_TRUE(ui::RemoteImages::imageFromDiskCache("http://img.vorn.test/b.png"));
  // Finding b on disk must not push the memory cache over its bound, whether or not b is put back
  // into memory.
  EXPECT_LE(ui::RemoteImages::memoryBytes(), 3000u);
  ui::RemoteImages::storeImage("http://img.vorn.test/d.png", pictureOfSize(4000));
  // The total equals the new picture alone, so everything else was let go to make room, though
  // 4000 is still over the bound of 3000.
  EXPECT_EQ(ui::RemoteImages::memoryBytes(), 4000u);
  EXPECT_TRUE(ui::RemoteImages::imageFromMemoryCache("http://img.vorn.test/d.png"));
}

TEST_F(WidgetTest, ABadgeSitsAgainstTheEdgeItIsAlignedTo) {
  auto picture = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 100, 60});
  auto badge = std::make_shared<ui::BadgeView>(ui::Rect{0, 0, 12, 10});
  badge->setText("New");
  badge->setCornerRadius(4);
  picture->addSubview(badge);
  badge->setFont(ui::Font::systemFontOfSize(8));
  // Right alignment puts the badge at 100 - 12 = 88, measured in the superview, so the badge has
  // to be added to the picture first.
  badge->setHorizontalAlignment(ui::BadgeHorizontalAlignment::Right);
  EXPECT_EQ(badge->frame(), (ui::Rect{88, 0, 12, 10}));
  // A frame set afterwards wins, because the alignment is not applied again: 88 - 22 = 66 and 0 +
  // 5 = 5.
  badge->setFrame(badge->frame().offsetBy(-22, 5));
  EXPECT_EQ(badge->frame(), (ui::Rect{66, 5, 12, 10}));
  EXPECT_EQ(ui::Renderer::viewLine(*badge), "Badge \"New\"");
  // Each of the three letters is as wide as half the font size, 4, and 8 more is added, which
  // makes 20. The height is 1.2 times the font size, 9.6.
  EXPECT_EQ(badge->sizeThatFits({}), (ui::Size{3 * 4 + 8, 8 * 1.2}));
}

TEST_F(WidgetTest, FrameAnimationPlaysOnceOrUntilStopped) {
  auto view = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 75, 100});
  auto& indicator = *view;
  std::vector<std::shared_ptr<ui::Image>> frames;
  for (int i = 0; i < 40; ++i) frames.push_back(ui::Image::imageNamed(std::to_string(i)));
  indicator.setAnimationImages(frames);
  // The duration covers one round of all 40 pictures, not one picture. With a single round the
  // animation still runs at 1.0 and is over at 1.2.
  indicator.setAnimationDuration(1.1);
  indicator.setAnimationRepeatCount(1);
  indicator.startAnimating();
  clock().advance(1.0);
  EXPECT_TRUE(indicator.isAnimating());
  clock().advance(0.2);
  EXPECT_FALSE(indicator.isAnimating());
  // A repeat count of 0 means no end: after a minute, more than fifty rounds, it still plays until
  // it is stopped.
  indicator.setAnimationRepeatCount(0);
  indicator.startAnimating();
  clock().advance(60);
  EXPECT_TRUE(indicator.isAnimating()) << "endlessly";
  indicator.stopAnimating();
  EXPECT_FALSE(indicator.isAnimating());
}

class LinkListener : public ui::AttributedLabelDelegate {
 public:
  std::vector<std::string> clicked;
  void clickedOnLink(ui::AttributedLabel&, const std::string& data) override { clicked.push_back(data); }
};

TEST_F(WidgetTest, AnAttributedLabelHoldsRunsPicturesViewsAndLinks) {
  auto label = std::make_shared<ui::AttributedLabel>(ui::Rect{0, 0, 300, 20});
  label->setName("AvailMnyView");
  label->appendAttributedText(
      ui::AttributedString("账户可用余额：", ui::Font::systemFontOfSize(14), ui::Color::rgb255(154, 154, 154)));
  label->appendAttributedText(
      ui::AttributedString("7.50", ui::Font::boldSystemFontOfSize(14), ui::Color::rgba(1, 0.4, 0)));
  label->appendText(" 元   ");
  // The x of 0 given here is only a start. The label moves the view to the place where it falls in
  // the text.
  auto badge = std::make_shared<ui::Label>(ui::Rect{0, 2, 60, 18});
  badge->setText("余额不足");
  label->appendView(badge);
  // The attached view takes up one character of the text, U+FFFC, the object replacement
  // character, written here as its UTF-8 bytes.
  EXPECT_EQ(label->text(), "账户可用余额：7.50 元   \xEF\xBF\xBC");
  EXPECT_EQ(badge->superview(), label);
  // The attached view gets its place during layout, so its frame must not be read before this
  // call.
  label->layoutIfNeeded();
  // 7 wide characters at 14, "7.50" at 14 (4 x 7), " 元   " at 15 (7.5 + 15 + 22.5).
  EXPECT_EQ(badge->frame().x(), 7 * 14 + 4 * 7 + 7.5 + 15 + 22.5);

  auto title = std::make_shared<ui::AttributedLabel>();
  title->setLineSpacing(5);
  title->setFont(ui::Font::systemFontOfSize(15));
  // The picture is 30 x 30 but is given 15 x 15, and the given size is the one that counts in the
  // width below.
  title->appendImage(ui::Image::imageWithColor(ui::Color::redColor(), {30, 30})->withSize({30, 30}), {15, 15}, {},
                     ui::AttributedLabelAlignment::Center);
  title->appendText(" 极品装备");
  // The size asked about is zero, which sets no limit here. The width is 15 for the picture, 7.5
  // for the space and 60 for four wide characters, 82.5 in all, and the height is 15 x 1.2 = 18.
  EXPECT_EQ(title->sizeThatFits({0, 0}), (ui::Size{15 + 7.5 + 4 * 15, 18}));
  EXPECT_EQ(ui::Renderer::viewLine(*title), "AttributedLabel \"[picture color(255,0,0,1)] 极品装备\"");

  // A picture known by its name alone (the offers' picture sign, which the bundle lacks) takes the
  // size it is given, and is drawn there as any missing picture is.
  auto sign = std::make_shared<ui::AttributedLabel>(ui::Rect{0, 0, 100, 18});
  sign->setFont(ui::Font::systemFontOfSize(15));
  sign->appendImage(ui::Image::imageNamed("search_item"), {15, 15}, {}, ui::AttributedLabelAlignment::Center);
  sign->appendText(" 极品装备");
  EXPECT_EQ(sign->sizeThatFits({0, 0}), (ui::Size{15 + 7.5 + 4 * 15, 18}));
  // Painted straight from the view, which is in no window at this point.
  const auto drawn = ui::ScreenPainter::paintView(*sign);
  int inked = 0;
  // Looks only at the first 15 columns, the width given to the picture, so ink from the text after
  // it cannot make the check pass. A pixel counts as inked when its top byte is not zero.
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < 15; ++x) inked += (drawn.pixel(x, y) >> 24) != 0;
  EXPECT_GT(inked, 0) << "the sign's ink";

  auto listener = std::make_shared<LinkListener>();
  title->setDelegate(listener);
  // The range counts characters, not UTF-8 bytes: the picture is 0, the space is 1, and the four
  // characters of the link start at 2.
  title->addCustomLink("vorn://GoodDetail?id=9", {2, 4});
  window->addSubview(title);
  // Taps by the link's text and expects the data given with the link to reach the delegate. Text
  // that belongs to no link gives false.
  ASSERT_TRUE(title->tapLink("极品装备"));
  EXPECT_EQ(listener->clicked, std::vector<std::string>{"vorn://GoodDetail?id=9"});
  EXPECT_FALSE(title->tapLink("nothing"));
}

// Serves as both data source and delegate, so that page requests and clicks land in one log in the
// order they happen.
class Pages : public ui::CycleBannerDataSource, public ui::CycleBannerDelegate {
 public:
  std::vector<std::string> log;
  std::shared_ptr<ui::View> previous;
  long numberOfPages() override { return 3; }
  std::shared_ptr<ui::View> pageAtIndex(long index) override {
    log.push_back("page " + std::to_string(index));
    // Takes the page handed out before off its superview, so pages do not pile up in the banner as
    // it turns.
    if (previous) previous->removeFromSuperview();
    previous = std::make_shared<ui::ImageView>(ui::Image::imageNamed("banner" + std::to_string(index)));
    return previous;
  }
  void didClickPage(ui::CycleBannerView&, long index) override { log.push_back("click " + std::to_string(index)); }
};

TEST_F(WidgetTest, TheBannerTurnsItsPagesOnTheClockByASwipeAndReportsTaps) {
  auto pages = std::make_shared<Pages>();
  // Declared outside the block so that it can tell, once the block's own pointer is gone, whether
  // anything else still holds the banner.
  std::weak_ptr<ui::CycleBannerView> weak;
  {
    auto banner = std::make_shared<ui::CycleBannerView>(ui::Rect{0, 0, 320, 150});
    weak = banner;
    banner->setName("cycleScrollView");
    banner->setDataSource(pages);
    banner->setDelegate(pages);
    window->addSubview(banner);
    banner->reloadData();
    // reloadData() asks for the first page straight away, and for that one alone, not for its
    // neighbours.
    EXPECT_EQ(pages->log, std::vector<std::string>{"page 0"});
    clock().advance(4.9);
    EXPECT_EQ(banner->currentPage(), 0);
    // The clock now stands at 5.1. The banner had not turned at 4.9, so its turn falls between the
    // two.
    clock().advance(0.2);
    EXPECT_EQ(banner->currentPage(), 1);
    ASSERT_TRUE(banner->tap());
    EXPECT_EQ(pages->log.back(), "click 1");
    // The driver finds the banner by the name set above, so the two strings have to agree.
    ASSERT_TRUE(ui::Driver::swipe("cycleScrollView", "left"));
    EXPECT_EQ(banner->currentPage(), 2);
    ASSERT_TRUE(ui::Driver::swipe("cycleScrollView", "left"));
    EXPECT_EQ(banner->currentPage(), 0) << "round again";
    // The line shows pages counted from 1, so index 0 of three pages reads as 1/3.
    EXPECT_EQ(ui::Renderer::viewLine(*banner), "CycleBanner cycleScrollView page 1/3");
    banner->stopTimer();
    // The window owns the banner as a subview, so it has to let go too, or the weak pointer below
    // would not expire.
    banner->removeFromSuperview();
  }
  EXPECT_TRUE(weak.expired()) << "the timer does not keep the banner";
  const auto asked = pages->log.size();
  // Long enough for several turns at the pace seen above. The log must not grow, which shows that
  // no timer goes on asking for pages after the banner is gone.
  clock().advance(20);
  EXPECT_EQ(pages->log.size(), asked);
}

}  // namespace

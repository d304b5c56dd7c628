/*
 * Exercises the paged picture header inside a table, and the progress view it shows while a
 * picture loads. The fixture registers canned pictures that take half a second of test time,
 * mounts a header and finds its pages by tag; the tests then drag, tap and move the clock, and
 * compare frames, reports and drawing operations with exact values. Work put off by the header
 * runs in runPending(), so a mount or a drag is followed by it before the current page is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "WidgetsTest.h"
#include "foundation/widgets/BaseProgressView.h"
#include "foundation/widgets/TableViewHeader.h"
#include "foundation/widgets/TransformScrollView.h"
#include "platform/drive/Driver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/TableView.h"

namespace vorn {
namespace {

constexpr double kPi = std::numbers::pi;

class Banner : public TableViewHeaderDelegate {
 public:
  std::vector<long long> taps;
  void scrollViewByClickWithIndex(long long index) override { taps.push_back(index); }
};

class PictureHeaderTest : public test::WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    // The canned pictures are 640 by 400, twice the page in both directions, so a size check can
    // tell the loaded picture from the frame it fills. They are set before a header exists, since
    // mounting one already sends the requests.
    for (int i = 1; i <= 3; ++i) ui::RemoteImages::setResponse(url(i), ui::RemoteImages::pngBytes(640, 400), 0.5);
  }
  static std::string url(int i) { return "http://img.vorn.test/banner" + std::to_string(i) + ".png"; }

  // A table with the header on top, as a screen puts it.
  std::shared_ptr<TableViewHeader> mount(std::vector<std::string> urls) {
    auto header = TableViewHeader::initWithFrame({0, 0, 320, 200}, urls);
    header->setName("pictureHeader");
    header->delegate = banner;
    table = std::make_shared<ui::TableView>(view()->bounds());
    table->setTableHeaderView(header);
    view()->addSubview(table);
    runPending();
    return header;
  }
  // Page i carries tag 101 + i. The result is null when the tag is missing or belongs to another
  // kind of view.
  std::shared_ptr<TransformScrollView> page(TableViewHeader& header, long tag) {
    return std::dynamic_pointer_cast<TransformScrollView>(header.scrollView->viewWithTag(tag));
  }

  std::shared_ptr<Banner> banner = std::make_shared<Banner>();
  std::shared_ptr<ui::TableView> table;
};

TEST_F(PictureHeaderTest, ThreePicturesMakeAPagerOfThreePagesWhoseTapsReportTheirIndex) {
  auto header = mount({url(1), url(2), url(3)});
  EXPECT_EQ(header->scrollView->contentSize(), (ui::Size{960, 200}));
  EXPECT_TRUE(header->scrollView->isPagingEnabled());
  EXPECT_FALSE(header->scrollView->bounces());
  for (long i = 0; i < 3; ++i) {
    auto p = page(*header, 101 + i);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->frame(), (ui::Rect{320.0 * static_cast<double>(i), 0, 320, 200}));
  }
  EXPECT_EQ(header->transformScrollView, page(*header, 101));
  EXPECT_EQ(header->scrollRect, (ui::Rect{0, 0, 320, 200}));

  // Swiping one page on: the second page becomes the current one once the pager is at rest.
  ASSERT_TRUE(header->scrollView->drag({-200, 0}));
  // A drag of 200 points would leave the pager between two pages; paging carries it on to 320, the
  // start of the second.
  EXPECT_EQ(header->scrollView->contentOffset(), (ui::Point{320, 0}));
  runPending();
  EXPECT_EQ(header->transformScrollView, page(*header, 102));
  EXPECT_EQ(header->scrollRect, (ui::Rect{320, 0, 320, 200}));

  ASSERT_TRUE(header->transformScrollView->tap());
  EXPECT_EQ(banner->taps, (std::vector<long long>{1}));
  banner.reset();
  EXPECT_TRUE(header->transformScrollView->tap()) << "no delegate: nothing to tell";
}

TEST_F(PictureHeaderTest, EachPageShowsItsRingUntilItsPictureArrivesOrFails) {
  // Replaces the good answer from SetUp(), and has to come before mount() sends the requests. The
  // failure takes the same 0.5 as the picture, so one clock step settles both.
  ui::RemoteImages::setFailure(url(3), "timed out", 0.5);
  auto header = mount({url(1), "not a picture address", url(3)});
  auto first = page(*header, 101);
  ASSERT_TRUE(first->progressView());
  // Centred on the page: (320 - 50) / 2 = 135 and (200 - 50) / 2 = 75.
  EXPECT_EQ(first->progressView()->frame(), (ui::Rect{135, 75, 50, 50}));
  EXPECT_EQ(first->progressView()->type, BaseProgressView::kRing);
  EXPECT_EQ(first->imageView()->contentMode(), ui::ContentMode::ScaleAspectFill);
  EXPECT_TRUE(first->imageView()->isUserInteractionEnabled());
  EXPECT_NE(shown().find("TransformScrollView tag=101\n"
                         "            ImageView url \"" +
                         url(1) +
                         "\"\n"
                         "            BaseProgressView \"0%\" ring\n"),
            std::string::npos)
      << shown();
  EXPECT_FALSE(page(*header, 102)->progressView()) << "no address: nothing to wait for";
  EXPECT_EQ(ui::RemoteImages::fetched(), (std::vector<std::string>{url(1), url(3)}));

  clock().advance(0.5);
  runPending();
  EXPECT_FALSE(first->progressView());
  ASSERT_TRUE(first->imageView()->image());
  EXPECT_EQ(first->imageView()->image()->size(), (ui::Size{640, 400}));
  EXPECT_NE(shown().find("ImageView image \"" + url(1) + "\" url \"" + url(1) + "\"\n"), std::string::npos);
  auto failed = page(*header, 103);
  // A failure has to take the ring away as well, or the page would seem to load for ever.
  EXPECT_FALSE(failed->progressView());
  EXPECT_FALSE(failed->imageView()->image()) << "an empty page";
}

TEST_F(PictureHeaderTest, PullingDownStretchesTheCurrentPictureAndScrollingUpMovesItAtHalfSpeed) {
  auto header = mount({url(1), url(2)});
  auto current = header->transformScrollView;
  header->layoutHeaderViewForScrollViewOffset({0, -40});
  // A pull of 40 moves the top to -40 and makes the height 200 + 40 = 240, so the bottom edge
  // stays at 200.
  EXPECT_EQ(current->frame(), (ui::Rect{0, -40, 320, 240}));
  // The stretched picture reaches above the header's top edge and would be cut off there if either
  // view still clipped.
  EXPECT_FALSE(header->clipsToBounds());
  EXPECT_FALSE(header->scrollView->clipsToBounds());

  header->layoutHeaderViewForScrollViewOffset({0, 40});
  // 40 / 2 = 20 for the top. The 240 is left from the pull before, so this expectation depends on
  // the order of the calls.
  EXPECT_EQ(current->frame(), (ui::Rect{0, 20, 320, 240})) << "keeps its height, moves at half speed";
  EXPECT_TRUE(header->clipsToBounds());
  EXPECT_TRUE(header->scrollView->clipsToBounds());

  header->layoutHeaderViewForScrollViewOffset({0, 0});
  EXPECT_EQ(current->frame(), (ui::Rect{0, 0, 320, 200}));

  // On the second page the stretch starts from that page's place.
  // A finger on the picture, moved to the left.
  ASSERT_TRUE(header->drag({-200, 0}, std::nullopt, ui::Point{160, 100}));
  runPending();
  header->layoutHeaderViewForScrollViewOffset({0, -10});
  EXPECT_EQ(header->transformScrollView->frame(), (ui::Rect{320, -10, 320, 210}));
}

TEST_F(PictureHeaderTest, TheRingDrawsItsArcFromTheTopWithThePercentageAndGoesAtOne) {
  auto ring = std::make_shared<BaseProgressView>(ui::Rect{135, 75, 50, 50}, BaseProgressView::kRing);
  EXPECT_EQ(ring->cornerRadius(), 5);
  EXPECT_TRUE(ring->clipsToBounds());
  view()->addSubview(ring);
  ring->setProgress(0.5);
  ring->displayIfNeeded();
  const auto& ops = ring->drawing().ops();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, "strokeArc");
  EXPECT_EQ(ops[0].rect, (ui::Rect{10, 10, 30, 30})) << "radius 50 / 2 - 10, centred";
  EXPECT_DOUBLE_EQ(ops[0].startAngle, -kPi / 2);
  // The start of -π/2 plus 0.5 * 2π gives π/2; the end is drawn 0.05 further.
  EXPECT_DOUBLE_EQ(ops[0].endAngle, kPi / 2 + 0.05) << "half a circle, clockwise from the top";
  EXPECT_TRUE(ops[0].clockwise);
  EXPECT_TRUE(ops[0].roundCaps);
  EXPECT_EQ(ops[0].lineWidth, 7.5);
  EXPECT_EQ(ops[0].color, ui::Color::whiteColor());
  EXPECT_EQ(ops[1].kind, "text");
  EXPECT_EQ(ops[1].text, "50%");
  EXPECT_EQ(ops[1].font, ui::Font::boldSystemFontOfSize(10));
  EXPECT_EQ(ops[1].color, ui::Color::lightGrayColor());
  EXPECT_DOUBLE_EQ(ops[1].rect.midX(), 25);
  EXPECT_DOUBLE_EQ(ops[1].rect.midY(), 25);

  ring->dismiss();
  EXPECT_EQ(ring->superview(), nullptr);
}

TEST_F(PictureHeaderTest, TheBallFillsFromTheBottomAndOtherTypesDrawNothing) {
  auto ball = std::make_shared<BaseProgressView>(ui::Rect{0, 0, 100, 100}, BaseProgressView::kBall);
  view()->addSubview(ball);
  ball->setProgress(0.25);
  ball->displayIfNeeded();
  const auto& ops = ball->drawing().ops();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].kind, "fillEllipse");
  EXPECT_EQ(ops[0].rect, (ui::Rect{5, 5, 90, 90})) << "diameter 2 * 40 + 10, white";
  EXPECT_EQ(ops[1].kind, "fillArc");
  EXPECT_EQ(ops[1].rect, (ui::Rect{10, 10, 80, 80}));
  // The arc is symmetrical about π/2, which points down where y grows downwards, and spans π/2, a
  // quarter of the circle for a progress of 0.25.
  EXPECT_DOUBLE_EQ(ops[1].startAngle, kPi / 4);
  EXPECT_DOUBLE_EQ(ops[1].endAngle, 3 * kPi / 4);
  EXPECT_EQ(ops[2].text, "25%");
  EXPECT_EQ(ops[2].font, ui::Font::systemFontOfSize(18));

  // 0 is neither the ring nor the ball type: progress is accepted, yet nothing is drawn and the
  // dump shows no percentage.
  auto none = std::make_shared<BaseProgressView>(ui::Rect{0, 0, 50, 50}, 0);
  view()->addSubview(none);
  none->setProgress(0.5);
  none->displayIfNeeded();
  EXPECT_TRUE(none->drawing().ops().empty());
  EXPECT_NE(shown().find("    BaseProgressView\n"), std::string::npos);
}

}  // namespace
}  // namespace vorn

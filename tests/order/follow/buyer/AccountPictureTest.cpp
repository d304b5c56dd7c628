// The picture of a bought account that the share sheet saves into the album holds what its rows
// show on the screen.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/HandleHelp.h"
#include "order/follow/OrderFollowTest.h"
#include "order/follow/buyer/OrderExtractAccountInfoController.h"
#include "platform/core/DeploySettings.h"
#include "platform/crypto/Crypto.h"
#include "platform/drive/Driver.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureFont.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

namespace vorn::test {
namespace {

// Dark pixels of some opacity: the characters (and lines) drawn on a light row.
int inkIn(const ui::Picture& p, int x0, int y0, int x1, int y1) {
  int count = 0;
  // The box is clipped to the picture, so a row partly off the screen is counted for the part that
  // shows. The right and bottom edges are excluded, which keeps a pixel on the border of two rows
  // from counting twice.
  for (int y = std::max(0, y0); y < std::min(p.height(), y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(p.width(), x1); ++x) {
      const std::uint32_t v = p.pixel(x, y);
      const int alpha = static_cast<int>(v >> 24);
      // The top byte is the opacity and the other three are the colours; as they are summed, their
      // order does not matter.
      const int sum = static_cast<int>((v >> 16) & 0xFF) + static_cast<int>((v >> 8) & 0xFF) + static_cast<int>(v & 0xFF);
      // The limit is 384: black sums to 0 and counts, a grey of 127 in each colour gives 381 and
      // still counts, a grey of 128 gives 384 and does not.
      if (alpha > 128 && sum < 3 * 128) ++count;
    }
  }
  return count;
}

class AccountPictureTest : public OrderFollowTest {};

// Compares the saved picture with the painted screen by the amount of ink in each row, not pixel
// by pixel, so slight differences in how the characters are placed do not fail it.
TEST_F(AccountPictureTest, ThePictureSavedIntoTheAlbumHoldsEachRowAsTheScreenShowsIt) {
  if (!platform::crypto::desAvailable()) GTEST_SKIP() << "no DES here";
  // An empty text means the font for pictures is usable. Without it the ink counts below would say
  // nothing about the texts.
  ASSERT_EQ(ui::pictureFontProblem(), "");
  logIn();
  auto screen = ui::Storyboard::storyboardWithName("Order")->instantiate<OrderExtractAccountInfoController>(
      "OrderExtractAccountInfoController");
  ASSERT_TRUE(screen) << ui::Storyboard::lastError();
  screen->orderId = "ZH2601150004";
  present(screen);
  settle();
  auto table = screen->tableView.lock();
  const long rows = table->numberOfRowsInSection(0);
  // Keeps the loop over the rows from passing on an empty or nearly empty table.
  ASSERT_GE(rows, 4);

  screen->saveNativeButton.lock()->tap();
  runPending();
  finishAnimations();
  auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(flow()->presentedViewController());
  ASSERT_TRUE(sheet && sheet->activityItems().size() == 1);
  // Saved through the sheet, the picture is the album's.
  ASSERT_TRUE(ui::Driver::tap("存储图像").ok);
  finishAnimations();
  // The sheet has to be gone before the rows are painted, or its own ink would be counted with
  // theirs.
  ASSERT_FALSE(flow()->presentedViewController());
  ASSERT_EQ(ui::PhotoLibrary::savedImages().size(), 1u);
  const auto picture = ui::PhotoLibrary::savedImages()[0];
  EXPECT_EQ(picture, sheet->activityItems()[0]);
  const double scale = ui::Screen::mainScreen().scale();
  EXPECT_EQ(picture->scale(), scale);
  std::string why;
  // Decoded from the PNG bytes, so the checks below look at what the album received and not at a
  // drawing still in memory.
  const auto saved = ui::Picture::fromPngData(picture->data(), &why);
  ASSERT_TRUE(saved) << why;
  // A part of a pixel rounds up to a whole one. The 1e-6 absorbs floating-point noise: a product
  // of 750.0000001 stays 750 instead of becoming 751.
  EXPECT_EQ(saved->width(), static_cast<int>(std::ceil(table->bounds().width() * scale - 1e-6)));
  EXPECT_EQ(saved->height(), static_cast<int>(std::ceil(picture->size().height * scale - 1e-6)));

  // Each row's band of the picture holds the ink the row shows on the screen, row under row.
  double top = 0;
  for (long row = 0; row < rows; ++row) {
    SCOPED_TRACE(row);
    const auto path = ui::IndexPath::indexPathForRow(row, 0);
    table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
    auto cell = table->cellForRowAtIndexPath(path);
    ASSERT_TRUE(cell);
    // With a null target the rectangle comes out in window coordinates, which are those of the
    // painted screen.
    const ui::Rect onScreen = cell->convertRect(cell->bounds(), nullptr);
    // Painted again after every scroll and at the picture's scale, since the ink counts can be
    // compared only at equal resolution.
    const ui::Picture shown = ui::ScreenPainter::paintScreen({scale, false});
    // Rounds to the nearest pixel. The end of one band and the start of the next come from the
    // same sum, so the bands neither overlap nor leave a gap.
    const auto px = [&](double points) { return static_cast<int>(std::lround(points * scale)); };
    const int onTheScreen = inkIn(shown, px(onScreen.minX()), px(onScreen.minY()), px(onScreen.maxX()), px(onScreen.maxY()));
    const double height = screen->heightForRowAtIndexPath(*table, path);
    const int inThePicture = inkIn(*saved, 0, px(top), saved->width(), px(top + height));
    // This floor gives the next check its meaning: two blank areas would agree perfectly at 0.
    EXPECT_GT(onTheScreen, 100) << "the row shows its texts";
    // Five percent either way: with 2000 dark pixels on the screen, the picture may hold 1900 to
    // 2100.
    EXPECT_NEAR(inThePicture, onTheScreen, 0.05 * onTheScreen) << "the picture's band of the row";
    top += height;
  }
  // The row heights add up to the whole picture, so nothing is left over below the last row.
  EXPECT_EQ(top, picture->size().height);
}

// The picture of a long account costs each row the same, however many rows lie above it: what the
// rows before drew is not copied again for the next.
TEST_F(AccountPictureTest, DrawingEachRowCopiesNothingTheRowsBeforeDrew) {
  if (!platform::crypto::desAvailable()) GTEST_SKIP() << "no DES here";
  logIn();
  present(std::make_shared<ui::ViewController>());  // the order detail the data is pushed from
  struct Case {
    long rows;
    std::uint64_t copied = 0;  // pixels copied while the picture was drawn and offered
    std::uint64_t pixels = 0;  // the picture's own
  };
  // Two lengths, to bring out a cost that grows with the rows. If each row copied everything drawn
  // so far, 60 rows would copy about 30 times the picture and 200 rows about 100 times.
  Case cases[] = {{60}, {200}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows");
    // Every seventh value wraps, so that the rows differ in height.
    platform::Json rows = platform::Json::array();
    for (long i = 0; i < c.rows; ++i) {
      std::string value = "第" + std::to_string(i) + "项的内容";
      if (i % 7 == 0) value += "，很长的说明文字会换行显示在两到三行之内，直到写完为止";
      rows.push_back({{"Key", "项目" + std::to_string(i)}, {"Value", value}});
    }
    // Replaces the answer of the round before, and must do so before the screen is pushed and asks
    // for its data.
    answer("zamet.trade.id.buyerviewreginfo.get",
           {{"EncRegInfo", HandleHelp::encryptionStr(rows.dump(), platform::DeploySettings::shared()->string("accountDataKey"))
                               .value_or("")}});
    auto screen = ui::Storyboard::storyboardWithName("Order")->instantiate<OrderExtractAccountInfoController>(
        "OrderExtractAccountInfoController");
    ASSERT_TRUE(screen) << ui::Storyboard::lastError();
    screen->orderId = "ZH2601150004";
    flow()->pushViewController(screen, false);
    settle();
    auto table = screen->tableView.lock();
    // Confirms that the long reply was deciphered in full; a short table would make the copy count
    // look good for nothing.
    ASSERT_EQ(table->numberOfRowsInSection(0), c.rows);

    // The counter keeps running through the whole program, so the cost is a difference. It is read
    // after the table has settled, which leaves the loading of the screen out of it.
    const std::uint64_t before = ui::Picture::pixelsCopied();
    tap("saveNativeButton");
    finishAnimations();
    c.copied = ui::Picture::pixelsCopied() - before;
    auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(flow()->presentedViewController());
    ASSERT_TRUE(sheet && sheet->activityItems().size() == 1);
    const auto picture = sheet->activityItems()[0];
    std::vector<ui::IndexPath> all;
    for (long row = 0; row < c.rows; ++row) all.push_back(ui::IndexPath::indexPathForRow(row, 0));
    EXPECT_EQ(picture->size().height, screen->tableViewAllHeightForCellIndexPaths(all));
    const double scale = picture->scale();
    // The same rounding as for a saved picture, giving the size in pixels and not in points.
    c.pixels = static_cast<std::uint64_t>(std::ceil(picture->size().width * scale - 1e-6)) *
               static_cast<std::uint64_t>(std::ceil(picture->size().height * scale - 1e-6));

    // Closing the sheet and popping the screen leaves the plain screen on top again, so the next
    // round starts from the same place.
    ASSERT_TRUE(ui::Driver::tap("取消").ok);
    finishAnimations();
    flow()->popViewControllerAnimated(false);
    finishAnimations();
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows");
    EXPECT_LT(c.copied, c.pixels) << c.copied << " pixels copied for a picture of " << c.pixels
                                  << ": not even the picture once, let alone once a row";
  }
}

}  // namespace
}  // namespace vorn::test

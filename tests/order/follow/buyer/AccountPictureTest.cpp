// The picture of a bought account that the share sheet saves into the album holds what its rows
// show on the screen.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "order/follow/OrderFollowTest.h"
#include "order/follow/buyer/OrderExtractAccountInfoController.h"
#include "platform/crypto/Crypto.h"
#include "platform/drive/Driver.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureFont.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn::test {
namespace {

// Dark pixels of some opacity: the characters (and lines) drawn on a light row.
int inkIn(const ui::Picture& p, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = std::max(0, y0); y < std::min(p.height(), y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(p.width(), x1); ++x) {
      const std::uint32_t v = p.pixel(x, y);
      const int alpha = static_cast<int>(v >> 24);
      const int sum = static_cast<int>((v >> 16) & 0xFF) + static_cast<int>((v >> 8) & 0xFF) + static_cast<int>(v & 0xFF);
      if (alpha > 128 && sum < 3 * 128) ++count;
    }
  }
  return count;
}

class AccountPictureTest : public OrderFollowTest {};

TEST_F(AccountPictureTest, ThePictureSavedIntoTheAlbumHoldsEachRowAsTheScreenShowsIt) {
  if (!platform::crypto::desAvailable()) GTEST_SKIP() << "no DES here";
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
  ASSERT_GE(rows, 4);

  screen->saveNativeButton.lock()->tap();
  runPending();
  finishAnimations();
  auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(flow()->presentedViewController());
  ASSERT_TRUE(sheet && sheet->activityItems().size() == 1);
  // Saved through the sheet, the picture is the album's.
  ASSERT_TRUE(ui::Driver::tap("存储图像").ok);
  finishAnimations();
  ASSERT_FALSE(flow()->presentedViewController());
  ASSERT_EQ(ui::PhotoLibrary::savedImages().size(), 1u);
  const auto picture = ui::PhotoLibrary::savedImages()[0];
  EXPECT_EQ(picture, sheet->activityItems()[0]);
  const double scale = ui::Screen::mainScreen().scale();
  EXPECT_EQ(picture->scale(), scale);
  std::string why;
  const auto saved = ui::Picture::fromPngData(picture->data(), &why);
  ASSERT_TRUE(saved) << why;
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
    const ui::Rect onScreen = cell->convertRect(cell->bounds(), nullptr);
    const ui::Picture shown = ui::ScreenPainter::paintScreen({scale, false});
    const auto px = [&](double points) { return static_cast<int>(std::lround(points * scale)); };
    const int onTheScreen = inkIn(shown, px(onScreen.minX()), px(onScreen.minY()), px(onScreen.maxX()), px(onScreen.maxY()));
    const double height = screen->heightForRowAtIndexPath(*table, path);
    const int inThePicture = inkIn(*saved, 0, px(top), saved->width(), px(top + height));
    EXPECT_GT(onTheScreen, 100) << "the row shows its texts";
    EXPECT_NEAR(inThePicture, onTheScreen, 0.05 * onTheScreen) << "the picture's band of the row";
    top += height;
  }
  EXPECT_EQ(top, picture->size().height);
}

}  // namespace
}  // namespace vorn::test

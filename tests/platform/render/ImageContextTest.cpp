// A picture an app draws of its views, one under the other into one image context (a list's rows
// into one tall picture): each shows as it would alone, and drawing one more costs what it draws,
// not what the picture already holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/render/ImageContext.h"
#include "platform/render/Picture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "support/AppTest.h"

namespace {

constexpr double kWidth = 200;
constexpr double kRow = 60;
constexpr double kScale = 2;

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const char* text) {
  auto made = std::make_shared<ui::Label>(frame);
  made->setText(text);
  return made;
}

// The band of `picture` from device row `top`, `height` rows tall.
ui::Picture band(const ui::Picture& picture, int top, int height) {
  ui::Picture out(picture.width(), height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < picture.width(); ++x)
      out.data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width()) + static_cast<std::size_t>(x)] =
          picture.pixel(x, top + y);
  return out;
}

class ImageContextTest : public vorn::test::AppTest {};

TEST_F(ImageContextTest, ViewsDrawnOneUnderTheOtherEachShowAsAloneAndNoneCopiesThePicture) {
  struct Row {
    const char* what;
    std::function<std::shared_ptr<ui::View>()> make;
  };
  const Row rows[] = {
      {"a white row with a text",
       [] {
         auto row = std::make_shared<ui::View>(ui::Rect{0, 0, kWidth, kRow});
         row->setBackgroundColor(ui::Color::whiteColor());
         row->addSubview(label({10, 10, 180, 40}, "游戏帐号 abc123"));
         return row;
       }},
      {"a translucent row, over nothing drawn", [] {
         auto row = std::make_shared<ui::View>(ui::Rect{0, 0, kWidth, kRow});
         row->setBackgroundColor(ui::Color::rgba(0.2, 0.4, 0.8, 0.5));
         return row;
       }},
      // Its picture's name lies under the text: the name is left out, which takes a second look.
      {"a missing picture with a text over its name", [] {
         auto bubble = std::make_shared<ui::ImageView>(ui::Rect{0, 0, kWidth, kRow});
         bubble->setImage(ui::Image::imageNamed("no_such_bubble"));
         bubble->addSubview(label({10, 10, 100, 40}, "你好你好"));
         return std::static_pointer_cast<ui::View>(bubble);
       }},
      {"a missing picture with its name", [] {
         auto bubble = std::make_shared<ui::ImageView>(ui::Rect{0, 0, kWidth, kRow});
         bubble->setImage(ui::Image::imageNamed("no_such_bubble"));
         return std::static_pointer_cast<ui::View>(bubble);
       }},
  };
  const int kKinds = static_cast<int>(std::size(rows));
  const int kRows = 8 * kKinds;  // each kind drawn eight times, so that the picture grows tall
  ui::ImageContext context({kWidth, kRows * kRow}, kScale);
  const std::uint64_t before = ui::Picture::pixelsCopied();
  for (int i = 0; i < kRows; ++i) {
    auto view = rows[i % kKinds].make();
    context.renderView(*view, {0, i * kRow});
  }
  const std::uint64_t copied = ui::Picture::pixelsCopied() - before;
  const auto& picture = context.picture();
  EXPECT_LT(copied, static_cast<std::uint64_t>(picture.width()) * static_cast<std::uint64_t>(picture.height()))
      << "drawing " << kRows << " views copied " << copied << " pixels";

  const int rowPixels = static_cast<int>(kRow * kScale);
  for (int i = 0; i < kRows; ++i) {
    SCOPED_TRACE(std::string(rows[i % kKinds].what) + ", row " + std::to_string(i));
    auto view = rows[i % kKinds].make();
    ui::ImageContext alone({kWidth, kRow}, kScale);
    alone.renderView(*view);
    const auto difference = ui::comparePictures(band(picture, i * rowPixels, rowPixels), alone.picture(), 0);
    EXPECT_EQ(difference.differing, 0u) << difference.describe(0);
  }
}

}  // namespace

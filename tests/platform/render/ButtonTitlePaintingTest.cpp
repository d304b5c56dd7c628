// A button's title is drawn cut as the phone cuts it when it is too long for its button.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/drive/ScreenPainter.h"
#include "platform/render/Picture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/AppTest.h"

namespace {

// The view alone on white, as the screen would show it.
ui::Picture paintedOnWhite(const std::shared_ptr<ui::View>& view) {
  auto root = std::make_shared<ui::View>(ui::Rect{0, 0, view->frame().maxX(), view->frame().maxY()});
  root->setBackgroundColor(ui::Color::whiteColor());
  root->addSubview(view);
  return ui::ScreenPainter::paintView(*root, 2);
}

class ButtonTitlePaintingTest : public vorn::test::AppTest {};

TEST_F(ButtonTitlePaintingTest, ATitleTooLongForItsButtonIsCutInTheMiddleUnlessTheAppSaysOtherwise) {
  // A button draws its title as a label of its font centred in it would: one line that keeps the
  // start and the end of a title too long for it and leaves out the middle for "…", as the phone
  // cuts a button's title; the app may choose another cut, and a title that fits is not cut.
  const std::string longTitle = "阿露娜远航由平台担保交易资金安全，雨天改在灯塔大厅内交易";
  struct Case {
    const char* what;
    bool outlet;
    std::string title;
    std::optional<ui::LineBreakMode> appMode;  // set on the title label by the app
    ui::LineBreakMode drawnAs;
  };
  const Case cases[] = {
      {"a long title of a button made with a frame", false, longTitle, std::nullopt,
       ui::LineBreakMode::TruncatingMiddle},
      {"a long title of a storyboard's button", true, longTitle, std::nullopt, ui::LineBreakMode::TruncatingMiddle},
      {"a long title the app cuts at its end", false, longTitle, ui::LineBreakMode::TruncatingTail,
       ui::LineBreakMode::TruncatingTail},
      {"a title that fits", false, "游戏区", std::nullopt, ui::LineBreakMode::TruncatingTail},
  };
  const ui::Font font = ui::Font::systemFontOfSize(14);
  const ui::Rect frame{0, 0, 125, 40};
  auto labelCutBy = [&](ui::LineBreakMode mode, const std::string& text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setLineBreakMode(mode);
    label->setText(text);
    return paintedOnWhite(label);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto button = c.outlet ? ui::Button::outlet<ui::Button>(frame) : std::make_shared<ui::Button>(frame);
    button->setTitle(c.title);
    button->setTitleColor(ui::Color::blackColor());
    button->titleLabel()->setFont(font);
    if (c.appMode) button->titleLabel()->setLineBreakMode(*c.appMode);
    const auto difference = ui::comparePictures(labelCutBy(c.drawnAs, c.title), paintedOnWhite(button), 8);
    EXPECT_EQ(difference.differing, 0u) << difference.describe(8);
  }
  // The cuts differ where the title is too long: the middle one keeps the end of the title.
  EXPECT_GT(ui::comparePictures(labelCutBy(ui::LineBreakMode::TruncatingMiddle, longTitle),
                                labelCutBy(ui::LineBreakMode::TruncatingTail, longTitle), 8)
                .differing,
            100u);
}

}  // namespace

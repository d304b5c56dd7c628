/*
 * Drives controls in code, without a window, and records what their targets receive; it also
 * checks how attributed text splits into pieces and how an image view treats late downloads. Each
 * test builds its own views. The image test installs a loader that only stores the completion
 * callbacks, so the test itself decides when each download finishes.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "support/AppTest.h"

namespace {

class ControlTest : public vorn::test::AppTest {};

TEST_F(ControlTest, TapSendsTouchDownThenUpInsideAndADisabledButtonTakesNone) {
  auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 80, 40});
  std::vector<std::string> events;
  button->addTarget([&](ui::Control&) { events.push_back("down"); }, ui::ControlEvent::TouchDown);
  button->addTarget([&](ui::Control&) { events.push_back("inside"); }, ui::ControlEvent::TouchUpInside);
  button->addTarget([&](ui::Control&) { events.push_back("outside"); }, ui::ControlEvent::TouchUpOutside);
  EXPECT_TRUE(button->tap());
  EXPECT_TRUE(button->touchUpOutside());
  // Each touch starts with its own "down"; where the finger lifts decides between "inside" and
  // "outside".
  EXPECT_EQ(events, (std::vector<std::string>{"down", "inside", "down", "outside"}));

  events.clear();
  button->setEnabled(false);
  std::string error;
  EXPECT_FALSE(button->tap(&error));
  EXPECT_EQ(error, "Button takes no tap: it is disabled");
  EXPECT_TRUE(events.empty());

  button->setEnabled(true);
  auto owner = std::make_shared<int>(0);
  // The targets were added without an owner, and a null owner here takes off the one for TouchDown
  // only, so the next tap logs just "inside".
  button->removeTarget(nullptr, ui::ControlEvent::TouchDown);
  button->tap();
  EXPECT_EQ(events, (std::vector<std::string>{"inside"}));
}

TEST_F(ControlTest, ATapOnASwitchFlipsItAndSendsValueChanged) {
  ui::Switch toggle;
  auto shared = std::make_shared<ui::Switch>();
  int changes = 0;
  // Adds 1 if the switch is on when the event arrives and 10 if it is off. A total of 1 means one
  // event, sent after the flip; an event from setOn(false) would make it 11.
  shared->addTarget([&](ui::Control& c) { changes += static_cast<ui::Switch&>(c).isOn() ? 1 : 10; },
                    ui::ControlEvent::ValueChanged);
  shared->tap();
  EXPECT_TRUE(shared->isOn());
  shared->setOn(false);
  EXPECT_EQ(changes, 1) << "setting it in code sends nothing";
}

TEST_F(ControlTest, AttributedTextKeepsPiecesWithTheirFontsAndColoursOverUtf16Ranges) {
  ui::AttributedString text("共😀3件", ui::Font::systemFontOfSize(14));
  // Ranges are a start and a length in UTF-16 units: "共" takes 1 and the emoji 2, so "3" sits at
  // index 3 and the whole text is 5 long. That is why {4, 2}, ending at 6, is refused below.
  ASSERT_TRUE(text.setAttributes({3, 1}, std::nullopt, ui::Color::rgb255(255, 102, 0)));
  ASSERT_EQ(text.pieces().size(), 3u);
  EXPECT_EQ(text.pieces()[0].text, "共😀");
  EXPECT_EQ(text.pieces()[1].text, "3");
  EXPECT_EQ(text.pieces()[1].color, ui::Color::rgb255(255, 102, 0));
  EXPECT_EQ(text.pieces()[1].font, ui::Font::systemFontOfSize(14));
  EXPECT_FALSE(text.setAttributes({4, 2}, std::nullopt, std::nullopt)) << "past the end";

  ui::Label label;
  label.setAttributedText(text);
  EXPECT_EQ(label.text(), "共😀3件");
  label.setText("plain");
  EXPECT_EQ(label.attributedText().pieces().size(), 1u);
}

TEST_F(ControlTest, ARemoteImageReplacesThePlaceholderUnlessAnotherAddressWasAskedFor) {
  std::vector<std::pair<std::string, std::function<void(std::shared_ptr<ui::Image>)>>> asked;
  ui::ImageView::setRemoteLoader([&](const std::string& url, auto done) { asked.emplace_back(url, done); });
  auto view = std::make_shared<ui::ImageView>();
  view->setImageWithURL("http://img/1.png", ui::Image::imageNamed("placeholder"));
  EXPECT_EQ(view->image()->name(), "placeholder");
  view->setImageWithURL("http://img/2.png", ui::Image::imageNamed("placeholder"));
  // The first download ends after the view has asked for the second address, so its image is
  // dropped.
  asked[0].second(ui::Image::imageNamed("one"));
  EXPECT_EQ(view->image()->name(), "placeholder");
  asked[1].second(ui::Image::imageNamed("two"));
  EXPECT_EQ(view->image()->name(), "two");
  asked[1].second(nullptr);
  EXPECT_EQ(view->image()->name(), "two") << "a failed download keeps what shows";
  // The loader is shared by all image views and refers to the local `asked`, so it must be taken
  // out before this test returns.
  ui::ImageView::setRemoteLoader(nullptr);
}

}  // namespace

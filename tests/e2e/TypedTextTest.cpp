// What is being typed into the screens' input bars, typed with vorn as a person types it at the
// narrowest phone: the bar grows with the text a key at a time until it passes its limit, then the
// text scrolls, and the line being typed shows above the keyboard however long the text grows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "DrivenAppTest.h"
#include "chat/ChatDetailViewController.h"
#include "me/feedback/MeUMFeedBackController.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace vorn::test {
namespace {

// Fifty characters, more than three lines of either bar at 320 points; no spaces, so that vorn
// takes it as one word.
constexpr const char* kParagraph =
    "上次买的金币还没到账，已经等了三天了，客服一直没有回复，请尽快处理。"
    "订单号在订单详情里可以看到，谢谢！";

class TypedTextTest;

struct InputBar {
  const char* name;
  void (*open)(TypedTextTest& test);
  const char* bar;        // the input bar's view
  double growthLimit;     // once the bar is higher, it grows no more
};

void PrintTo(const InputBar& bar, std::ostream* out) { *out << bar.name; }

class TypedTextTest : public DrivenAppTest, public ::testing::WithParamInterface<InputBar> {
 public:
  // The bar's height on the screen.
  double barHeight() {
    auto bar = ui::Driver::findOnScreen(GetParam().bar);
    return bar ? bar->frame().height() : 0;
  }
  // Whether the last line of the text view shows: within what the view shows of its content,
  // and the view itself on the screen above the keyboard.
  ::testing::AssertionResult lastLineShows() {
    ui::Window::layoutAndDisplayAll();
    auto text = onScreen<ui::TextView>("inputTextView");
    if (!text) return ::testing::AssertionFailure() << "no text view: " << show();
    const double foot = text->contentSize().height - ui::TextView::kTextInset;
    const double head = foot - ui::TextMetrics::lineHeight(text->font());
    const double top = text->contentOffset().y;
    const double bottom = top + text->bounds().height();
    if (head < top - 1e-6 || foot > bottom + 1e-6)
      return ::testing::AssertionFailure() << "the last line lies at y " << head << "–" << foot
                                           << " of the content, the text view shows y " << top << "–" << bottom;
    const ui::Rect onWindow = text->convertRect(text->bounds(), nullptr);
    const double keyboardTop = ui::Keyboard::isVisible() ? ui::Keyboard::frame().minY() : ui::Window::keyWindow()->bounds().maxY();
    if (onWindow.minY() < 0 || onWindow.maxY() > keyboardTop + 1e-6)
      return ::testing::AssertionFailure() << "the text view lies at y " << onWindow.minY() << "–" << onWindow.maxY()
                                           << ", the keyboard's top at " << keyboardTop;
    return ::testing::AssertionSuccess();
  }
};

TEST_P(TypedTextTest, TheLineBeingTypedShowsAndTheBarStopsAtItsLimit) {
  GetParam().open(*this);
  auto text = onScreen<ui::TextView>("inputTextView");
  ASSERT_TRUE(text) << show();
  const double line = ui::TextMetrics::lineHeight(text->font());
  // Typed a key at a time, the bar stops growing at the first height past its limit.
  run(std::string("type inputTextView ") + kParagraph + kParagraph + kParagraph);
  EXPECT_GT(barHeight(), GetParam().growthLimit);
  EXPECT_LE(barHeight() - line, GetParam().growthLimit + 1e-6) << "grown past its limit by more than a line";
  EXPECT_TRUE(lastLineShows());
  // Typed on in a later command, below the bar's foot: the text scrolls, the bar stays.
  const double stopped = barHeight();
  run(std::string("type inputTextView ") + kParagraph);
  EXPECT_EQ(barHeight(), stopped);
  EXPECT_TRUE(lastLineShows());
  // A new line begun with the return key shows too.
  run("type inputTextView \"\\n再补充一句\"");
  EXPECT_TRUE(lastLineShows());
}

void theFeedback(TypedTextTest& t) { t.run("tab 3; select tableView 0 1"); }

void theChat(TypedTextTest& t) {
  t.run("tab 3; login; type userName buyer01; type userPwd Buyer#2026; tap loginButton");
  t.run("tab 3; tap orderButton201; tap 已付款; tap Row[2,0]/客服");
}

INSTANTIATE_TEST_SUITE_P(Screens, TypedTextTest,
                         ::testing::Values(InputBar{"TheFeedback", theFeedback, "inputView",
                                                    MeUMFeedBackController::kInputBarGrowthLimit},
                                           InputBar{"TheChat", theChat, "chatInputView",
                                                    ChatDetailViewController::kInputGrowthLimit}),
                         [](const ::testing::TestParamInfo<InputBar>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::test

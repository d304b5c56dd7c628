// Wrapped lines on the screens break where the phone breaks them, as a seller reaches them from an
// order-assistant push against the local marketplace: no wrapped line of the unlock steps begins
// with a closing mark or one that stays with what it follows, and none ends with an opening one.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShownFrames.h"
#include "platform/core/Text.h"
#include "platform/render/Painter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// Marks a line may not begin with, and opening marks a line may not end with.
const std::u32string kMarksNotFirst = U"）」』】〕〉》｝，。、；：？！…”’),.;:?!";
const std::u32string kMarksNotLast = U"（「『【〔〈《｛“‘([{";

// One line a view draws, and which view draws it.
struct DrawnLine {
  std::string view;
  std::string text;
  bool first = false;  // of its paragraph
  bool last = false;
};

// The lines of a label as the painter lays them out in its box, of a text view at its width.
void addLines(std::vector<DrawnLine>& out, const std::string& view, const ui::TextLayout& layout,
              const std::vector<ui::TextItem>& items) {
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const auto& line = layout.lines[i];
    // A paragraph begins at the text's start or after a line break; it ends before one.
    const bool first = line.firstItem == 0 || items[line.firstItem - 1].newline;
    const bool last = line.endItem >= items.size() || items[line.endItem].newline;
    out.push_back({view, line.text, first, last});
  }
}

void collectLines(const std::shared_ptr<ui::View>& view, std::vector<DrawnLine>& out) {
  if (!view || !view->isVisibleOnScreen()) return;
  const std::string name = view->name().empty() ? view->className() : view->name();
  if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->numberOfLines() != 1) {
    const auto text = ui::painting::StyledText::attributed(label->attributedText(), label->font(), label->textColor());
    ui::painting::TextBox box;
    box.rect = label->bounds();
    box.mode = label->lineBreakMode();
    box.numberOfLines = label->numberOfLines();
    addLines(out, name, ui::painting::Painter::boxLayout(text, box), text.items);
  } else if (auto textView = std::dynamic_pointer_cast<ui::TextView>(view)) {
    const double width = textView->bounds().width() - 2 * ui::TextView::kLinePadding;
    addLines(out, name, ui::TextMetrics::layout(textView->text(), textView->font(), width),
             ui::TextMetrics::items(textView->text(), textView->font()));
  }
  for (const auto& child : view->subviews()) collectLines(child, out);
}

char32_t firstOf(const std::string& text) {
  std::size_t i = 0;
  return text.empty() ? 0 : platform::text::nextCodePoint(text, i);
}

char32_t lastOf(const std::string& text) {
  char32_t last = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = platform::text::nextCodePoint(text, i);
    if (c != ' ') last = c;
  }
  return last;
}

class LineBreaksTest : public ScreenFramesTest {};

// The one-key check (4) and the phone token (5) steps at the narrowest phone, with game names of
// two to eight characters, so that the steps' lines end at every place around their marks: the
// steps wrap, and every wrapped line of the screen begins and ends where the phone lets a line
// break.
TEST_F(LineBreaksTest, NoWrappedLineOfTheUnlockStepsBeginsWithAClosingMark) {
  startAt(320);
  logIn("seller-login.vorn");
  const char* games[] = {"征途", "问道手", "剑侠情缘", "九霄云梦录", "新九霄云梦录", "九霄云梦录手游", "九霄云梦录怀旧服"};
  int pushed = 0;
  for (const int type : {4, 5}) {
    for (const char* game : games) {
      SCOPED_TRACE("unlock type " + std::to_string(type) + ", game " + game);
      const json push = {{"aps", {{"alert", {{"title", "订单助手"}, {"body", "您的订单有人购买，请解除安全模式"}}}}},
                         {"msgCategory", 5},
                         {"msgId", "line-breaks-" + std::to_string(++pushed)},
                         {"userId", "10002"},
                         {"unlockType", type},
                         {"orderId", "O20260115100022"},
                         {"gameName", game},
                         {"bizOfferTypeName", "游戏帐号"},
                         {"gameAccount", "acct10002"}};
      run("background; push " + push.dump() + "; active; alert 确定");
      ASSERT_EQ(shownJson()["screen"], "MessageUserUnlockViewController");
      ui::Window::layoutAndDisplayAll();
      std::vector<DrawnLine> lines;
      collectLines(ui::Window::keyWindow(), lines);
      int wrapped = 0;
      for (const auto& line : lines) {
        if (!line.first) {
          ++wrapped;
          EXPECT_EQ(kMarksNotFirst.find(firstOf(line.text)), std::u32string::npos)
              << line.view << ": a wrapped line begins \"" << line.text << "\"";
        }
        if (!line.last) {
          EXPECT_EQ(kMarksNotLast.find(lastOf(line.text)), std::u32string::npos)
              << line.view << ": a line ends \"" << line.text << "\" and the text goes on on the next";
        }
      }
      EXPECT_GT(wrapped, 0) << "the steps wrap at 320 points";
      run("back");
    }
  }
}

}  // namespace
}  // namespace vorn::test

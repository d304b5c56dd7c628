// Keywords longer than the seeded ones, reached as a user reaches them against the local
// marketplace at every phone width: the result list's search field, narrowed by the bar to the room
// beside its back item, keeps a long keyword's end and its caret on the screen while the user types.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ShownFrames.h"
#include "platform/drive/Driver.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace vorn::test {
namespace {

// The road of the screens' check: the keyword screen's first suggestion for 九霄 opens the result
// list of a keyword search.
constexpr const char* kKeywordSearch =
    "tap searchBar; type searchTextField 九; type searchTextField 霄; select notesTableView 0 0";

class LongNamesAndKeywordsTest : public ScreenFramesTest {};

// A keyword far longer than the field typed into the result list's search field: the field lies in
// the bar, beside the back item, within the screen, and the caret (drawn in the field's tint, which
// the test makes a colour of its own) shows on the screen in the field's place.
TEST_F(LongNamesAndKeywordsTest, TheResultListsSearchFieldKeepsALongKeywordsEndAndCaretOnTheScreen) {
  const std::string kKeyword = "九霄神兵天下第一剑附魔完成全服仅此一把可议价非诚勿扰谢谢";
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAt(width);
    run(kKeywordSearch);
    ASSERT_EQ(shownJson()["screen"], "SearchDetailViewController");
    run("clear searchTextField; type searchTextField " + kKeyword);
    auto field = ui::Driver::findOnScreen<ui::TextField>("searchTextField");
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->isEditing());
    auto bar = ui::CurrentScreen::capture().navigation->navigationBar();
    ui::Window::layoutAndDisplayAll();
    const ui::Rect place = inWindow(*field);
    const ui::Rect onBar = inWindow(*bar);
    const ui::Rect screen = ui::Window::keyWindow()->bounds();
    EXPECT_TRUE(within(place, onBar)) << "the field " << rectText(place) << " leaves the bar " << rectText(onBar);
    EXPECT_TRUE(within(place, screen)) << "the field " << rectText(place) << " leaves the screen";
    const auto back = bar->places().back;
    ASSERT_TRUE(back);
    EXPECT_GE(place.minX(), bar->convertRect(*back, nullptr).maxX()) << "the field lies over the back item";

    field->setTintColor(ui::Color::rgb255(255, 0, 255));
    const ui::Picture painted = ui::painting::paintScreen(1);
    std::size_t caret = 0;
    std::size_t inPlace = 0;
    for (int y = 0; y < painted.height(); ++y) {
      for (int x = 0; x < painted.width(); ++x) {
        const std::uint32_t argb = painted.pixel(x, y);
        const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        if (r <= 200 || b <= 200 || g >= 60) continue;
        ++caret;
        if (place.contains({x + 0.5, y + 0.5})) ++inPlace;
      }
    }
    EXPECT_GT(caret, 0u) << "the caret shows no pixel on the screen";
    EXPECT_EQ(inPlace, caret) << "the caret lies outside the field " << rectText(place);
  }
}

}  // namespace
}  // namespace vorn::test

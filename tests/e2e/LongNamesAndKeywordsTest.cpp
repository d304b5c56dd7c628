// Names and keywords longer than the seeded ones, reached as a user reaches them against the local
// marketplace at every phone width: the goods detail's game, area and server names wrap in rows
// that grow with them, and the result list's search field, narrowed by the bar to the room beside
// its back item, keeps a long keyword's end and its caret on the screen while the user types.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "ShownFrames.h"
#include "platform/drive/Driver.h"
#include "platform/render/TextInk.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// The roads of the screens' check: the category tab's game, area and server (阿露娜远航, 电信一区,
// 星港码头); the first offer there opens the goods detail. The keyword screen's first
// suggestion for 九霄 opens the result list of a keyword search.
constexpr const char* kCategoryServer = "tab 分类; select tableView 0 0; select tableView 0 1; select tableView 0 1";
constexpr const char* kKeywordSearch =
    "tap searchBar; type searchTextField 九; type searchTextField 霄; select notesTableView 0 0";

// Every copy of each name the marketplace keeps (the game list's, the offers'), renamed alike.
void rename(sim::MarketplaceState& state, const std::map<std::string, std::string>& names) {
  std::function<void(json&)> walk = [&](json& value) {
    if (value.is_string()) {
      if (auto it = names.find(value.get<std::string>()); it != names.end()) value = it->second;
    } else if (value.is_structured()) {
      for (auto& child : value) walk(child);
    }
  };
  for (const auto& name : state.collectionNames()) walk(state.collection(name));
}

class LongNamesAndKeywordsTest : public ScreenFramesTest {};

// A game's, an area's and a server's name of 27 to 30 characters (more than one line of its row at
// every width), each whole in its row of the goods detail, the row as tall as the table measures it.
TEST_F(LongNamesAndKeywordsTest, TheGoodsDetailShowsLongGameAreaAndServerNamesWhole) {
  const std::map<std::string, std::string> renamed = {
      {"阿露娜远航", "阿露娜远航·星海征途怀旧经典永久免费纪念版本（新区火爆开放）"},
      {"电信一区", "电信一区（原双线二区与南方电信五区及北方网通三区合并）"},
      {"星港码头", "星港码头·黎明灯塔守望者联盟新手保护服务器（推荐新玩家）"},
  };
  marketplace->withState([&](sim::MarketplaceState& state) { rename(state, renamed); });
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAt(width);
    run(std::string(kCategoryServer) + "; select tableView 0 0");
    ASSERT_EQ(shownJson()["screen"], "CommodityDetailViewController");
    auto table = ui::Driver::findOnScreen<ui::TableView>("tableView");
    ASSERT_TRUE(table);
    std::map<std::string, std::string> shown;
    for (long row = 0; row < table->numberOfRowsInSection(0); ++row) {
      const auto path = ui::IndexPath::indexPathForRow(row, 0);
      table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
      ui::Window::layoutAndDisplayAll();
      auto cell = table->cellForRowAtIndexPath(path);
      ASSERT_TRUE(cell) << path.description();
      auto caption = cell->contentView()->find<ui::Label>("commodityInfoTitle");
      auto name = cell->contentView()->find<ui::Label>("commodityInfoTitleDescription");
      if (!caption || !name) continue;
      shown[caption->text()] = name->text();
      const std::string about = caption->text() + " \"" + name->text() + "\" in row " + path.description();
      const auto lines = ui::textLinesOf(*name);
      EXPECT_FALSE(lines.cut()) << about << ": " << lines.describe();
      const auto fit = ui::textFitOf(*name, width);
      EXPECT_FALSE(fit.cutShort) << about << ": " << fit.describe();
      EXPECT_TRUE(within(inWindow(*name), inWindow(*cell)))
          << about << ": the label " << rectText(inWindow(*name)) << " leaves its row " << rectText(inWindow(*cell));
    }
    EXPECT_EQ(shown["游戏名"], renamed.at("阿露娜远航"));
    EXPECT_EQ(shown["游戏区"], renamed.at("电信一区"));
    EXPECT_EQ(shown["游戏服"], renamed.at("星港码头"));
  }
}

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

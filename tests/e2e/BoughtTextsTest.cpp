// What the buyer paid for shows whole at every phone width, reached as a user reaches it against
// the local marketplace: the bought account's values and titles wrap in rows that grow with them,
// a long goods name, receiving role or delivery place wraps in the order detail above the lines
// that follow it, and a card password of any length shows beside its 复制.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShownFrames.h"
#include "platform/core/Text.h"
#include "platform/drive/Driver.h"
#include "platform/render/TextInk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

using nlohmann::json;

constexpr const char* kBoughtAccountOrder = "ZH2601150004";  // the third paid order of buyer01
constexpr const char* kBoughtCardOrder = "DK2601150003";     // the second, cards with secrets
constexpr const char* kBoughtGoodsOrder = "DD2601150002";    // the first, equipment to a role
const std::string kBoughtPaidOrders = "tab 我的; tap orderButton201";

// A text of `length` digits.
std::string passwordOfDigits(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + (i * 7 + 3) % 10);
  return text;
}

// Each row of the table on the screen, scrolled into view and laid out, with its path.
template <class Visit>
void forEachRowShown(ui::TableView& table, Visit visit) {
  for (long section = 0; section < table.numberOfSections(); ++section) {
    for (long row = 0; row < table.numberOfRowsInSection(section); ++row) {
      const auto path = ui::IndexPath::indexPathForRow(row, section);
      table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
      ui::Window::layoutAndDisplayAll();
      auto cell = table.cellForRowAtIndexPath(path);
      ASSERT_TRUE(cell) << path.description();
      visit(path, *cell);
    }
  }
}

class BoughtTextsTest : public ScreenFramesTest {
 protected:
  void startAs(int width) {
    startAt(width);
    logIn();
  }
  // The label draws its whole text (no line left out, none cut at its edge or covered), and its
  // frame lies in its row, as tall as the table measured it.
  static void expectWholeInRow(const ui::Label& label, const ui::TableViewCell& cell, ui::IndexPath path,
                               const std::string& what) {
    const std::string about = what + " \"" + label.text() + "\" in row " + path.description();
    const auto lines = ui::textLinesOf(label);
    EXPECT_FALSE(lines.cut()) << about << ": " << lines.describe();
    const auto fit = ui::textFitOf(label, ui::Window::keyWindow()->bounds().width());
    EXPECT_FALSE(fit.cutShort) << about << ": " << fit.describe();
    EXPECT_TRUE(within(inWindow(label), inWindow(cell)))
        << about << ": the label " << rectText(inWindow(label)) << " leaves its row " << rectText(inWindow(cell));
  }
};

// A security answer, a mailbox of one long word and a long row title, each whole in its row: the
// rows are as tall as the table measures them (and the saved picture adds them up).
TEST_F(BoughtTextsTest, TheBoughtAccountsValuesShowWholeInRowsThatGrowWithThem) {
  const std::map<std::string, std::string> planted = {
      {"密保答案", "我小学三年级时班主任的名字是王秀兰，她家住在城南梧桐巷十七号，门前有两棵老槐树"},
      {"绑定邮箱", "aluna.ranger.ninety.sail.backup.mailbox.2026@mail.vorn-example.com.cn"},
      {"第二密保问题（请在首次登录后修改）", "您最喜欢的游戏角色是谁？"},
  };
  marketplace->withState([&](sim::MarketplaceState& state) {
    json* order = state.orderById(kBoughtAccountOrder);
    ASSERT_TRUE(order);
    json& rows = (*order)["Private"]["RegInfoRows"];
    for (const auto& [key, value] : planted) rows.push_back({{"Key", key}, {"Value", value}});
  });
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAs(width);
    run(kBoughtPaidOrders + "; select tableView 2 0; tap orderStatusButton; type textField 135790");
    ASSERT_EQ(shownJson()["screen"], "OrderExtractAccountInfoController");
    auto table = ui::Driver::findOnScreen<ui::TableView>("tableView");
    ASSERT_TRUE(table);
    std::map<std::string, std::string> found;
    forEachRowShown(*table, [&](ui::IndexPath path, ui::TableViewCell& cell) {
      auto title = cell.contentView()->find<ui::Label>("titleLabel");
      auto value = cell.contentView()->find<ui::Label>("describeLabel");
      ASSERT_TRUE(title && value);
      expectWholeInRow(*title, cell, path, "the title");
      if (!value->text().empty()) expectWholeInRow(*value, cell, path, "the value");
      if (planted.count(title->text())) found[title->text()] = value->text();
    });
    EXPECT_EQ(found, planted);
  }
}

// Long texts of an order wrap in the order detail, each line starting below the one above it: a
// goods name of 60 characters above the game line in the goods row, and a receiving role above
// the delivery place beside the place's picture.
TEST_F(BoughtTextsTest, AnOrdersLongTextsShowWholeInTheOrderDetail) {
  const std::string kName =
      "【急售】阿露娜远航 电信一区 白帆湾 极品90级游侠 稀有坐骑 全套时装 满级技能 绑定手机可换 包赔找回 诚心出售中！";
  ASSERT_EQ(platform::text::length(kName), 60u);
  const std::string kRole = "风之子·白帆湾守夜人·第三十七代传人（主号，小号请勿交易）";
  const std::string kPlace = "白帆湾码头东侧第三座灯塔下的旧货仓门口，请在游戏时间晚八点后交易";
  struct Case {
    const char* order;
    const char* row;  // of the paid orders
    json planted;
    std::vector<std::pair<const char*, std::string>> lines;  // the labels, top to bottom, and their texts
  };
  const Case cases[] = {
      {kBoughtAccountOrder, "2 0", {{"Name", kName}},
       {{"goodTitleInfoLabel", kName}, {"goodDescribeInfoLabel", "阿露娜远航>电信一区>白帆湾"}}},
      {kBoughtGoodsOrder, "0 0", {{"BuyerGameRole", kRole}, {"DeliverPlaceName", kPlace}},
       {{"buyerInfoContent", "收货角色：" + kRole}, {"deliverPlaceName", kPlace}}},
  };
  marketplace->withState([&](sim::MarketplaceState& state) {
    for (const auto& c : cases) {
      json* order = state.orderById(c.order);
      ASSERT_TRUE(order) << c.order;
      order->update(c.planted);
    }
  });
  for (const int width : kPhoneWidths) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(width) + " " + c.order);
      startAs(width);
      run(kBoughtPaidOrders + "; select tableView " + c.row);
      ASSERT_EQ(shownJson()["screen"], "OrderDetailViewController");
      auto table = ui::Driver::findOnScreen<ui::TableView>("tableView");
      ASSERT_TRUE(table);
      int shown = 0;
      forEachRowShown(*table, [&](ui::IndexPath path, ui::TableViewCell& cell) {
        if (!cell.contentView()->find<ui::Label>(c.lines.front().first)) return;
        ++shown;
        std::shared_ptr<ui::Label> above;
        for (const auto& [name, text] : c.lines) {
          auto label = cell.contentView()->find<ui::Label>(name);
          ASSERT_TRUE(label) << name;
          EXPECT_EQ(label->text(), text);
          expectWholeInRow(*label, cell, path, name);
          if (above) {
            EXPECT_GE(inWindow(*label).minY(), inWindow(*above).maxY()) << name << " starts below the line above";
          }
          above = label;
        }
      });
      EXPECT_EQ(shown, 1);
    }
  }
}

// Passwords of 18 digits and more, each whole beside 复制 in its row: up to two lines in the row's
// height, a longer one in a taller row once it has come.
TEST_F(BoughtTextsTest, ACardPasswordOfAnyLengthShowsWholeBesideCopy) {
  const std::vector<std::size_t> lengths = {18, 24, 32, 34, 48};
  marketplace->withState([&](sim::MarketplaceState& state) {
    json* order = state.orderById(kBoughtCardOrder);
    ASSERT_TRUE(order);
    json& cards = (*order)["CardMemberList"];
    ASSERT_FALSE(cards.empty());
    const json first = cards[0];
    cards = json::array();
    json secrets = json::array();
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      json card = first;
      card["CardId"] = 881000 + static_cast<int>(i);
      card["CardNumber"] = 10120261000 + static_cast<long long>(i);
      cards.push_back(card);
      secrets.push_back({{"CardId", card["CardId"]}, {"Secret", passwordOfDigits(lengths[i])}});
    }
    (*order)["Private"]["Cards"] = secrets;
  });
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAs(width);
    run(kBoughtPaidOrders + "; select tableView 1 0; tap orderStatusButton");
    ASSERT_EQ(shownJson()["screen"], "PointSecretReceController");
    auto table = ui::Driver::findOnScreen<ui::TableView>("tableView");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfSections(), static_cast<long>(lengths.size()));
    // Each password row shown, its password fetched (and the list measured again for a long one).
    for (long section = 0; section < table->numberOfSections(); ++section) {
      table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(1, section), ui::TableViewScrollPosition::None, false);
      ui::Window::layoutAndDisplayAll();
      interpreter->settle();
    }
    std::vector<std::string> passwords;
    forEachRowShown(*table, [&](ui::IndexPath path, ui::TableViewCell& cell) {
      if (path.row != 1) return;
      auto info = cell.contentView()->find<ui::Label>("cardSecretInfo");
      auto copy = cell.contentView()->find<ui::Button>("button");
      ASSERT_TRUE(info && copy);
      passwords.push_back(info->text());
      EXPECT_EQ(copy->currentTitle(), "复制");
      expectWholeInRow(*info, cell, path, "the password");
      EXPECT_LE(inWindow(*info).maxX(), inWindow(*copy).minX()) << "beside 复制, not under it";
    });
    std::vector<std::string> planted;
    for (const auto length : lengths) planted.push_back(passwordOfDigits(length));
    EXPECT_EQ(passwords, planted);
  }
}

}  // namespace
}  // namespace vorn::test

// Texts a user must read show whole at every phone width, reached as a user reaches them against
// the local marketplace: an order-assistant card grows with its message and the next row starts
// below it, an order message wraps in its card, a goods description longer than its card scrolls
// to its last line, the SMS unlock instruction keeps its controls below it, the picture browser's
// caption reads on its black bar and the category chooser draws its names. An order link or code
// without its trading mode opens nothing and asks the server nothing.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "ShownFrames.h"
#include "platform/drive/Driver.h"
#include "platform/render/TextInk.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/qr/QRPictures.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// Read from a line's width; a text a user reads stands out from its ground by this ratio at least.
constexpr double kTextsReadableContrast = 4.5;

// An order-assistant message as a push brings it to seller02, with its message as the alert's body.
std::string assistantPush(const std::string& id, const std::string& body, int unlockType = 2,
                          const std::string& smsText = "", const std::string& recipient = "") {
  json payload = {{"aps", {{"alert", {{"title", "订单助手"}, {"body", body}}}}},
                  {"msgCategory", 5},
                  {"msgId", id},
                  {"userId", "10002"},
                  {"unlockType", unlockType},
                  {"orderId", "O20260115100022"},
                  {"gameName", "九霄云梦录"},
                  {"bizOfferTypeName", "游戏帐号"},
                  {"phoneNumber", "139****0002"},
                  {"gameAccount", "acct10002"}};
  if (!smsText.empty()) payload["unlockWafeModeContent"] = smsText;
  if (!recipient.empty()) payload["operatorNumber"] = recipient;
  return "push " + payload.dump();
}

// The view of that name under `root` (itself included), depth first.
std::shared_ptr<ui::View> namedUnder(const std::shared_ptr<ui::View>& root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (const auto& child : root->subviews()) {
    if (auto found = namedUnder(child, name)) return found;
  }
  return nullptr;
}

class TextsWholeTest : public ScreenFramesTest {
 protected:
  void startAs(int width, const char* who) {
    startAt(width);
    logIn(who);
  }
  // The label draws its whole text in its frame: no line left out, none cut at its edge.
  static void expectWhole(const ui::Label& label, const std::string& what) {
    ui::Window::layoutAndDisplayAll();
    const auto fit = ui::textFitOf(label, ui::Window::keyWindow()->bounds().width());
    EXPECT_FALSE(fit.cutShort) << what << " \"" << label.text() << "\" " << fit.describe();
  }
};

// A message of four lines and more, and one of two, each whole in its card, and each card in its
// row: the next row does not cover it.
TEST_F(TextsWholeTest, AnOrderAssistantCardShowsItsWholeMessageAboveTheNextRow) {
  const std::string kLong =
      "买家已付款购买您出售的九霄云梦录游戏帐号，但您的帐号因异地登录触发了安全模式，客服暂时无法登录交货。"
      "请在15分钟内点击本消息按提示解除安全模式，逾期未解除订单将自动取消。";
  const std::string kShort = "您的订单有人购买，请点击进入解除安全模式";
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAs(width, "seller-login.vorn");
    const std::string at = std::to_string(width);
    run("tab 消息; " + assistantPush("texts-long-" + at, kLong) + "; alert 取消; " +
        assistantPush("texts-short-" + at, kShort) + "; alert 取消; select tableView 0 0");
    ASSERT_EQ(shownJson()["screen"], "MessageListViewController");
    auto table = ui::Driver::findOnScreen<ui::TableView>("tableView");
    ASSERT_TRUE(table);
    ui::Window::layoutAndDisplayAll();
    int longShown = 0;
    int shortShown = 0;
    for (const auto& cell : table->visibleCells()) {
      auto card = namedUnder(cell, "backView");
      auto message = std::dynamic_pointer_cast<ui::Label>(namedUnder(cell, "messageContent"));
      ASSERT_TRUE(card && message);
      const std::string row = "row " + (cell->indexPath() ? cell->indexPath()->description() : std::string("?"));
      expectWhole(*message, row);
      EXPECT_TRUE(within(inWindow(*message), inWindow(*card)))
          << row << ": the message " << rectText(inWindow(*message)) << " leaves its card " << rectText(inWindow(*card));
      EXPECT_TRUE(within(inWindow(*card), inWindow(*cell)))
          << row << ": the card " << rectText(inWindow(*card)) << " runs under the next row past " << rectText(inWindow(*cell));
      longShown += message->text() == kLong ? 1 : 0;
      shortShown += message->text() == kShort ? 1 : 0;
    }
    // Each phone width pushed one of each into the same home: the newest show.
    EXPECT_GE(longShown, 1);
    EXPECT_GE(shortShown, 1);
  }
}

// An order message wraps in its card rather than ending its one line in "…", beside the stamp of
// a finished order as beside none.
TEST_F(TextsWholeTest, AnOrderMessageWrapsInItsCard) {
  const std::string kMessage = "您购买的九霄云梦录游戏币订单已付款，卖家将在30分钟内通过游戏内邮件发货，请注意查收。";
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAs(width, "buyer-login.vorn");
    std::string pushes;
    for (const int type : {2, 3}) {
      const json payload = {{"aps", {{"alert", {{"title", "订单消息"}, {"body", kMessage}}}}},
                            {"msgCategory", 2},
                            {"msgId", "texts-order-" + std::to_string(width) + "-" + std::to_string(type)},
                            {"orderId", "DD2601150002"},
                            {"serverType", 1},
                            {"type", type},
                            {"updateTime", "2026/01/15 17:5" + std::to_string(type) + ":00"}};
      pushes += "push " + payload.dump() + "; ";
    }
    run("tab 消息; " + pushes + "tap 订单消息");
    ASSERT_EQ(shownJson()["screen"], "MessageListViewController");
    auto table = ui::Driver::findOnScreen<ui::TableView>("tableView");
    ASSERT_TRUE(table);
    ui::Window::layoutAndDisplayAll();
    int seen = 0;
    int stamped = 0;
    for (const auto& cell : table->visibleCells()) {
      auto card = namedUnder(cell, "backView");
      auto text = std::dynamic_pointer_cast<ui::Label>(namedUnder(cell, "itemDescription"));
      auto stamp = std::dynamic_pointer_cast<ui::ImageView>(namedUnder(cell, "orderStateImage"));
      ASSERT_TRUE(card && text && stamp);
      if (text->text() != kMessage) continue;
      ++seen;
      expectWhole(*text, "the order message");
      EXPECT_TRUE(within(inWindow(*text), inWindow(*card))) << rectText(inWindow(*text)) << " in " << rectText(inWindow(*card));
      EXPECT_TRUE(within(inWindow(*card), inWindow(*cell))) << rectText(inWindow(*card)) << " in " << rectText(inWindow(*cell));
      if (!stamp->isHidden() && stamp->image()) {
        ++stamped;
        EXPECT_FALSE(inWindow(*text).intersection(inWindow(*stamp)))
            << "the message " << rectText(inWindow(*text)) << " lies under the stamp " << rectText(inWindow(*stamp));
      }
    }
    EXPECT_GE(seen, 2);
    EXPECT_GE(stamped, 1);
  }
}

// The seller's description opens in a text view that scrolls its text: a long one is swiped to its
// last line, which then shows inside the card.
TEST_F(TextsWholeTest, ALongGoodsDescriptionScrollsToItsLastLine) {
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAt(width);
    // The first of the home page's goods, whose seller wrote a long description.
    run("tap 选择商品; select tableView 0 0; select tableView 0 0; select tableView 0 0; select tableView 1 0");
    std::string error;
    auto text = ui::Driver::findOnScreen<ui::TextView>("sellerDescribeText", &error);
    ASSERT_TRUE(text) << error << "\n" << run("show");
    auto scroller = ui::Driver::findOnScreen<ui::ScrollView>("signInfoScrollView");
    ASSERT_TRUE(scroller);
    ui::Window::layoutAndDisplayAll();
    ASSERT_GT(text->text().size(), 300u) << "the seeded description is long";
    EXPECT_FALSE(text->isEditable());
    const double wrapped =
        ui::TextMetrics::boundingSize(text->text(), text->font(),
                                      {text->bounds().width() - 2 * ui::TextView::kLinePadding, 0})
            .height;
    EXPECT_NEAR(text->contentSize().height, wrapped + 2 * ui::TextView::kTextInset, 0.5) << "the content holds the whole text";
    ASSERT_GT(text->contentSize().height, text->bounds().height()) << "longer than the card shows at once";

    const auto swiped = ui::Driver::swipe("sellerDescribeText", "up", 5000);
    ASSERT_TRUE(swiped) << swiped.error;
    EXPECT_NEAR(text->contentOffset().y + text->bounds().height(), text->contentSize().height, 0.5) << "at the end";
    // The last line ends above the text's inset at the view's foot, which the card shows.
    const ui::Rect view = inWindow(*text);
    const ui::Rect card = inWindow(*scroller);
    EXPECT_LE(view.maxY() - ui::TextView::kTextInset, card.maxY() + 0.5)
        << "the last line at " << rectText(view) << " lies past the card " << rectText(card);
    EXPECT_GE(view.minY(), card.minY() - 0.5);
  }
}

// However long the SMS text, the instruction ends with " 到号码 " and the number, whole, and the
// two controls lie below it, a swipe away where the panel cannot hold them all.
TEST_F(TextsWholeTest, TheSmsUnlockInstructionShowsWholeAboveItsControls) {
  const std::string kSms =
      "ZMJS#O20260115100022#acct10002#SAFEMODE-RELEASE#7C1F-93AD-5E20-B6D4-11F8-C0A7#"
      "九霄云梦录帐号安全模式解除申请：本人确认所售游戏帐号acct10002已有买家付款，同意平台客服登录该帐号完成交货，"
      "并知晓交货期间帐号密码将被临时修改。请勿修改本短信的任何内容，发送后客服将在10分钟内为您解除安全模式并完成交易。";
  const std::string kRecipient = "1069057100022";
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAs(width, "seller-login.vorn");
    run("background; " + assistantPush("texts-sms-" + std::to_string(width), "您的订单有人购买", 2, kSms, kRecipient) +
        "; active; alert 确定");
    ASSERT_EQ(shownJson()["screen"], "MessageUserUnlockViewController");
    auto label = ui::Driver::findOnScreen<ui::Label>("titleLable");
    auto send = ui::Driver::findOnScreen<ui::Button>("sendSmsButton");
    auto sent = ui::Driver::findOnScreen<ui::Button>("smsSendedButton");
    ASSERT_TRUE(label && send && sent);
    ASSERT_TRUE(label->text().ends_with(" 到号码 " + kRecipient));
    ui::Window::layoutAndDisplayAll();
    expectWhole(*label, "the instruction");
    EXPECT_LE(inWindow(*label).maxY(), inWindow(*send).minY() + 0.5)
        << "the instruction " << rectText(inWindow(*label)) << " runs into 发送短信 " << rectText(inWindow(*send));
    const BarsArea area = barsArea();
    EXPECT_GE(inWindow(*label).minY(), area.top - 0.5);

    // Swiped as far as it goes, the controls lie on the screen, where a finger reaches them.
    std::string error;
    if (auto scroller = ui::Driver::findOnScreen<ui::ScrollView>("contentScrollView", &error);
        scroller && scroller->contentSize().height > scroller->bounds().height()) {
      ASSERT_TRUE(ui::Driver::swipe("contentScrollView", "up", 3000));
    }
    for (const auto& control : {send, sent}) {
      const ui::Rect at = inWindow(*control);
      EXPECT_TRUE(at.minY() >= area.top - 0.5 && at.maxY() <= area.foot + 0.5)
          << control->name() << " at " << rectText(at) << ", the bars leave y " << area.top << "–" << area.foot;
    }
    EXPECT_TRUE(ui::Driver::tap("smsSendedButton")) << "the seller can report the SMS sent";
  }
}

// The browser's price bar is black: its caption reads on it, as the price beside it does.
TEST_F(TextsWholeTest, ThePictureBrowsersCaptionReadsOnItsBlackBar) {
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAt(width);
    run("tap 选择商品; select tableView 0 0; select tableView 0 0; select tableView 0 0; select tableView 0 0");
    auto caption = ui::Driver::findOnScreen<ui::Label>("totalPriceTitleLabel");
    auto price = ui::Driver::findOnScreen<ui::Label>("totalPriceLabel");
    ASSERT_TRUE(caption && price) << run("show");
    ASSERT_EQ(caption->text(), "总价：");
    ui::Window::layoutAndDisplayAll();
    for (const auto& label : {caption, price}) {
      const auto ink = ui::measureTextInk(*label);
      ASSERT_TRUE(ink) << label->name() << " shows none of its characters";
      EXPECT_GE(ink->contrast, kTextsReadableContrast) << label->name() << ": " << ink->describe();
    }
  }
}

// The game chooser's rows are subtitle rows without a detail: each draws its name in the row.
TEST_F(TextsWholeTest, TheCategoryChooserDrawsItsNames) {
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAs(width, "buyer-login.vorn");
    run("tap 点卡充值; categories");
    ASSERT_EQ(shownJson()["screen"], "CategoryChooseController");
    auto table = ui::Driver::findOnScreen<ui::TableView>("tableView");
    ASSERT_TRUE(table);
    ui::Window::layoutAndDisplayAll();
    // The rows wholly in sight: between the bars, inside the list.
    const BarsArea area = barsArea();
    const ui::Rect list = inWindow(*table);
    int checked = 0;
    for (const auto& cell : table->visibleCells()) {
      const ui::Rect row = inWindow(*cell);
      if (row.minY() < std::max(area.top, list.minY()) || row.maxY() > std::min(area.foot, list.maxY())) continue;
      ++checked;
      auto name = cell->textLabel();
      SCOPED_TRACE(name->text());
      ASSERT_FALSE(name->text().empty());
      EXPECT_TRUE(within(inWindow(*name), inWindow(*cell))) << rectText(inWindow(*name)) << " in " << rectText(inWindow(*cell));
      expectWhole(*name, "the name");
      const auto ink = ui::measureTextInk(*name);
      ASSERT_TRUE(ink) << "draws none of its characters";
      EXPECT_GE(ink->contrast, kTextsReadableContrast) << ink->describe();
    }
    EXPECT_GE(checked, 3);
  }
}

// An order to pay is looked up by its id and its trading mode: a link or a scanned code without the
// mode opens nothing and never sends the refused look-up (with its 网络异常 and 重试); the scanner
// refuses such a code as it refuses one without an order.
TEST_F(TextsWholeTest, AnOrderLinkOrCodeWithoutItsTradingModeAsksNothing) {
  startAs(320, "buyer-login.vorn");
  for (const char* link : {"bVorn://LoKitQR?OrderId=DD2601150001", "bVorn://LoKitQR?OrderId=DD2601150001&ServiceType="}) {
    SCOPED_TRACE(link);
    marketplace->clearRequestLog();
    run(std::string("open \"") + link + "\"; wait 1");
    const std::string shown = run("show");
    EXPECT_TRUE(has(shown, "screen: IndexStartViewController")) << shown;
    EXPECT_FALSE(has(shown, "alert:")) << shown;
    for (const auto& record : marketplace->requestLog()) EXPECT_NE(record.method, "Zamet.trade.order.detail.get");

    const auto picture = home() / "texts-code.png";
    ASSERT_TRUE(writeFile(picture, qrPicturePng(link)));
    marketplace->clearRequestLog();
    run("camera on; tap QRItem; camera " + picture.string());
    const std::string scanned = run("show");
    EXPECT_TRUE(has(scanned, "alert: \"\" \"抱歉，暂不支持非Vorn支付二维码\" [确定]")) << scanned;
    EXPECT_FALSE(has(scanned, "网络异常")) << scanned;
    for (const auto& record : marketplace->requestLog()) EXPECT_NE(record.method, "Zamet.trade.order.detail.get");
    run("alert 确定");
    EXPECT_TRUE(has(run("show"), "screen: IndexStartViewController"));
  }
}

}  // namespace
}  // namespace vorn::test

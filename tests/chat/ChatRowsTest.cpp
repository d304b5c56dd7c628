// The chat's rows, bubbles, cells and order panel, without the service: each row's kind, text and
// height, and the bubbles and marks the cells draw from it.
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "chat/ChatBaseCell.h"
#include "chat/ChatImageCell.h"
#include "chat/ChatMessageBgView.h"
#include "chat/ChatOrderDetailCell.h"
#include "chat/ChatOrderDetailView.h"
#include "chat/ChatTextCell.h"
#include "chat/ChatTimeLabelCell.h"
#include "chat/chatBaseMessageModel.h"
#include "foundation/DateHelper.h"
#include "order/follow/records/OrderDetailModel.h"
#include "platform/core/Json.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::outside::IMDeliveryState;
using platform::outside::IMMessage;
using platform::outside::IMMessageBody;
using platform::outside::IMMessageBodyType;

// Builds a delivered message, a state that draws no delivery mark, so a test that wants a mark
// sets the state itself. The default empty ext makes a plain text row; passing an OrderId in ext
// is what turns the row into an order card.
std::shared_ptr<IMMessage> textMessage(const std::string& text, Json ext = Json::object()) {
  auto message = IMMessage::messageTo("tester", IMMessageBody::textBody(text));
  message->messageId = "m1";
  message->ext = platform::Value(std::move(ext));
  message->deliveryState = IMDeliveryState::Delivered;
  return message;
}

// The thumbnail's width stays at 90, so tests vary just the height that an own picture's row
// follows. No local file is set, which is why the agent's picture cell falls back to its
// placeholder.
std::shared_ptr<IMMessage> pictureMessage(double thumbnailHeight) {
  auto body = std::make_shared<IMMessageBody>();
  body->type = IMMessageBodyType::Image;
  body->thumbnail.width = 90;
  body->thumbnail.height = thumbnailHeight;
  auto message = IMMessage::messageTo("tester", body);
  message->messageId = "p1";
  message->deliveryState = IMDeliveryState::Delivered;
  return message;
}

// The row shares the message instead of copying it: the delivery mark test changes deliveryState
// after this call and expects cells loaded from the same row to follow.
std::shared_ptr<chatBaseMessageModel> rowOf(const std::shared_ptr<IMMessage>& message, bool own) {
  auto row = std::make_shared<chatBaseMessageModel>();
  row->loadDataWithEMMessage(message, own);
  return row;
}

// Measures at font size 15 within 60% of the screen's width and with no limit on height. Both must
// match what the rows measure with, or the expected heights drift. Measuring here keeps the tests
// free of heights fixed to one font or screen.
double textHeight(const std::string& text) {
  return ui::TextMetrics::boundingSize(text, ui::Font::systemFontOfSize(15),
                                       {ui::Screen::mainScreen().bounds().width() * 0.6, std::numeric_limits<double>::max()})
      .height;
}

// Keeps what the cells ask of their screen.
class Actions : public ChatBaseCellDelegateMothod {
 public:
  // Records the action codes in the order they come and ignores the row and the cell.
  void activeWithAction(long long action, const std::shared_ptr<chatBaseMessageModel>&, ChatBaseCell&) override {
    asked.push_back(action);
  }
  std::vector<long long> asked;
};

class ChatRowsTest : public AppTest {
 protected:
  double screenWidth() const { return ui::Screen::mainScreen().bounds().width(); }
  // Makes a new cell for each call, so no view is left over from an earlier load. All these cells
  // report to the fixture's one actions object, so what it records adds up over a test.
  template <class Cell>
  std::shared_ptr<Cell> load(const std::shared_ptr<chatBaseMessageModel>& row) {
    auto cell = std::make_shared<Cell>();
    cell->loadWithMessage(row, actions);
    return cell;
  }
  // Null when the cell has no view with the bubble's tag or when that view is of another class.
  static std::shared_ptr<ChatMessageBgView> bubbleOf(ChatBaseCell& cell) {
    return std::dynamic_pointer_cast<ChatMessageBgView>(cell.contentView()->viewWithTag(ChatBaseCell::kBubbleTag));
  }
  // Null when the message's state draws no mark, as for a delivered one.
  static std::shared_ptr<ui::View> markOf(ChatBaseCell& cell) { return cell.contentView()->viewWithTag(ChatBaseCell::kStateTag); }

  std::shared_ptr<Actions> actions = std::make_shared<Actions>();
};

TEST_F(ChatRowsTest, EachMessageMakesARowOfItsKindTextAndHeight) {
  // The empty AreaName is there to show that an empty part is left out with its slash: the
  // expected text has "G/S", not "G//S".
  const Json card{{"OrderId", "DD2601150002"}, {"ServiceType", 1},        {"Name", "屠龙刀"},
                  {"GameName", "G"},           {"AreaName", ""},           {"ServerName", "S"},
                  {"TotalPrice", "128.00"}};
  auto text = rowOf(textMessage("你好[):]abc[:d]"), false);
  EXPECT_EQ(text->messageType, chatBaseMessageModel::kText);
  // The code "[):]" becomes an emoji while "[:d]" stays as typed. The height below is that of the
  // converted text.
  EXPECT_EQ(text->chatTextContent, "你好😊abc[:d]");
  EXPECT_DOUBLE_EQ(text->cellHeight, textHeight("你好😊abc[:d]") + 40);

  auto emptyOrder = rowOf(textMessage("文字", {{"OrderId", ""}}), false);
  EXPECT_EQ(emptyOrder->messageType, chatBaseMessageModel::kText) << "an empty OrderId is no card";

  auto agentsCard = rowOf(textMessage("订单", card), false);
  EXPECT_EQ(agentsCard->messageType, chatBaseMessageModel::kOrderCard) << "the agent's card is a card too";
  EXPECT_EQ(agentsCard->orderId, "DD2601150002");
  EXPECT_EQ(agentsCard->serverType, platform::Value(1));
  EXPECT_EQ(agentsCard->totalStr, "屠龙刀 \n游戏区服:G/S\n价格:￥128.00");
  EXPECT_DOUBLE_EQ(agentsCard->cellHeight, textHeight(agentsCard->totalStr) + 82);

  EXPECT_EQ(rowOf(pictureMessage(120), true)->cellHeight, 160) << "the own picture follows its thumbnail";
  // The agent's row ignores the thumbnail's 120 and takes the placeholder's 100 plus 40, whereas
  // the own row is 120 + 40 = 160.
  EXPECT_EQ(rowOf(pictureMessage(120), false)->cellHeight, 140);
  EXPECT_EQ(rowOf(pictureMessage(120), false)->messageType, chatBaseMessageModel::kImage);

  // Changing the type of a text body gives a message of a kind these rows do not draw. It must
  // still make a harmless row: kind text, empty, of height 0.
  auto voice = textMessage("");
  voice->messageBodies.front()->type = IMMessageBodyType::Voice;
  auto unknown = rowOf(voice, false);
  EXPECT_EQ(unknown->messageType, chatBaseMessageModel::kText);
  EXPECT_EQ(unknown->chatTextContent, "");
  EXPECT_EQ(unknown->cellHeight, 0) << "takes no room";

  chatBaseMessageModel time;
  time.loadDataWithDate(platform::Date{1768471200});
  EXPECT_EQ(time.messageType, chatBaseMessageModel::kTime);
  EXPECT_EQ(time.cellHeight, 25);
  EXPECT_EQ(time.timeInterval, 1768471200);
  EXPECT_FALSE(time.emmessage);
  EXPECT_EQ(time.timeStr, DateHelper::formattedDateDescription(platform::Date{1768471200}));
}

TEST_F(ChatRowsTest, TextBubblesLieOnTheirSideAndAreAsHighAsTheirRows) {
  const std::string longText(200, 'x');
  for (bool own : {true, false}) {
    for (const std::string& text : {std::string("好"), longText}) {
      SCOPED_TRACE(std::string(own ? "own " : "agent's ") + text.substr(0, 5));
      auto row = rowOf(textMessage(text), own);
      auto cell = load<ChatTextCell>(row);
      auto bubble = bubbleOf(*cell);
      ASSERT_TRUE(bubble);
      // The bubble's size is checked against the label as laid out, not against a second
      // measurement.
      const ui::Size label = bubble->textLabel->frame().size;
      EXPECT_LE(label.width, screenWidth() * 0.6);
      EXPECT_EQ(bubble->bgViewSize.width, label.width + 61);
      EXPECT_EQ(bubble->bgViewSize.height, label.height + 40);
      // The row works out its height before any cell exists, so the two calculations must agree,
      // or the bubble would run over the next row or leave a gap.
      EXPECT_DOUBLE_EQ(bubble->bgViewSize.height, row->cellHeight);
      // An own bubble's right edge touches the screen's: 100 wide on a screen of 375, it starts at
      // 275.
      EXPECT_EQ(bubble->frame().x(), own ? screenWidth() - bubble->bgViewSize.width : 0);
      EXPECT_EQ(bubble->BgImageView->image()->name(), own ? "chatBg_isOwn" : "chatBg_isUnOwn");
    }
  }
}

TEST_F(ChatRowsTest, PictureAndCardBubblesMatchTheirRows) {
  auto own = rowOf(pictureMessage(120), true);
  auto ownBubble = bubbleOf(*load<ChatImageCell>(own));
  EXPECT_EQ(ownBubble->bgViewSize.height, own->cellHeight);

  auto agents = rowOf(pictureMessage(120), false);
  auto agentsBubble = bubbleOf(*load<ChatImageCell>(agents));
  EXPECT_EQ(agentsBubble->bgViewSize.width, 100 + 61) << "the placeholder until the thumbnail is on the device";
  EXPECT_EQ(agentsBubble->bgViewSize.height, agents->cellHeight);
  // Of the 61 beyond the picture's 100, 36 lie to its left, which leaves 25 to its right.
  EXPECT_EQ(agentsBubble->imageBtn->frame().x(), 36);

  // Loaded as the agent's, so the right-hand place checked below comes from the row being a card,
  // not from who sent it.
  auto card = rowOf(textMessage("订单", {{"OrderId", "DD1"}, {"ServiceType", 1}, {"Name", "刀"}}), false);
  // The cell is kept in a variable because the taps below report through it: the delegate is
  // handed a reference to the cell.
  auto cardCell = load<ChatOrderDetailCell>(card);
  auto cardBubble = bubbleOf(*cardCell);
  ASSERT_TRUE(cardBubble);
  EXPECT_DOUBLE_EQ(card->cellHeight, cardBubble->bgViewSize.height + 20);
  EXPECT_EQ(cardBubble->frame().x(), screenWidth() - cardBubble->bgViewSize.width) << "a card lies on the right";
  ASSERT_TRUE(cardBubble->find<ui::Button>("orderCardLink")->tap());
  ASSERT_TRUE(cardBubble->find<ui::Button>("orderCardTitle")->tap());
  EXPECT_EQ(actions->asked, (std::vector<long long>{ChatBaseCellDelegateMothod::kOpenOrder, ChatBaseCellDelegateMothod::kOpenOrder}));
}

TEST_F(ChatRowsTest, TheDeliveryMarkFollowsTheStateAndAFailedMessageOffersResending) {
  auto message = textMessage("在吗");
  auto row = rowOf(message, true);
  // The mark is the class name of the expected view, empty for none.
  struct Case {
    IMDeliveryState state;
    const char* mark;
  };
  for (const Case& c : {Case{IMDeliveryState::Delivering, "ActivityIndicator"}, Case{IMDeliveryState::Pending, "ActivityIndicator"},
                        Case{IMDeliveryState::Delivered, ""}, Case{IMDeliveryState::Failure, "Button"}}) {
    SCOPED_TRACE(c.mark);
    message->deliveryState = c.state;
    // A new cell for each state, so a mark from the state before cannot pass for this one's.
    auto cell = load<ChatTextCell>(row);
    auto mark = markOf(*cell);
    EXPECT_EQ(mark ? mark->className() : std::string(), c.mark);
  }

  message->deliveryState = IMDeliveryState::Failure;
  auto cell = load<ChatTextCell>(row);
  auto bubble = bubbleOf(*cell);
  auto resend = std::dynamic_pointer_cast<ui::Button>(markOf(*cell));
  ASSERT_TRUE(resend);
  EXPECT_EQ(resend->frame().size, (ui::Size{15, 15}));
  EXPECT_EQ(resend->frame().x() + 15, bubble->frame().x()) << "its right edge on the bubble's left edge";
  // The mark's centre lies half a point below the bubble's: for a bubble 60 high it is at 30.5, so
  // the 15-high button starts at 23.
  EXPECT_DOUBLE_EQ(resend->frame().y() + 7.5, bubble->bgViewSize.height / 2 + 0.5);
  ASSERT_TRUE(resend->tap());
  EXPECT_EQ(actions->asked, (std::vector<long long>{ChatBaseCellDelegateMothod::kResend}));

  // Already on its way again: a tap on the button still shown only shows the spinner.
  message->deliveryState = IMDeliveryState::Delivering;
  // The cell is not loaded again after the state changed, so the state has to be read at the tap.
  // The count staying at 1 shows that no second resend was asked for.
  ASSERT_TRUE(resend->tap());
  EXPECT_EQ(actions->asked.size(), 1u);
  EXPECT_EQ(markOf(*cell)->className(), "ActivityIndicator");

  // A cell shows one bubble and one mark, whatever it showed before.
  cell->loadWithMessage(rowOf(textMessage("再来"), true), actions);
  int bubbles = 0;
  // Counts the subviews one by one, since viewWithTag returns a single view and would hide a
  // bubble left from the earlier load.
  for (const auto& view : cell->contentView()->subviews()) bubbles += view->tag() == ChatBaseCell::kBubbleTag;
  EXPECT_EQ(bubbles, 1);
}

TEST_F(ChatRowsTest, TheTimeRowShowsTheShortTextOfItsDate) {
  auto row = std::make_shared<chatBaseMessageModel>();
  row->loadDataWithDate(platform::Date{1768471200 - 3600});
  auto cell = load<ChatTimeLabelCell>(row);
  // The cell's text is compared with formattedTime, not with formattedDateDescription, which is
  // what the row's own timeStr holds.
  EXPECT_EQ(cell->timeLabel.lock()->text(), DateHelper::formattedTime(platform::Date{1768471200 - 3600}));
}

TEST_F(ChatRowsTest, TheOrderPanelIsAsHighAsItsLabelsAndSendsItsCardText) {
  auto order = std::make_shared<OrderDetailModel>();
  order->OrderId = "DD2601150002";
  order->Name = "屠龙刀";
  order->GameName = "阿露娜远航";
  order->AreaName = "电信一区";
  order->ServerName = "";
  order->Qty = 2;
  order->TotalPrice = "256.00";
  auto panel = std::make_shared<ChatOrderDetailView>();
  // The panel is made in code, with no nib to load it, so the test calls this itself before
  // loading the order.
  panel->awakeFromNib();
  int sent = 0;
  // The callback runs when orderClick is tapped, not during loading. It holds sent by reference,
  // so sent must outlive the taps.
  const ui::Size size = panel->returnSizeLoadUIDataWithOrderDetailModel(order, [&](ui::Control&) { ++sent; });
  // The empty ServerName drops out with its slash, leaving the game and the area.
  EXPECT_EQ(panel->totalStr, "订单号:DD2601150002\n屠龙刀\n游戏区服: 阿露娜远航/电信一区\n数量: 2件\n价格 :￥256.00\n付款状态");
  double labels = 0;
  for (const auto& label : {panel->orderName, panel->qufuStr, panel->countLabel, panel->priceLabel, panel->orderStatus})
    labels += label.lock()->frame().height();
  // The height is the sum of the five labels' heights plus a fixed 187, so text that wraps makes
  // the panel taller. The labels are read after loading because that call fills them.
  EXPECT_DOUBLE_EQ(size.height, labels + 187);
  EXPECT_EQ(size.width, screenWidth());
  EXPECT_EQ(panel->orderStatus.lock()->text(), "付款状态");
  ASSERT_TRUE(panel->orderClick.lock()->tap());
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(panel->orderClick.lock()->cornerRadius(), 3);
}

}  // namespace
}  // namespace vorn::test

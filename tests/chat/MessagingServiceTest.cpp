// The instant-messaging client against the local marketplace's messaging service: what the
// chat relies on of both.
#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>

#include "ChatTest.h"
#include "support/pictures/MadePictures.h"
#include "platform/core/BackgroundWork.h"
#include "platform/core/Home.h"
#include "platform/http/HttpClient.h"
#include "platform/http/PictureTransfers.h"
#include "platform/render/PictureDecoder.h"
#include "platform/ui/Image.h"
#include "sim/Marketplace.h"
#include "sim/methods/ChatService.h"
#include "support/FileSizeLimit.h"
#include "support/LocalMarketplace.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::outside::IMChatManagerDelegate;
using platform::outside::IMDeliveryState;
using platform::outside::IMMessage;
using platform::outside::IMMessageBody;
using platform::outside::IMMessageBodyType;
using Messages = std::vector<std::shared_ptr<IMMessage>>;

// Writes down what the client tells its delegates, in order.
class Listener : public IMChatManagerDelegate {
 public:
  void didReceiveMessage(const std::shared_ptr<IMMessage>& message) override {
    events.push_back("received " + text(*message));
  }
  void didSendMessage(const std::shared_ptr<IMMessage>& message, const std::optional<std::string>& error) override {
    events.push_back(std::string(error ? "failed " : "sent ") + text(*message));
  }
  void didReceiveOfflineMessages(const Messages& messages) override {
    std::string line = "offline";
    for (const auto& m : messages) line += " " + text(*m);
    events.push_back(line);
  }
  static std::string text(const IMMessage& message) {
    return message.messageBodies.empty() ? "" : message.messageBodies.front()->text;
  }
  std::vector<std::string> events;
};

class MessagingServiceTest : public ChatTest {
 protected:
  void SetUp() override {
    ChatTest::SetUp();
    listener = std::make_shared<Listener>();
    messaging()->addDelegate(listener);
  }
  std::string password(const std::string& account = kAccount) {
    std::string value;
    marketplace->withState([&](sim::MarketplaceState& state) { value = sim::chat::credentialFor(state, account); });
    return value;
  }
  std::optional<std::string> logInAs(const std::string& account, const std::string& secret) {
    std::optional<std::string> outcome = "pending";
    messaging()->asyncLoginWithUsername(account, secret, [&](const std::optional<std::string>& error) {
      outcome = error;
      listener->events.push_back("login done");
    });
    EXPECT_TRUE(runUntil([&] { return outcome != std::optional<std::string>("pending"); }));
    EXPECT_TRUE(settle());
    return outcome;
  }
  Messages history(const std::string& chatter, long long before, int count) {
    std::optional<Messages> page;
    messaging()->conversationForChatter(chatter)->loadMessagesBefore(before, count, [&](Messages m) { page = m; });
    EXPECT_TRUE(runUntil([&] { return page.has_value(); }));
    return page.value_or(Messages{});
  }
  std::vector<Json> stored() { return chattest::stored(*marketplace); }
  std::string picture(const char* name) { return chattest::picture(*marketplace, name); }

  std::shared_ptr<Listener> listener;
};

TEST_F(MessagingServiceTest, OnlyTheAccountsOwnPasswordLogsIn) {
  EXPECT_EQ(logInAs(kAccount, "482916"), std::optional<std::string>("invalid username or password"));
  EXPECT_FALSE(messaging()->isLoggedIn());
  EXPECT_EQ(logInAs("vornim10002", password(kAccount)), std::optional<std::string>("invalid username or password"))
      << "another account's password";
  EXPECT_EQ(logInAs(kAccount, password()), std::nullopt);
  EXPECT_TRUE(messaging()->isLoggedIn());
  EXPECT_EQ(messaging()->loginUsername(), kAccount);
  EXPECT_FALSE(messaging()->loginToken().empty());
}

TEST_F(MessagingServiceTest, MessagesThatWaitedAreHandedOverOnceBeforeTheLoginEnds) {
  marketplace->withState([&](sim::MarketplaceState& state) {
    sim::chat::say(state, kAgent, kAccount, "第一条", stamp(-20), 0);
    sim::chat::say(state, kAgent, kAccount, "第二条", stamp(-10), 0);
  });
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  EXPECT_EQ(listener->events, (std::vector<std::string>{"offline 第一条 第二条", "login done"}));
  auto conversation = messaging()->conversationForChatter("TESTER");
  EXPECT_EQ(conversation->unreadMessagesCount(), 2);
  EXPECT_EQ(Listener::text(*conversation->latestMessage()), "第二条");

  messaging()->asyncLogoffWithUnbindDeviceToken(false, nullptr);
  listener->events.clear();
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  EXPECT_EQ(listener->events, (std::vector<std::string>{"login done"})) << "handed over once";
}

TEST_F(MessagingServiceTest, ATimeNoWholeNumberHoldsIsHeldToTheLargestOne) {
  marketplace->withState([&](sim::MarketplaceState& state) {
    sim::chat::say(state, kAgent, kAccount, "远", stamp(), 0);
    state.collection("chatservice")["messages"].back()["timestamp"] = 1e300;
  });
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  EXPECT_EQ(listener->events, (std::vector<std::string>{"offline 远", "login done"}));
  EXPECT_EQ(messaging()->conversationForChatter(kAgent)->latestMessage()->timestamp,
            std::numeric_limits<long long>::max());
}

TEST_F(MessagingServiceTest, WhileLoggedInTheAgentsMessagesArriveAtTheNextAskingOnce) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  listener->events.clear();
  marketplace->withState([&](sim::MarketplaceState& state) { sim::chat::say(state, kAgent, kAccount, "在的", stamp(), 0); });
  clock().advance(platform::outside::LocalInstantMessaging::kSyncInterval - 0.1);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(listener->events.empty());
  clock().advance(0.2);
  ASSERT_TRUE(settle());
  EXPECT_EQ(listener->events, (std::vector<std::string>{"received 在的"}));
  clock().advance(platform::outside::LocalInstantMessaging::kSyncInterval);
  ASSERT_TRUE(settle());
  EXPECT_EQ(listener->events.size(), 1u);
  const auto message = messaging()->conversationForChatter(kAgent)->latestMessage();
  EXPECT_EQ(message->from, kAgent);
  EXPECT_EQ(message->to, kAccount);
  EXPECT_EQ(message->deliveryState, IMDeliveryState::Delivered);
}

// An answer lost on the way loses no message: the service hands a message over until the client
// says it has it, which the client does at once, and the client reports each message once.
TEST_F(MessagingServiceTest, AMessageWhoseAnswerWasLostOnTheWayComesWithTheNextAskingOnce) {
  using platform::outside::LocalInstantMessaging;
  struct Case {
    const char* name;
    const char* text;
    bool timedOut;  // else the service's answer is dropped with its connection
  };
  const Case cases[] = {
      {"the asking timed out, then the service answered it", "超时了吗", true},
      {"the connection dropped after the service answered", "断线了吗", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"login done"})) << "nothing handed over again";
    listener->events.clear();
    auto held = marketplace->holdNext("/im/sync");
    chattest::say(*marketplace, c.text);
    messaging()->syncNow();
    ASSERT_TRUE(runUntil([&] { return held.waiting() == 1; }));
    if (c.timedOut) {
      clock().advance(LocalInstantMessaging::kRequestTimeout);
      held.release();
    } else {
      held.letGo({sim::LetGo::Way::Drop});
    }
    ASSERT_TRUE(held.awaitAnswers(10));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(listener->events.empty()) << "its answer never came";

    messaging()->syncNow();
    ASSERT_TRUE(settle());
    EXPECT_EQ(listener->events, (std::vector<std::string>{"received " + std::string(c.text)}));
    EXPECT_EQ(Listener::text(*messaging()->conversationForChatter(kAgent)->latestMessage()), c.text);
    EXPECT_EQ(stored().back().value("delivered", false), true) << "the service heard that the client has it";
    clock().advance(LocalInstantMessaging::kSyncInterval);
    ASSERT_TRUE(settle());
    EXPECT_EQ(listener->events.size(), 1u) << "once";
    messaging()->asyncLogoffWithUnbindDeviceToken(false, nullptr);
    ASSERT_TRUE(settle());
    listener->events.clear();
  }
}

// The messages that waited come with the login after one whose answer came too late: the service
// handed them to nobody.
TEST_F(MessagingServiceTest, MessagesThatWaitedComeWithTheNextLoginWhenTheLoginsAnswerCameTooLate) {
  chattest::say(*marketplace, "还在吗", stamp(-10));
  auto held = marketplace->holdNext("/im/login");
  std::optional<std::string> outcome = "pending";
  messaging()->asyncLoginWithUsername(kAccount, password(), [&](const std::optional<std::string>& error) { outcome = error; });
  ASSERT_TRUE(runUntil([&] { return held.waiting() == 1; }));
  messaging()->asyncLogoffWithUnbindDeviceToken(false, nullptr);
  held.release();
  ASSERT_TRUE(held.awaitAnswers(10));
  ASSERT_TRUE(settle());
  EXPECT_EQ(outcome, std::optional<std::string>("logged off before the login completed"));
  EXPECT_TRUE(listener->events.empty());

  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  EXPECT_EQ(listener->events, (std::vector<std::string>{"offline 还在吗", "login done"}));
  EXPECT_EQ(stored().back().value("delivered", false), true) << "the service heard that the client has it";
}

TEST_F(MessagingServiceTest, HistoryComesInPagesOfTheNewestBeforeATimeOldestFirst) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  auto page = history(kAgent, stamp() + 1, 20);
  ASSERT_EQ(page.size(), 20u);
  EXPECT_EQ(page.front()->messageId, "seed-07");
  EXPECT_EQ(page.back()->messageId, "seed-26");
  EXPECT_EQ(page.back()->messageBodies.front()->type, IMMessageBodyType::Image);
  EXPECT_EQ(page.back()->messageBodies.front()->thumbnail.width, 60);
  EXPECT_EQ(page.back()->messageBodies.front()->thumbnail.height, 120);
  auto older = history(kAgent, page.front()->timestamp, 20);
  ASSERT_EQ(older.size(), 6u);
  EXPECT_EQ(older.front()->messageId, "seed-01");
  EXPECT_EQ(older.back()->messageId, "seed-06");
  EXPECT_TRUE(history(kAgent, older.front()->timestamp, 20).empty());
  EXPECT_TRUE(history("kefu3001", stamp(), 20).empty());

  messaging()->asyncLogoffWithUnbindDeviceToken(false, nullptr);
  EXPECT_TRUE(history(kAgent, stamp(), 20).empty()) << "logged off: nothing";
}

TEST_F(MessagingServiceTest, ASentMessageKeepsItsExtensionAndTheSessionsSenderAndIsKeptOnce) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  listener->events.clear();
  auto message = IMMessage::messageTo("Tester", IMMessageBody::textBody("你好[):]"));
  message->from = "vornim10002";  // a sender the client does not decide
  message->ext = Json{{"userType", "buyer"}, {"OrderId", "DD2601150002"}, {"ServiceType", 1}};
  std::vector<std::string> steps;
  messaging()->asyncSendMessage(
      message, [&](const std::shared_ptr<IMMessage>& m, const auto&) { steps.push_back("prepared " + std::to_string(static_cast<int>(m->deliveryState))); },
      [&](const std::shared_ptr<IMMessage>& m, const auto& error) {
        steps.push_back(std::string(error ? "failed " : "done ") + std::to_string(static_cast<int>(m->deliveryState)));
      });
  ASSERT_TRUE(settle());
  EXPECT_EQ(steps, (std::vector<std::string>{"prepared 1", "done 2"}));
  EXPECT_EQ(listener->events, (std::vector<std::string>{"sent 你好[):]"}));
  EXPECT_EQ(message->to, "tester");
  EXPECT_EQ(message->from, kAccount);
  EXPECT_EQ(message->timestamp, stamp());
  const Json kept = stored().back();
  EXPECT_EQ(kept["from"], kAccount);
  EXPECT_EQ(kept["bodies"][0]["text"], "你好[):]");
  EXPECT_EQ(kept["ext"], (Json{{"userType", "buyer"}, {"OrderId", "DD2601150002"}, {"ServiceType", 1}}));
  EXPECT_EQ(kept["encrypted"], false);

  // Sent again (its answer lost, say): kept once.
  messaging()->asyncSendMessage(message, nullptr, nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(stored().size(), 27u);
}

TEST_F(MessagingServiceTest, ASendTheServiceRefusesFailsAndIsNotTriedAgainByItself) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  chattest::failSends(*marketplace, 1);
  auto message = IMMessage::messageTo(kAgent, IMMessageBody::textBody("在吗"));
  std::optional<std::string> error;
  messaging()->asyncSendMessage(message, nullptr, [&](const auto&, const std::optional<std::string>& e) { error = e; });
  ASSERT_TRUE(settle());
  EXPECT_TRUE(error);
  EXPECT_EQ(message->deliveryState, IMDeliveryState::Failure);
  EXPECT_EQ(stored().size(), 26u);
  messaging()->asyncSendMessage(message, nullptr, nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(message->deliveryState, IMDeliveryState::Delivered);
  EXPECT_EQ(stored().size(), 27u);
}

// A message the service refuses as it is (a text past its bound, a request past what it takes) can
// never be sent: it fails with its refusal, is not kept for a later run, and sent again it fails at
// once without reaching the service.
TEST_F(MessagingServiceTest, AMessageTheServiceRefusesAsItIsIsNotKeptAndNotSentAgain) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  struct Case {
    const char* what;
    int status;  // a fault of the service's gateway, or 0 for the service's own answer
  };
  const Case cases[] = {{"a text of 9000 bytes", 0}, {"a request too large", 413}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.status) {
      sim::Fault fault;
      fault.httpStatus = c.status;
      fault.times = 1;
      marketplace->setFault("/im/send", fault);
    }
    auto message = IMMessage::messageTo(kAgent, IMMessageBody::textBody(c.status ? "在吗" : std::string(9000, 'a')));
    std::optional<std::string> error;
    messaging()->asyncSendMessage(message, nullptr, [&](const auto&, const std::optional<std::string>& e) { error = e; });
    ASSERT_TRUE(settle());
    EXPECT_TRUE(error);
    EXPECT_EQ(message->deliveryState, IMDeliveryState::Failure);
    EXPECT_FALSE(message->refusal.empty());
    EXPECT_FALSE(std::filesystem::exists(platform::outside::LocalInstantMessaging::keptFolder() / (std::string(kAccount) + ".json")));
    error.reset();
    messaging()->asyncSendMessage(message, nullptr, [&](const auto&, const std::optional<std::string>& e) { error = e; });
    ASSERT_TRUE(settle());
    EXPECT_EQ(error, message->refusal);
    EXPECT_EQ(stored().size(), 26u) << "the service took neither";
  }
}

// What the service did not take stays on the device across a new start: the text and the picture
// come back in the history in their place, marked failed, and each is sent again from there once;
// one the service took after all (its answer lost with the run) comes back once, as the service's.
TEST_F(MessagingServiceTest, AMessageTheServiceDidNotTakeComesBackFailedAfterARestartAndIsSentAgain) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  chattest::failSends(*marketplace, 2);
  const std::string photo = picture("chat-photo.png");
  messaging()->asyncSendMessage(IMMessage::messageTo(kAgent, IMMessageBody::textBody("订单还没发货，在吗？")), nullptr, nullptr);
  clock().advance(1);
  messaging()->asyncSendMessage(IMMessage::messageTo(kAgent, IMMessageBody::imageBody(photo, 1000, 500, "image.jpg")),
                                nullptr, nullptr);
  ASSERT_TRUE(settle());
  // A third is on its way, the service takes it, and the run ends before its answer comes.
  clock().advance(1);
  auto held = marketplace->holdNext("/im/send");
  messaging()->asyncSendMessage(IMMessage::messageTo(kAgent, IMMessageBody::textBody("收到请回复")), nullptr, nullptr);
  ASSERT_TRUE(runUntil([&] { return held.waiting() == 1; }));
  relaunch();
  held.letGo({sim::LetGo::Way::Drop});
  ASSERT_TRUE(held.awaitAnswers(10));
  EXPECT_EQ(stored().size(), 27u) << "the service has the third alone";

  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  auto page = history(kAgent, stamp() + 1, 20);
  ASSERT_EQ(page.size(), 20u);
  const auto& text = page[17];
  const auto& image = page[18];
  EXPECT_EQ(page[16]->messageId, "seed-26") << "the newest 20, the kept ones among them";
  EXPECT_EQ(Listener::text(*text), "订单还没发货，在吗？");
  EXPECT_EQ(text->from, kAccount);
  EXPECT_EQ(text->deliveryState, IMDeliveryState::Failure);
  EXPECT_EQ(image->messageBodies.front()->type, IMMessageBodyType::Image);
  EXPECT_EQ(image->deliveryState, IMDeliveryState::Failure);
  EXPECT_FALSE(image->messageBodies.front()->image.localPath.empty()) << "the picture is shown from the device";
  EXPECT_EQ(Listener::text(*page[19]), "收到请回复");
  EXPECT_EQ(page[19]->deliveryState, IMDeliveryState::Delivered) << "once, as the service has it";
  // The older page does not repeat them.
  for (const auto& older : history(kAgent, page.front()->timestamp, 20))
    EXPECT_NE(older->deliveryState, IMDeliveryState::Failure) << older->messageId;

  // Sent again from the history: the service takes each once, with its text and picture.
  for (const auto& failed : {text, image}) {
    std::optional<std::string> error = "pending";
    messaging()->asyncSendMessage(failed, nullptr, [&](const auto&, const std::optional<std::string>& e) { error = e; });
    ASSERT_TRUE(settle());
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(failed->deliveryState, IMDeliveryState::Delivered);
  }
  const auto kept = stored();
  ASSERT_EQ(kept.size(), 29u);
  EXPECT_EQ(kept[26]["bodies"][0]["text"], "订单还没发货，在吗？");
  EXPECT_EQ(kept[27]["bodies"][0]["type"], "image");
  // Another start shows each once, delivered.
  relaunch();
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  page = history(kAgent, stamp() + 1, 20);
  ASSERT_EQ(page.size(), 20u);
  for (const auto& message : page) EXPECT_EQ(message->deliveryState, IMDeliveryState::Delivered) << message->messageId;
  EXPECT_EQ(Listener::text(*page[17]), "订单还没发货，在吗？");
  EXPECT_EQ(Listener::text(*page[19]), "收到请回复");
  EXPECT_FALSE(std::filesystem::exists(platform::outside::LocalInstantMessaging::keptFolder() / (std::string(kAccount) + ".json")));
}

// A run that ends while a photo is being made smaller loses nothing: the photo as it came is kept
// from the moment it is sent, and the next run shows it failed and sends it made, once.
TEST_F(MessagingServiceTest, APhotoStillBeingMadeWhenTheRunEndsIsKeptAndSentMadeByTheNext) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  const std::size_t before = stored().size();
  auto sent = IMMessage::messageTo(
      kAgent, IMMessageBody::imageBody(photoJpeg({.width = 4032, .height = 3024, .grain = 8}), 4032, 3024, "image.jpg"));
  messaging()->asyncSendMessage(sent, nullptr, nullptr);
  EXPECT_LT(sent->messageBodies.front()->pendingBytes().capacity(), std::size_t{1024})
      << "the photo waits as its file, not in the message's memory";
  relaunch();  // before the worker's result reaches the run loop
  EXPECT_EQ(stored().size(), before) << "nothing reached the service";

  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  const auto page = history(kAgent, stamp() + 1, 20);
  auto kept = std::find_if(page.begin(), page.end(), [&](const auto& message) { return message->messageId == sent->messageId; });
  ASSERT_NE(kept, page.end()) << "the photo is kept on the device";
  EXPECT_EQ((*kept)->deliveryState, IMDeliveryState::Failure);
  std::optional<std::string> error = "pending";
  messaging()->asyncSendMessage(*kept, nullptr, [&](const auto&, const std::optional<std::string>& e) { error = e; });
  ASSERT_TRUE(settle());
  EXPECT_EQ(error, std::nullopt);
  const auto all = stored();
  ASSERT_EQ(all.size(), before + 1) << "sent once";
  const auto& body = all.back()["bodies"][0];
  EXPECT_EQ(body["type"], "image");
  EXPECT_EQ(std::max(body["width"].get<int>(), body["height"].get<int>()),
            static_cast<int>(LocalInstantMessaging::kPictureSide));
}

// The worker writes a photo as it came, off the run loop: a run that ends before it did (here it is
// held) writes it as the client goes, and the message is kept with it; the next run shows it failed
// and sends it made, once.
TEST_F(MessagingServiceTest, APhotoTheWorkerHasNotWrittenWhenTheRunEndsIsWrittenAsTheClientGoesAndSentByTheNext) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  const std::size_t before = stored().size();
  std::string bytes = photoJpeg({.width = 4032, .height = 3024, .grain = 8});
  bytes.resize(std::size_t{30} << 20, '\0');
  const auto photo = std::make_shared<const std::string>(bytes);
  platform::BackgroundWork::hold(true);
  auto sent = IMMessage::messageTo(kAgent, IMMessageBody::sharedImageBody(photo, 4032, 3024, "image.jpg"));
  messaging()->asyncSendMessage(sent, nullptr, nullptr);
  const auto file = platform::Home::caches() / "IMFiles" / (sent->messageId + "-image_jpg");
  EXPECT_FALSE(std::filesystem::exists(file)) << "not written on the run loop";
  relaunch();
  std::string written;
  ASSERT_TRUE(platform::readFile(file, written));
  EXPECT_TRUE(written == bytes) << "written as it came";

  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  const auto page = history(kAgent, stamp() + 1, 20);
  auto kept = std::find_if(page.begin(), page.end(), [&](const auto& message) { return message->messageId == sent->messageId; });
  ASSERT_NE(kept, page.end()) << "kept on the device";
  EXPECT_EQ((*kept)->deliveryState, IMDeliveryState::Failure);
  EXPECT_EQ((*kept)->messageBodies.front()->image.localPath, file.string());
  std::optional<std::string> error = "pending";
  messaging()->asyncSendMessage(*kept, nullptr, [&](const auto&, const std::optional<std::string>& e) { error = e; });
  ASSERT_TRUE(settle());
  EXPECT_EQ(error, std::nullopt);
  const auto all = stored();
  ASSERT_EQ(all.size(), before + 1) << "sent once";
  EXPECT_EQ(all.back()["bodies"][0]["width"], 1280);
  EXPECT_EQ(all.back()["bodies"][0]["height"], 960);
}

// A kept photo whose file the device will not give back is not a photo that cannot be sent: the
// send fails, the message stays kept, and it goes once the file reads again.
TEST_F(MessagingServiceTest, AKeptPhotoTheDeviceWillNotReadFailsAndStaysKeptUntilItReadsAgain) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  chattest::failSends(*marketplace, 1);
  auto sent = IMMessage::messageTo(kAgent, IMMessageBody::imageBody(picture("chat-photo.png"), 1000, 500, "image.jpg"));
  messaging()->asyncSendMessage(sent, nullptr, nullptr);
  ASSERT_TRUE(settle());
  const std::filesystem::path file = sent->messageBodies.front()->image.localPath;
  ASSERT_FALSE(file.empty());
  const std::size_t before = stored().size();
  relaunch();

  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  auto find = [&] {
    const auto page = history(kAgent, stamp() + 1, 20);
    auto it = std::find_if(page.begin(), page.end(), [&](const auto& m) { return m->messageId == sent->messageId; });
    return it == page.end() ? nullptr : *it;
  };
  auto kept = find();
  ASSERT_NE(kept, nullptr);
  // Then the file is there but cannot be read as one.
  const auto aside = file.string() + ".aside";
  std::filesystem::rename(file, aside);
  std::filesystem::create_directory(file);
  std::optional<std::string> error;
  messaging()->asyncSendMessage(kept, nullptr, [&](const auto&, const std::optional<std::string>& e) { error = e; });
  ASSERT_TRUE(settle());
  EXPECT_EQ(error, std::optional<std::string>("the picture cannot be read on the device"));
  EXPECT_TRUE(kept->refusal.empty()) << "nothing is known of the picture: " << kept->refusal;
  EXPECT_EQ(stored().size(), before);

  relaunch();
  std::filesystem::remove(file);
  std::filesystem::rename(aside, file);
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  kept = find();
  ASSERT_NE(kept, nullptr) << "still kept";
  error = "pending";
  messaging()->asyncSendMessage(kept, nullptr, [&](const auto&, const std::optional<std::string>& e) { error = e; });
  ASSERT_TRUE(settle());
  EXPECT_EQ(error, std::nullopt);
  ASSERT_EQ(stored().size(), before + 1);
  EXPECT_EQ(stored().back()["bodies"][0]["type"], "image");
}

// A photo of more bytes than any picture may take is refused as it is sent, on the run loop: it is
// neither written nor handed to the worker, and the message does not hold on to its bytes.
TEST_F(MessagingServiceTest, APhotoOfMoreBytesThanAnyPictureMayTakeIsRefusedAtOnce) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  const std::size_t before = stored().size();
  const std::string huge = photoJpeg({64, 32}) + std::string(ui::PictureDecoder::kSending.maxBytes, '\0');
  auto sent = IMMessage::messageTo(kAgent, IMMessageBody::imageBody(huge, 64, 32, "image.jpg"));
  std::optional<std::string> error = "pending";
  messaging()->asyncSendMessage(sent, nullptr, [&](const auto&, const std::optional<std::string>& e) { error = e; });
  const std::string refusal = "the picture cannot be sent: the picture's " + std::to_string(huge.size()) +
                              " bytes are more than a picture may take";
  EXPECT_EQ(sent->refusal, refusal);
  EXPECT_EQ(platform::BackgroundWork::runningCount(), 0u) << "nothing for the worker";
  EXPECT_LT(sent->messageBodies.front()->pendingBytes().capacity(), std::size_t{1024});
  ASSERT_TRUE(settle());
  EXPECT_EQ(error, refusal);
  EXPECT_EQ(sent->deliveryState, IMDeliveryState::Failure);
  EXPECT_TRUE(sent->messageBodies.front()->image.localPath.empty());
  std::error_code ec;
  EXPECT_TRUE(!std::filesystem::exists(platform::Home::caches() / "IMFiles", ec) ||
              std::filesystem::is_empty(platform::Home::caches() / "IMFiles"))
      << "nothing written";
  EXPECT_EQ(stored().size(), before);
}

// While the disk takes no more, photos wait to be made in memory, but no more of them in all than
// one picture may take: the send of one past that fails, the message stays as it was, and it goes
// when it is sent again once those before it are made.
TEST_F(MessagingServiceTest, PhotosTheDiskWillNotTakeWaitInMemoryNoMoreThanOnePictureMayTake) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  const std::size_t before = stored().size();
  // A small photo, and the further pictures a camera appends: 40 MB.
  const std::string large = photoJpeg({64, 32}) + std::string(std::size_t{40} << 20, '\0');
  std::vector<std::shared_ptr<IMMessage>> sent;
  std::vector<std::optional<std::string>> errors(2, "pending");
  chattest::WorkerGate gate;
  {
    FileSizeLimit full(std::size_t{1} << 20);
    for (std::size_t i = 0; i < 2; ++i) {
      sent.push_back(IMMessage::messageTo(kAgent, IMMessageBody::imageBody(large, 64, 32, "image.jpg")));
      messaging()->asyncSendMessage(sent[i], nullptr,
                                    [&errors, i](const auto&, const std::optional<std::string>& e) { errors[i] = e; });
      EXPECT_TRUE(sent[i]->messageBodies.front()->image.localPath.empty()) << "the disk took none";
    }
    EXPECT_EQ(platform::BackgroundWork::runningCount(), 2u) << "the first waits to be made, the second not";
    EXPECT_EQ(sent[1]->messageBodies.front()->pendingBytes().size(), large.size()) << "the second stays as it was";
    // The worker finds the disk full too: the first is made from memory.
    gate.letGo();
    ASSERT_TRUE(settle());
  }
  EXPECT_EQ(errors[0], std::nullopt);
  EXPECT_EQ(errors[1], std::optional<std::string>("the picture cannot be kept on the device"));
  EXPECT_TRUE(sent[1]->refusal.empty()) << sent[1]->refusal;
  EXPECT_EQ(sent[1]->deliveryState, IMDeliveryState::Failure);
  EXPECT_EQ(stored().size(), before + 1);

  messaging()->asyncSendMessage(sent[1], nullptr, [&](const auto&, const std::optional<std::string>& e) { errors[1] = e; });
  ASSERT_TRUE(settle());
  EXPECT_EQ(errors[1], std::nullopt);
  ASSERT_EQ(stored().size(), before + 2);
  EXPECT_EQ(stored().back()["bodies"][0]["width"], 64);
}

TEST_F(MessagingServiceTest, PicturesGoUpAndComeDownOnlyToTheTwoAccountsOfTheChat) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  auto sent = IMMessage::messageTo(kAgent, IMMessageBody::imageBody(picture("chat-photo.png"), 1000, 500, "image.jpg"));
  messaging()->asyncSendMessage(sent, nullptr, nullptr);
  ASSERT_TRUE(settle());
  const auto& body = *sent->messageBodies.front();
  EXPECT_EQ(sent->deliveryState, IMDeliveryState::Delivered);
  EXPECT_EQ(body.thumbnail.width, 120);
  EXPECT_EQ(body.thumbnail.height, 60);
  EXPECT_FALSE(body.image.localPath.empty()) << "kept on the device as it was taken";
  EXPECT_TRUE(body.pendingBytes().empty());
  EXPECT_FALSE(body.image.remotePath.empty());

  // The agent's picture, fetched: its thumbnail, then the picture.
  std::string id;
  const std::string png = picture("chat-photo.png");
  marketplace->withState([&](sim::MarketplaceState& state) { id = sim::chat::sendPicture(state, kAgent, kAccount, png, stamp(), 0); });
  messaging()->syncNow();
  ASSERT_TRUE(settle());
  auto received = messaging()->conversationForChatter(kAgent)->latestMessage();
  ASSERT_EQ(received->messageId, id);
  EXPECT_TRUE(received->messageBodies.front()->thumbnail.localPath.empty());
  std::optional<std::string> error = "pending";
  messaging()->asyncFetchMessageThumbnail(received, [&](const auto&, const std::optional<std::string>& e) { error = e; });
  ASSERT_TRUE(runUntil([&] { return error != std::optional<std::string>("pending"); }));
  EXPECT_EQ(error, std::nullopt);
  std::string bytes;
  EXPECT_TRUE(platform::readFile(received->messageBodies.front()->thumbnail.localPath, bytes));
  EXPECT_EQ(bytes, png);
  EXPECT_TRUE(std::filesystem::path(received->messageBodies.front()->thumbnail.localPath).string().rfind(home().string(), 0) == 0)
      << "inside the app's folder";

  // Another account's session cannot fetch it.
  const std::string address = received->messageBodies.front()->image.remotePath;
  messaging()->asyncLogoffWithUnbindDeviceToken(false, nullptr);
  ASSERT_EQ(logInAs("vornim10002", password("vornim10002")), std::nullopt);
  platform::http::HttpRequest request;
  request.url = address;
  request.headers = {{"Authorization", "Bearer " + messaging()->loginToken()}};
  std::optional<int> status;
  platform::http::HttpClient::shared()->send(std::move(request), [&](const auto& response) { status = response.statusCode; });
  ASSERT_TRUE(runUntil([&] { return status.has_value(); }));
  EXPECT_EQ(status, 403);
}

// A conversation's rows each fetch their picture unasked, and a server sends any size: the
// downloads run a few at a time, with the app's other pictures, and one larger than a picture may
// be is refused.
TEST_F(MessagingServiceTest, PicturesComeDownAFewAtATimeAndNoneLargerThanAPictureMayBe) {
  using platform::http::PictureTransfers;
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  // Every picture stays on the device to be measured: more than the pictures' bound holds.
  platform::outside::LocalInstantMessaging::setFilesLimit(std::uint64_t{1} << 30);
  const auto large = std::make_shared<const std::string>(picture("chat-photo.png") + std::string(15 << 20, '\0'));
  const auto larger = std::make_shared<const std::string>(std::string(PictureTransfers::kMaxBytes + 1, '\0'));
  const std::string images = "https://127.0.0.1:" + std::to_string(marketplace->port()) + "/images/";
  const int count = 10;
  std::vector<std::shared_ptr<IMMessage>> messages;
  std::vector<std::optional<std::string>> errors(count, "pending");
  int ended = 0;
  for (int i = 0; i < count; ++i) {
    const std::string name = "sent-" + std::to_string(i) + ".png";
    marketplace->servePicture(name, i == count - 1 ? larger : large);
    messages.push_back(IMMessage::messageTo(kAccount, IMMessageBody::imageBody({}, 100, 100, "image.jpg")));
    messages.back()->messageBodies.front()->thumbnail.remotePath = images + name;
    messaging()->asyncFetchMessageThumbnail(messages.back(), [&, i](const auto&, const std::optional<std::string>& e) {
      errors[i] = e;
      ++ended;
    });
  }
  std::size_t most = 0;
  // 135 MB over loopback TLS: a sanitized build on a busy machine takes more than the usual ten
  // seconds of real time to carry it.
  ASSERT_TRUE(runUntil(
      [&] {
        most = std::max({most, platform::http::HttpClient::shared()->runningCount(), PictureTransfers::running()});
        return ended == count;
      },
      120));
  EXPECT_LE(most, PictureTransfers::kAtOnce);
  for (int i = 0; i < count - 1; ++i) {
    EXPECT_EQ(errors[i], std::nullopt) << i;
    EXPECT_EQ(std::filesystem::file_size(messages[i]->messageBodies.front()->thumbnail.localPath), large->size()) << i;
  }
  EXPECT_NE(errors[count - 1], std::nullopt) << "larger than a picture may be";
  EXPECT_TRUE(messages[count - 1]->messageBodies.front()->thumbnail.localPath.empty());
}

// The chat's pictures are kept within their bound however many large ones come down, the least
// recently used going first; but a picture still to be sent is never let go, whether the device
// keeps its message or only this run does (the disk was full for the kept messages' file then, which
// the texts before made larger than the picture). At the next start both go whole.
TEST_F(MessagingServiceTest, ThePicturesFilesStayWithinTheirBoundButThoseOfMessagesStillToBeSent) {
  using platform::outside::LocalInstantMessaging;
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  const auto folder = platform::Home::caches() / "IMFiles";
  auto folderBytes = [&] {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) bytes += entry.file_size();
    return bytes;
  };
  auto send = [&](std::shared_ptr<IMMessageBody> body) {
    auto message = IMMessage::messageTo(kAgent, std::move(body));
    messaging()->asyncSendMessage(message, nullptr, nullptr);
    clock().advance(1);
    return message;
  };
  chattest::failSends(*marketplace, 6);
  const auto kept = send(IMMessageBody::imageBody(picture("chat-photo.png"), 1000, 500, "image.jpg"));
  for (const char* text : {"第一条", "第二条", "第三条"}) send(IMMessageBody::textBody(text));
  ASSERT_TRUE(settle());
  const auto keptFile = LocalInstantMessaging::keptFolder() / (std::string(kAccount) + ".json");
  std::shared_ptr<IMMessage> unkept;
  {
    FileSizeLimit full(std::filesystem::file_size(keptFile));
    unkept = send(IMMessageBody::imageBody(picture("offer-1.png"), 3, 3, "image.jpg"));
    ASSERT_TRUE(settle());
  }
  const std::vector<std::string> unsentFiles{kept->messageBodies.front()->image.localPath,
                                             unkept->messageBodies.front()->image.localPath};
  ASSERT_FALSE(unkept->messageBodies.front()->image.localPath.empty());
  ASSERT_EQ(chattest::stored(*marketplace).size(), 26u) << "the service took none";

  // Pictures of 300 KB come down, a picture and its thumbnail each: seven times what the bound holds.
  constexpr std::uint64_t kBound = std::uint64_t{1} << 20;
  LocalInstantMessaging::setFilesLimit(kBound);
  const std::string large = picture("chat-photo.png") + std::string(300 << 10, '\0');
  std::shared_ptr<IMMessage> received;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    marketplace->withState([&](sim::MarketplaceState& state) { sim::chat::sendPicture(state, kAgent, kAccount, large, stamp(), 0); });
    messaging()->syncNow();
    ASSERT_TRUE(settle());
    received = messaging()->conversationForChatter(kAgent)->latestMessage();
    int fetched = 0;
    messaging()->asyncFetchMessageThumbnail(received, [&](const auto&, const auto& error) { fetched += !error; });
    messaging()->asyncFetchMessage(received, [&](const auto&, const auto& error) { fetched += !error; });
    ASSERT_TRUE(runUntil([&] { return fetched == 2; }));
    EXPECT_LE(folderBytes(), kBound);
    for (const auto& file : unsentFiles) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    clock().advance(1);
  }
  for (const auto* picture : {&received->messageBodies.front()->image, &received->messageBodies.front()->thumbnail})
    EXPECT_TRUE(std::filesystem::exists(picture->localPath)) << "the newest stays";

  // The next failure keeps what this run alone kept; at the next start both are sent from the device.
  send(IMMessageBody::textBody("第四条"));
  ASSERT_TRUE(settle());
  std::vector<std::optional<ui::Size>> unsentSizes;
  for (const auto& file : unsentFiles) {
    std::string bytes;
    ASSERT_TRUE(platform::readFile(file, bytes));
    unsentSizes.push_back(ui::Image::pixelSizeOfData(bytes));
    ASSERT_TRUE(unsentSizes.back());
  }
  relaunch();
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  const auto page = history(kAgent, stamp() + 1, 40);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string id = (i == 0 ? kept : unkept)->messageId;
    auto again = std::find_if(page.begin(), page.end(), [&](const auto& message) { return message->messageId == id; });
    ASSERT_NE(again, page.end()) << i;
    EXPECT_EQ((*again)->deliveryState, IMDeliveryState::Failure);
    messaging()->asyncSendMessage(*again, nullptr, nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ((*again)->deliveryState, IMDeliveryState::Delivered) << i;
    const auto all = chattest::stored(*marketplace);
    auto sent = std::find_if(all.begin(), all.end(), [&](const Json& message) { return message.value("id", "") == id; });
    ASSERT_NE(sent, all.end()) << i;
    EXPECT_EQ(ui::Image::pixelSizeOfData(chattest::storedPicture(*marketplace, *sent)), unsentSizes[i]) << i;
  }
}

TEST_F(MessagingServiceTest, TheSessionTokenGoesOnlyToTheServicesOwnOrigin) {
  ASSERT_EQ(logInAs(kAccount, password()), std::nullopt);
  // Whether the client handed the transport a request with the session's token, by address.
  std::map<std::string, bool> tokenSent;
  platform::http::HttpClient::shared()->setBeforeSend([&](const platform::http::HttpRequest& request) {
    bool token = false;
    for (const auto& [name, value] : request.headers) token = token || name == "Authorization";
    tokenSent[request.url] = token;
  });
  // Another server on the same host, which shows its pictures to anyone.
  std::unique_ptr<sim::Marketplace> elsewhere;
  std::string elsewhereBase;
  ASSERT_TRUE(startMarketplace(elsewhere, elsewhereBase));
  const std::string png = picture("chat-photo.png");
  marketplace->withState([&](sim::MarketplaceState& state) { sim::chat::sendPicture(state, kAgent, kAccount, png, stamp(), 0); });
  messaging()->syncNow();
  ASSERT_TRUE(settle());
  const std::string own = messaging()->conversationForChatter(kAgent)->latestMessage()->messageBodies.front()->thumbnail.remotePath;
  ASSERT_EQ(own.rfind("https://127.0.0.1:" + std::to_string(marketplace->port()) + "/im/", 0), 0u) << own;
  const std::string port = std::to_string(marketplace->port());
  const std::string otherPort = std::to_string(elsewhere->port());

  struct Case {
    const char* what;
    std::string address;
    bool token;
    bool loads;
  };
  const Case cases[] = {
      {"the service's own", own, true, true},
      {"another port of its host", "https://127.0.0.1:" + otherPort + "/images/chat-photo.png", false, true},
      {"its port under another name", "https://localhost:" + port + "/images/chat-photo.png", false, true},
      {"its host and port without TLS", "http" + own.substr(5), false, false},
      {"its host as a user name", "https://127.0.0.1:" + port + "@localhost:" + otherPort + "/images/chat-photo.png", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A message that names the picture there, as one from anyone may.
    auto message = IMMessage::messageTo(kAccount, IMMessageBody::imageBody({}, 100, 100, "image.jpg"));
    message->messageBodies.front()->thumbnail.remotePath = c.address;
    std::optional<std::string> error = "pending";
    messaging()->asyncFetchMessageThumbnail(message, [&](const auto&, const std::optional<std::string>& e) { error = e; });
    ASSERT_TRUE(runUntil([&] { return error != std::optional<std::string>("pending"); }));
    ASSERT_TRUE(tokenSent.count(c.address));
    EXPECT_EQ(tokenSent[c.address], c.token);
    EXPECT_EQ(!error.has_value(), c.loads) << error.value_or("");
    std::string bytes;
    if (c.loads) {
      EXPECT_TRUE(platform::readFile(message->messageBodies.front()->thumbnail.localPath, bytes));
      EXPECT_EQ(bytes, png);
    }
  }
}

TEST_F(MessagingServiceTest, TheDeskControlSpeaksOnlyForItsAgents) {
  struct Case {
    Json request;
    int status;
  };
  const Case cases[] = {
      {{{"from", "tester"}, {"to", kAccount}, {"text", "您好"}}, 200},
      {{{"from", "vornim10002"}, {"to", kAccount}, {"text", "冒充"}}, 403},
      {{{"from", "tester"}, {"to", kAccount}, {"image", "../users.json"}}, 400},
      {{{"from", "tester"}, {"to", kAccount}, {"image", "nothing.png"}}, 404},
      {{{"from", "tester"}, {"to", "kefu3001"}, {"text", "同事"}}, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.dump());
    platform::http::HttpRequest request;
    request.method = platform::http::HttpRequest::Method::Post;
    request.url = platform::outside::LocalInstantMessaging::serviceAddress() + "agent/send";
    request.body = c.request.dump();
    std::optional<int> status;
    platform::http::HttpClient::shared()->send(std::move(request), [&](const auto& response) { status = response.statusCode; });
    ASSERT_TRUE(runUntil([&] { return status.has_value(); }));
    EXPECT_EQ(status, c.status);
  }
  EXPECT_EQ(stored().size(), 27u);
  EXPECT_EQ(stored().back()["bodies"][0]["text"], "您好");
}

}  // namespace
}  // namespace vorn::test

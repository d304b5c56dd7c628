// The clients of the services beside the marketplace (the chat's messaging service, the feedback
// service) against a host that redirects them: what they send (the account's password, the
// session token, the user's words) goes to the service's own address and no other.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/RunLoop.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/Feedback.h"
#include "platform/outside/InstantMessaging.h"
#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/ChatService.h"
#include "support/AppTest.h"
#include "support/LocalMarketplace.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::outside::IMMessage;
using platform::outside::IMMessageBody;
using platform::outside::LocalFeedbackService;
using platform::outside::LocalInstantMessaging;

// The chat account that logs in; the picture message is addressed to it as well.
constexpr const char* kAccount = "vornim10001";

// Writes down how the feedback client's calls ended.
class FeedbackListener : public platform::outside::FeedbackDelegate {
 public:
  // The delegate gets no value on success, so a word stands for it; "pending" left in place means
  // that no call has ended.
  void feedbackFetchFinished(const std::optional<std::string>& error) override { outcome = error.value_or("fetched"); }
  void feedbackPostFinished(const std::optional<std::string>& error) override { outcome = error.value_or("posted"); }
  std::string outcome = "pending";
};

// Runs two hosts: the app talks to `marketplace`, which answers with the redirect, and `elsewhere`
// only watches for requests that followed it.
class ServiceRedirectsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    std::string base;
    ASSERT_TRUE(startMarketplace(marketplace, base));
    // Points the app at the first host only. The second start reuses `base`, whose value is not
    // needed afterwards.
    useMarketplace(*marketplace);
    // Another origin the app would trust as its own server, where what arrives is kept back.
    ASSERT_TRUE(startMarketplace(elsewhere, base));
    feedback = std::make_shared<FeedbackListener>();
    LocalFeedbackService::installed()->setAppkey("feedback-key");
    LocalFeedbackService::installed()->setDelegate(feedback);
  }
  void TearDown() override {
    // Both hosts go before the base fixture takes down what it set up.
    elsewhere.reset();
    marketplace.reset();
    AppTest::TearDown();
  }

  static std::shared_ptr<LocalInstantMessaging> messaging() { return LocalInstantMessaging::installed(); }
  std::string password() {
    std::string value;
    // The state is reached only inside the callback, so the password is copied out of it.
    marketplace->withState([&](sim::MarketplaceState& state) { value = sim::chat::credentialFor(state, kAccount); });
    return value;
  }
  void logIn() {
    // No error means success, so the wait needs a third value to tell an unanswered login from a
    // good one.
    std::optional<std::string> error = "pending";
    messaging()->asyncLoginWithUsername(kAccount, password(), [&](const std::optional<std::string>& e) { error = e; });
    ASSERT_TRUE(runUntil([&] { return error != std::optional<std::string>("pending"); }));
    ASSERT_EQ(error, std::nullopt);
  }
  // The address of that path on the other host.
  std::string elsewhereAt(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(elsewhere->port()) + path;
  }

  std::unique_ptr<sim::Marketplace> marketplace;
  std::unique_ptr<sim::Marketplace> elsewhere;
  std::shared_ptr<FeedbackListener> feedback;
};

TEST_F(ServiceRedirectsTest, ARedirectIsAFailedRequestWithItsStatusAndWhatItCarriesGoesNowhereElse) {
  // Each call starts and hands back what tells how it ended, read once the transfers are done.
  using Read = std::function<std::string()>;
  struct Case {
    const char* what;
    // Used on both hosts: the fault is set on it at the first, and arrivals are watched for on it
    // at the second.
    const char* path;  // of the service's request, which the service answers with the redirect
    int code;
    bool loggedIn;  // the chat logs in first
    std::function<Read()> start;
    std::string outcome;
  };
  const auto login = [this]() -> Read {
    // Shared, because the callback comes after start has returned and its locals are gone.
    auto outcome = std::make_shared<std::string>("pending");
    messaging()->asyncLoginWithUsername(kAccount, password(), [outcome](const std::optional<std::string>& error) {
      *outcome = error.value_or("logged in");
    });
    return [outcome] { return *outcome; };
  };
  // For calls that report no result of their own: the redirect must fail the request without
  // ending the session.
  const auto loggedIn = [] { return messaging()->isLoggedIn() ? "logged in" : "logged out"; };
  // Has to resolve to the path given in the picture's case, or the fault would not meet the
  // request.
  const std::string picture = LocalInstantMessaging::serviceAddress() + "files/p1/thumbnail";
  const Case cases[] = {
      {"the chat's login, 307", "/im/login", 307, false, login, "the messaging service answered HTTP 307"},
      {"the chat's login, 308", "/im/login", 308, false, login, "the messaging service answered HTTP 308"},
      {"the chat's history", "/im/history", 307, true,
       [] {
         auto outcome = std::make_shared<std::string>("pending");
         // This callback carries messages and no error, so a failed load shows as an empty list.
         messaging()->conversationForChatter("tester")->loadMessagesBefore(
             9'999'999'999'999, 20, [outcome](auto messages) { *outcome = std::to_string(messages.size()) + " messages"; });
         return [outcome] { return *outcome; };
       },
       "0 messages"},
      {"the chat's poll for new messages", "/im/sync", 307, true,
       [loggedIn]() -> Read {
         messaging()->syncNow();
         return loggedIn;
       },
       "logged in"},
      {"a message the user sends", "/im/send", 307, true,
       [] {
         auto outcome = std::make_shared<std::string>("pending");
         messaging()->asyncSendMessage(IMMessage::messageTo("tester", IMMessageBody::textBody("我的手机号是13912340001")),
                                       nullptr, [outcome](const auto&, const std::optional<std::string>& error) {
                                         *outcome = error.value_or("sent");
                                       });
         return [outcome] { return *outcome; };
       },
       "the messaging service answered HTTP 307"},
      {"a conversation marked read", "/im/read", 308, true,
       [loggedIn]() -> Read {
         messaging()->conversationForChatter("tester")->markAllMessagesAsRead();
         return loggedIn;
       },
       "logged in"},
      {"the chat's picture, fetched with the session's token", "/im/files/p1/thumbnail", 307, true,
       [picture] {
         auto message = IMMessage::messageTo(kAccount, IMMessageBody::imageBody({}, 100, 100, "image.jpg"));
         // The address is set by hand, as the message was made here and not received from the
         // service.
         message->messageBodies.front()->thumbnail.remotePath = picture;
         auto outcome = std::make_shared<std::string>("pending");
         messaging()->asyncFetchMessageThumbnail(message, [outcome](const auto&, const std::optional<std::string>& error) {
           *outcome = error.value_or("fetched");
         });
         return [outcome] { return *outcome; };
       },
       "the messaging service answered HTTP 307"},
      {"the feedback thread", "/feedback/thread", 307, false,
       [this]() -> Read {
         LocalFeedbackService::installed()->fetchThread();
         // Reads the listener when called, not now, as the delegate hears of the end later.
         return [this] { return feedback->outcome; };
       },
       "HTTP 307"},
      {"a feedback entry", "/feedback/post", 308, false,
       [this]() -> Read {
         LocalFeedbackService::installed()->postEntry(Json{{"content", "订单DD2601150001没有到账"}, {"type", "user_reply"}});
         return [this] { return feedback->outcome; };
       },
       "HTTP 308"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    feedback->outcome = "pending";
    if (c.loggedIn) {
      // Comes before the fault is set, so the login and whatever it starts are not redirected. The
      // wrapper is needed because a failed ASSERT inside logIn leaves only logIn, not the test.
      ASSERT_NO_FATAL_FAILURE(logIn());
    }
    sim::Fault redirect;
    redirect.httpStatus = c.code;
    redirect.location = elsewhereAt(c.path);
    marketplace->setFault(c.path, redirect);
    // Must be in place before the call starts, so that no arrival is missed. A request caught here
    // is held without an answer.
    auto arrivedElsewhere = elsewhere->holdNext(c.path, sim::Marketplace::kEveryRequest);

    const Read read = c.start();
    ASSERT_TRUE(runUntil([&] {
      // Either end will do: a followed redirect is held and would keep its transfer running, so
      // waiting for the count alone would not finish.
      return arrivedElsewhere.arrived() > 0 || platform::http::HttpClient::shared()->runningCount() == 0;
    }));
    // Lets callbacks still queued on the loop run before the outcome is read.
    runPending();
    EXPECT_EQ(arrivedElsewhere.arrived(), 0u) << "followed to the other host";
    EXPECT_EQ(read(), c.outcome);

    // Frees anything held, then lifts the redirect, so that the logoff and the next case meet an
    // ordinary service.
    arrivedElsewhere.release();
    marketplace->clearFaults();
    messaging()->asyncLogoffWithUnbindDeviceToken(false, nullptr);
    // The next case takes a count of zero as its own request being done, so no transfer may be
    // left over from this one.
    ASSERT_TRUE(runUntil([] { return platform::http::HttpClient::shared()->runningCount() == 0; }));
    runPending();
  }
}

}  // namespace
}  // namespace vorn::test

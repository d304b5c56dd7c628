// The marketplace's holds as vorn asks for them, a line in and a line out: a question that cannot
// be answered says why and changes nothing; a held request is named by its client's port until it
// is let go, whole or one by one, and the answer to a let-go comes once each request let go is
// answered.
#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "MarketplaceFixture.h"
#include "platform/http/HttpClient.h"
#include "sim/HoldControl.h"

namespace vorn::test {
namespace {

class HoldControlTest : public CountingMarketplaceTest {
 protected:
  void SetUp() override {
    CountingMarketplaceTest::SetUp();
    control.emplace(*marketplace);
  }
  // The ports of the client's running transfers, and those the marketplace holds, in order.
  static std::vector<int> portsOfTheClient() {
    auto ports = platform::http::HttpClient::shared()->runningLocalPorts();
    std::sort(ports.begin(), ports.end());
    return ports;
  }
  std::vector<int> heldPorts() {
    std::istringstream answer(control->answer("held"));
    std::string word;
    answer >> word;
    std::vector<int> ports;
    for (int port; answer >> port;) ports.push_back(port);
    std::sort(ports.begin(), ports.end());
    return ports;
  }

  std::optional<sim::HoldControl> control;
};

TEST_F(HoldControlTest, AQuestionThatCannotBeAnsweredSaysWhy) {
  ASSERT_EQ(control->answer("hold /feedback/post 1"), "ok");
  ASSERT_EQ(control->answer("hold zamet.test.count 1"), "ok");
  const std::pair<const char*, const char*> cases[] = {
      {"hold zamet.no.such 1", "error the marketplace has no method zamet.no.such"},
      {"hold zamet.test.echo 0", "error a count of requests is a whole number from 1, or every, not 0"},
      {"hold zamet.test.echo many", "error a count of requests is a whole number from 1, or every, not many"},
      {"hold zamet.test.count every", "error zamet.test.count is held already"},
      {"let-go zamet.test.echo reply", "error zamet.test.echo is not held"},
      {"let-go zamet.test.count http 99", "error let go as reply, drop, status N or http N (100 to 599), not http 99"},
      {"let-go zamet.test.count later", "error let go as reply, drop, status N or http N (100 to 599), not later"},
      {"let-go /feedback/post status 3", "error /feedback/post answers without an envelope: refuse it with an HTTP code"},
      {"let-go zamet.test.count #2 reply", "error zamet.test.count #2: no request came in that place (0 came)"},
      {"let-go zamet.test.count #0 reply", "error a place among the requests held is # and a whole number from 1, not #0"},
      {"let-go zamet.test.count #1", "error not a question of holds: let-go zamet.test.count #1"},
      {"let-go zamet.test.echo #1 reply", "error zamet.test.echo is not held"},
      {"stop zamet.test.echo", "error zamet.test.echo is not held"},
      {"release zamet.test.count", "error not a question of holds: release zamet.test.count"},
      {"", "error not a question of holds: "},
  };
  for (const auto& [question, answer] : cases) {
    SCOPED_TRACE(question);
    EXPECT_EQ(control->answer(question), answer);
  }
  // Nothing was let go by them.
  std::optional<platform::http::HttpResponse> result;
  sendCount(result);
  ASSERT_TRUE(runUntil([&] { return heldPorts() == portsOfTheClient() && portsOfTheClient() != std::vector<int>{0}; }));
  EXPECT_FALSE(result.has_value());
  EXPECT_EQ(control->answer("let-go zamet.test.count reply"), "ok 1");
  EXPECT_EQ(control->answer("let-go /feedback/post http 500"), "ok 0");
}

TEST_F(HoldControlTest, HeldRequestsAreNamedByTheirPortsUntilLetGoAndDoneBeforeTheAnswer) {
  EXPECT_EQ(control->answer("held"), "ports");
  ASSERT_EQ(control->answer("hold zamet.test.count every"), "ok");
  std::optional<platform::http::HttpResponse> first, second;
  sendCount(first);
  sendCount(second);
  ASSERT_TRUE(runUntil([&] {
    const auto ports = portsOfTheClient();
    return ports.size() == 2 && ports.front() != 0 && heldPorts() == ports;
  }));
  EXPECT_EQ(handled, 2) << "each answered as it came";
  EXPECT_EQ(control->answer("let-go zamet.test.count drop"), "ok 2");
  EXPECT_EQ(counted(), 2u) << "what each asked stays done";
  EXPECT_EQ(control->answer("held"), "ports");
  ASSERT_TRUE(runUntil([&] { return first && second; }));
  EXPECT_EQ(first->statusCode, 0);
  EXPECT_EQ(second->statusCode, 0);

  // Let go, the key may be held anew; the next request passes meanwhile.
  std::optional<platform::http::HttpResponse> passing;
  sendCount(passing);
  ASSERT_TRUE(runUntil([&] { return passing.has_value(); }));
  EXPECT_EQ(envelope(*passing)["Status"], 0);
  EXPECT_EQ(control->answer("hold zamet.test.count 1"), "ok");
  std::optional<platform::http::HttpResponse> refused;
  sendCount(refused);
  ASSERT_TRUE(runUntil([&] { return control->answer("held") != "ports"; }));
  EXPECT_EQ(control->answer("let-go zamet.test.count status 4"), "ok 1");
  ASSERT_TRUE(runUntil([&] { return refused.has_value(); }));
  EXPECT_EQ(envelope(*refused)["Status"], 4);
  EXPECT_EQ(counted(), 3u) << "the refused one's change taken back";
}

// vorn lets requests go one by one: the places held answer "stop", each let go alone waits for
// its answer, and the hold is over once it takes no more and holds nothing.
TEST_F(HoldControlTest, HeldRequestsAreLetGoOneByOneInAnyOrder) {
  ASSERT_EQ(control->answer("hold zamet.test.count 2"), "ok");
  std::optional<platform::http::HttpResponse> first, second;
  sendCount(first, 5, 1);
  ASSERT_TRUE(runUntil([&] { return heldPorts().size() == 1; }));
  sendCount(second, 5, 2);
  ASSERT_TRUE(runUntil([&] { return heldPorts().size() == 2; }));
  EXPECT_EQ(control->answer("let-go zamet.test.count #2 reply"), "ok");
  ASSERT_TRUE(runUntil([&] { return second.has_value(); }));
  EXPECT_EQ(envelope(*second)["BizResult"]["Count"], 2);
  EXPECT_FALSE(first.has_value());
  EXPECT_EQ(control->answer("let-go zamet.test.count #2 reply"), "error zamet.test.count #2: that request is let go already");
  EXPECT_EQ(control->answer("let-go zamet.test.count #1 reply"), "ok over") << "its count came and all are let go";
  ASSERT_TRUE(runUntil([&] { return first.has_value(); }));
  EXPECT_EQ(envelope(*first)["BizResult"]["Count"], 1);
  EXPECT_EQ(control->answer("stop zamet.test.count"), "error zamet.test.count is not held");

  ASSERT_EQ(control->answer("hold zamet.test.count every"), "ok");
  EXPECT_EQ(control->answer("stop zamet.test.count"), "ok 0") << "none came: over";
  ASSERT_EQ(control->answer("hold zamet.test.count every"), "ok");
  std::optional<platform::http::HttpResponse> third;
  sendCount(third, 5, 3);
  ASSERT_TRUE(runUntil([&] { return heldPorts().size() == 1; }));
  EXPECT_EQ(control->answer("stop zamet.test.count"), "ok 1 1");
  std::optional<platform::http::HttpResponse> passing;
  sendCount(passing);
  ASSERT_TRUE(runUntil([&] { return passing.has_value(); })) << "stopped, a later request passes";
  EXPECT_EQ(control->answer("let-go zamet.test.count #1 drop"), "ok over");
  ASSERT_TRUE(runUntil([&] { return third.has_value(); }));
  EXPECT_EQ(third->statusCode, 0);
}

}  // namespace
}  // namespace vorn::test

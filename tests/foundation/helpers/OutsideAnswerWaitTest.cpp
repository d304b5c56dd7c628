/*
 * Checks that an answer from outside is accepted only while a matching request waits, and then
 * once. A single wait object goes through all the steps, so each step starts from the state the
 * one before left.
 */
#include <gtest/gtest.h>

#include "foundation/OutsideAnswerWait.h"

namespace vorn::test {
namespace {

TEST(OutsideAnswerWaitTest, AnAnswerCountsOnlyForTheRequestWaitingAndOnlyOnce) {
  OutsideAnswerWait wait;
  EXPECT_FALSE(wait.accept("alipay:104")) << "nothing asked";

  wait.beginExpecting("alipay:104");
  EXPECT_FALSE(wait.accept("alipay:101")) << "another order";
  EXPECT_FALSE(wait.accept("wechat:104")) << "another service";
  EXPECT_FALSE(wait.accept(""));
  EXPECT_TRUE(wait.isWaiting()) << "a wrong answer leaves the wait";
  EXPECT_TRUE(wait.accept("alipay:104"));
  EXPECT_FALSE(wait.accept("alipay:104")) << "once";

  wait.beginExpecting("");
  EXPECT_FALSE(wait.isWaiting()) << "an empty expectation waits for nothing";
  EXPECT_FALSE(wait.accept(""));

  const auto state = wait.beginWithState();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->size(), 32u);
  EXPECT_NE(wait.beginWithState(), state) << "a new state for each request";

  // Replaces the state still waiting from above. No text is expected now, so the first answer of
  // any content ends the wait.
  wait.begin();
  EXPECT_TRUE(wait.accept("anything")) << "an answer without a state: the wait alone decides";
  EXPECT_FALSE(wait.accept("anything"));
}

}  // namespace
}  // namespace vorn::test

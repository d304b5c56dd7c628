// What a command raised and went while it settled is listed `(gone)` by the next `show`, though a
// `wait` or a look comes between: time passing is no new action of the person driving.
#include <string>

#include "RunningAppTest.h"

namespace vorn::test {
namespace {

using GoneAcrossWaitTest = RunningAppTest;

TEST_F(GoneAcrossWaitTest, AWarningACommandRaisedIsListedGoneThoughAWaitComesBetween) {
  launch();
  run("swipe scrollView left; swipe scrollView left; swipe scrollView left");
  run("tab 3; login; type userName buyer01; type userPwd Buyer#2026; tap loginButton; tab 0");
  run("tap 话费充值; tap 流量充值");
  const std::string gone = "(gone) warning: \"请选择使用范围\"\n";
  // The flow's size chosen before its range: the warning shows a moment and goes as the command settles.
  for (const char* between : {"wait 1", "wait 2; wait 1", "expect 流量充值; wait 0.5", "wait 0"}) {
    SCOPED_TRACE(between);
    run("select flowTableView 1 1");
    run(between);
    const std::string shown = run("show");
    EXPECT_TRUE(has(shown, gone)) << shown;
  }
  // A command that acts starts afresh.
  run("select flowTableView 1 1; tap flowRechargeButton");
  const std::string afresh = run("show");
  EXPECT_FALSE(has(afresh, gone)) << afresh;
}

}  // namespace
}  // namespace vorn::test

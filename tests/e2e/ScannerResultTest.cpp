// The scanner's result answered while a push's unlock screen lies over the scanner: the scanner
// closes together with that screen, and the order opens with its payment sheet, as it opens when
// nothing lies over the scanner. Under the gesture lock the scanner reads nothing: a code held
// before the camera opens its order only once the lock is gone.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoverPass.h"
#include "LockPass.h"
#include "ScreenText.h"

namespace vorn::test {
namespace {

class ScannerResultTest : public CoverPassTest {};

TEST_F(ScannerResultTest, AScannedOrderAnsweredUnderAPushsScreenOpensWithItsPaymentSheet) {
  const auto cases = resultCases();
  const auto scanned =
      std::find_if(cases.begin(), cases.end(), [](const ResultCase& c) { return c.name == "the scanned order"; });
  ASSERT_NE(scanned, cases.end());
  for (const auto& misfit : walk(*scanned)) ADD_FAILURE() << "(" << misfit.rule << ") " << misfit.what;
  const std::string shown = run("show");
  EXPECT_TRUE(has(shown, "screen: PaymentViewController")) << shown;
}

class ScannerUnderLockTest : public LockPassTest {};

TEST_F(ScannerUnderLockTest, ACodeBeforeTheCameraUnderTheLockOpensNothingUntilTheLockGoes) {
  std::vector<LockMisfit> found;
  ASSERT_TRUE(startCase(Login::Buyer, nullptr, found));
  ASSERT_TRUE(attempt("camera on; tap QRItem")) << failure();
  ASSERT_TRUE(layTheLock(found)) << found.front().what;
  const std::string before = run("show");
  ASSERT_TRUE(has(before, "screen: QRViewController")) << before;
  ASSERT_TRUE(attempt("camera " VORN_SCRIPTS "/scripts/pictures/order.png")) << failure() << "the camera still runs";
  EXPECT_EQ(run("wait 5; show"), before) << "the scanner acted on a code under the lock";
  judgeTheLock("after the code", found);
  ASSERT_TRUE(unlock(found)) << found.front().what;
  for (const auto& misfit : found) ADD_FAILURE() << "(" << misfit.rule << ") " << misfit.what;
  // The code still before the camera is read as the lock goes.
  const std::string after = run("wait 1; show");
  EXPECT_TRUE(has(after, "screen: PaymentViewController")) << after;
}

}  // namespace
}  // namespace vorn::test

// The scanner's result answered while a push's unlock screen lies over the scanner: the scanner
// closes together with that screen, and the order opens with its payment sheet, as it opens when
// nothing lies over the scanner.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoverPass.h"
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

}  // namespace
}  // namespace vorn::test

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "platform/core/Log.h"

namespace {

// An error the program logged about itself (a hand-over that does not fit, a missing scene) fails
// the test that caused it, unless the test took it on purpose.
class LoggedErrorsFailTheTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (const auto& error : platform::takeLoggedErrors()) ADD_FAILURE() << "the program logged an error: " << error;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Tests run in the app's own zone unless a test sets another.
  setenv("TZ", "Asia/Shanghai", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new LoggedErrorsFailTheTest);
  return RUN_ALL_TESTS();
}

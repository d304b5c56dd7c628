#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/MarketTest.h"
#include "foundation/app/GlobalCoordinator.h"
#include "platform/core/Json.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace vorn {
class IndexStartViewController;
class NetIndexActionModel;
}  // namespace vorn

namespace vorn::test {

inline constexpr const char* kLayoutMethod = "zamet.mobileservice.funcversion.get";
inline constexpr const char* kQuestionnaireMethod = "zamet.mobileservice.investigation.count";

// The local marketplace, the home page's scenes and rows, the scenes its elements lead to, and
// layouts written as the server writes them.
class HomeTest : public MarketTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A module dictionary: type, design width and height, gaps and elements.
  static platform::Json module(int type, const platform::Json& elements = platform::Json::array(),
                               double horizontalGap = 0, double verticalGap = 0, double weight = 320,
                               double height = 100, const char* backColor = "#FFFFFF");
  // A layout envelope of these modules.
  static platform::Json envelope(const platform::Json& modules, const char* backColour = "#EEEEEE");
  // The sections as class names of their rows.
  static std::vector<std::vector<std::string>> classesOf(const NetIndexActionModel& model);

  // The home screen at the root of the home tab of a window's tab bar, loaded and settled.
  std::shared_ptr<IndexStartViewController> openHome();
  void closeHome();
  // Waits until the app has no transfer under way and lets what arrived run.
  void settle();
  // The marketplace serves this layout from now on ("ModifiedTime" `stamp`).
  void serveLayout(const platform::Json& modules, const std::string& stamp, const char* backColour = "#EEEEEE");
  void logIn();

  std::shared_ptr<GlobalCoordinator> coordinator;
  std::shared_ptr<ui::TabBarController> tabs;
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<ui::Window> window;
};

}  // namespace vorn::test

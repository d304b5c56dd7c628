#pragma once

#include <memory>
#include <string>

#include "foundation/widgets/WidgetNibs.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace vorn::test {

// A shown screen to put widgets on, with the widgets' nibs registered.
class WidgetsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    registerWidgetNibs();
    screen = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(screen);
    runPending();
  }
  std::shared_ptr<ui::View> view() { return screen->view(); }
  // What `vorn show` prints now.
  static std::string shown() { return ui::Renderer::render(); }

  std::shared_ptr<ui::ViewController> screen;
  std::shared_ptr<ui::Window> window;
};

}  // namespace vorn::test

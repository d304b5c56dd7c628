// A web page from outside (a page of the marketplace's site, a news article): the title the web
// view reads from it, shown as its screen's title and as the back item of the screen after it,
// as `vorn show` prints them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/RunLoop.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace {

struct PageScreen {
  std::shared_ptr<ui::ViewController> page = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::WebView> web = std::make_shared<ui::WebView>(ui::Rect{0, 0, 320, 480});
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<ui::Window> window;

  PageScreen() {
    page->view()->addSubview(web);
    navigation = ui::NavigationController::withRoot(page);
    window = ui::Window::makeKeyWindowWithRoot(navigation);
    platform::RunLoop::main().run_pending();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static PageScreen screen;
  const std::string html(reinterpret_cast<const char*>(data), size);
  screen.web->loadHTMLString(html, "http://www.vorn.test/news/1.html");
  platform::RunLoop::main().run_pending();
  const std::string title = screen.web->stringByEvaluatingJavaScriptFromString("document.title");
  if (title != screen.web->pageTitle()) __builtin_trap();
  // As document.title: no line break, and no space at either end.
  if (title.find_first_of("\n\r\t\f") != std::string::npos) __builtin_trap();
  if (!title.empty() && (title.front() == ' ' || title.back() == ' ')) __builtin_trap();
  screen.page->navigationItem()->setTitle(title);
  platform::RunLoop::main().run_pending();
  // One line a view, whatever the title holds (it is shown quoted); what --json prints is JSON.
  for (const auto& line : ui::Renderer::renderLines())
    if (line.find('\n') != std::string::npos) __builtin_trap();
  if (!platform::parseJson(ui::Renderer::renderJson())) __builtin_trap();
  // Under the next screen the title is its back item's, on the bar's one line too.
  screen.navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
  platform::RunLoop::main().run_pending();
  for (const auto& line : ui::Renderer::renderLines())
    if (line.find('\n') != std::string::npos) __builtin_trap();
  if (!platform::parseJson(ui::Renderer::renderJson())) __builtin_trap();
  screen.navigation->popViewControllerAnimated(false);
  platform::RunLoop::main().run_pending();
  return 0;
}

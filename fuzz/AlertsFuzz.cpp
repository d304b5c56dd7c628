// An alert or an action sheet whose texts come from a server (release notes, the server's words
// of a refusal, the choices of a list it sent): the first byte chooses the phone, the kind and
// how far it is scrolled, the rest is its title, message and buttons parted by 0x1E. It is laid
// out as the phone places it, scrolled from end to end, and printed as show prints it: it keeps
// inside the screen, what stays put shows whole where a finger finds it, and its line is one line
// with no control character.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertLayout.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

struct Host {
  std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window = ui::Window::makeKeyWindowWithRoot(screen);
};

std::vector<std::string> parts(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0x1E) out.emplace_back();
    else out.back().push_back(static_cast<char>(data[i]));
  }
  return out;
}

bool inside(const ui::Rect& rect, const ui::Rect& screen) {
  constexpr double kSlack = 0.5;
  return rect.isEmpty() || (rect.minX() >= screen.minX() - kSlack && rect.maxX() <= screen.maxX() + kSlack &&
                            rect.minY() >= screen.minY() - kSlack && rect.maxY() <= screen.maxY() + kSlack);
}

void check(const ui::AlertBase& alert) {
  const auto layout = ui::AlertLayout::of(alert);
  if (layout.offset < 0 || layout.offset > layout.maxOffset()) __builtin_trap();
  if (!inside(layout.box, layout.screen) || !inside(layout.cancelBox, layout.screen)) __builtin_trap();
  for (const auto& button : layout.buttons) {
    if (button.scrolls) continue;
    if (!layout.showsWhole(button.rect, false)) __builtin_trap();
    if (layout.buttonAt(button.rect.center()) != button.index) __builtin_trap();
  }
  for (unsigned char c : alert.renderLine())
    if (c < 0x20 || c == 0x7F) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static Host host;
  const std::uint8_t head = data[0];
  static const double kWidths[] = {320, 375, 414};
  ui::Screen::mainScreen().setWidth(kWidths[head % 3]);
  const bool sheet = (head / 3) % 2 == 1;
  auto texts = parts(data + 1, size - 1);
  texts.resize(std::max<std::size_t>(texts.size(), 2));
  const std::string title = texts[0], message = texts[1];
  // The first button is the cancel button; a part of no text is no button.
  std::string cancel;
  std::vector<std::string> others;
  for (std::size_t i = 2; i < texts.size() && i < 40; ++i) {
    if (texts[i].empty()) continue;
    if (cancel.empty()) cancel = texts[i];
    else others.push_back(texts[i]);
  }

  std::shared_ptr<ui::AlertBase> shown;
  if (sheet) {
    auto made = ui::ActionSheet::make(title + message, nullptr, cancel, "", others);
    made->showInView(host.screen->view());
    shown = made;
  } else {
    auto made = ui::AlertView::make(title, message, nullptr, cancel, others);
    made->show();
    shown = made;
  }
  check(*shown);
  // Scrolled a way the byte says, then to each end.
  shown->scrollBy(static_cast<double>(head) * 7);
  check(*shown);
  shown->scrollBy(1e9);
  if (ui::AlertLayout::of(*shown).offset != ui::AlertLayout::of(*shown).maxOffset()) __builtin_trap();
  check(*shown);
  shown->scrollBy(-1e9);
  if (ui::AlertLayout::of(*shown).offset != 0) __builtin_trap();
  check(*shown);
  shown->dismissWithClickedButtonIndex(-1, false);
  platform::RunLoop::main().run_pending();
  return 0;
}

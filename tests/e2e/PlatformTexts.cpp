/*
 * Gathers tab titles first, then the current toast's lines, pairing each with its font and window
 * rectangle; with neither showing, the list is empty.
 */
#include "PlatformTexts.h"

#include <string>
#include <vector>

#include "platform/drive/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Toast.h"

namespace vorn::test {

std::vector<PlatformText> platformTexts(const ui::CurrentScreen& screen) {
  std::vector<PlatformText> texts;
  const ui::Rect whole = ui::Screen::mainScreen().bounds();
  if (screen.tabs) {
    auto bar = screen.tabs->tabBar();
    const auto titles = bar->shownTitles();
    for (std::size_t i = 0; i < titles.size(); ++i) {
      // Skipped titles still use up their index: with "A", "", "B" the last is named title 2,
      // matching its tab's rectangle.
      if (titles[i].empty()) continue;
      texts.push_back({"the tab bar's title " + std::to_string(i), titles[i], ui::TabBar::titleFont(),
                       bar->convertRect(bar->titleRectForTab(i), nullptr)});
    }
  }
  if (auto toast = ui::Toast::current()) {
    // Laid out against the whole screen's bounds, so these boxes need no conversion as the bar's
    // do.
    const auto layout = ui::toastLayout(*toast, whole);
    texts.push_back({"the toast's text", toast->text, toast->font, layout.text});
    if (!toast->subtitleText.empty())
      texts.push_back({"the toast's subtitle", toast->subtitleText, toast->subtitleFont, layout.subtitle});
  }
  return texts;
}

}  // namespace vorn::test

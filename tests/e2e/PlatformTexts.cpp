#include "PlatformTexts.h"

#include <string>
#include <vector>

#include "platform/drive/Renderer.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Toast.h"

namespace vorn::test {

namespace {

double wrappedHeight(const std::string& text, const ui::Font& font, double width) {
  return text.empty() ? 0 : ui::TextMetrics::layout(text, font, width).size.height;
}

// An alert's texts where the painter puts them: title and message over the buttons in a box of
// 270 points in the middle of the screen, as tall as all of them (two buttons side by side, more
// one under another). The platform's alerts do not scroll yet: nothing here does.
void alertViewTexts(const ui::AlertView& alert, const ui::Rect& screen, std::vector<PlatformText>& texts) {
  const double width = 270;
  const double textWidth = width - 32;
  const ui::Font titleFont = ui::Font::boldSystemFontOfSize(17);
  const ui::Font messageFont = ui::Font::systemFontOfSize(13);
  const double titleHeight = wrappedHeight(alert.title(), titleFont, textWidth);
  const double messageHeight = wrappedHeight(alert.message(), messageFont, textWidth);
  const int buttons = alert.numberOfButtons();
  const bool sideBySide = buttons == 2;
  const double row = 44;
  const double textsHeight = 20 + titleHeight + (messageHeight > 0 ? 4 + messageHeight : 0) + 20;
  const double buttonsHeight = buttons == 0 ? 0 : (sideBySide ? row : row * buttons);
  const ui::Rect box{screen.midX() - width / 2, screen.midY() - (textsHeight + buttonsHeight) / 2, width,
                     textsHeight + buttonsHeight};
  const std::string which = "the alert " + ui::quoted(alert.title().empty() ? alert.message() : alert.title());
  if (!alert.title().empty())
    texts.push_back({which + "'s title", alert.title(), titleFont, {box.minX() + 16, box.minY() + 20, textWidth, titleHeight}, false});
  if (!alert.message().empty()) {
    texts.push_back({which + "'s message", alert.message(), messageFont,
                     {box.minX() + 16, box.minY() + 24 + titleHeight, textWidth, messageHeight}, false});
  }
  for (int k = 0; k < buttons; ++k) {
    const ui::Rect at = sideBySide ? ui::Rect{box.minX() + width / 2 * k, box.minY() + textsHeight, width / 2, row}
                                   : ui::Rect{box.minX(), box.minY() + textsHeight + row * k, width, row};
    const std::string title = alert.buttonTitleAtIndex(k);
    texts.push_back({which + "'s button " + ui::quoted(title), title, ui::Font::systemFontOfSize(17), at.insetBy(8, 0)});
  }
}

// An action sheet's texts where the painter puts them: the cancel button in a panel of its own at
// the screen's foot, the title and the other buttons in one above it.
void actionSheetTexts(const ui::ActionSheet& sheet, const ui::Rect& screen, std::vector<PlatformText>& texts) {
  const double margin = 8;
  const double width = screen.width() - 2 * margin;
  const double row = 57;
  const ui::Font titleFont = ui::Font::boldSystemFontOfSize(13);
  const double titleHeight = sheet.title().empty() ? 0 : wrappedHeight(sheet.title(), titleFont, width - 32) + 28;
  std::vector<int> choices;
  for (int i = 0; i < sheet.numberOfButtons(); ++i) {
    if (i != sheet.cancelButtonIndex()) choices.push_back(i);
  }
  const std::string which = "the action sheet" + (sheet.title().empty() ? std::string() : " " + ui::quoted(sheet.title()));
  double bottom = screen.maxY() - margin;
  if (sheet.cancelButtonIndex() >= 0) {
    const std::string title = sheet.buttonTitleAtIndex(sheet.cancelButtonIndex());
    texts.push_back({which + "'s button " + ui::quoted(title), title, ui::Font::boldSystemFontOfSize(20),
                     {margin, bottom - row, width, row}});
    bottom -= row + margin;
  }
  const double panel = titleHeight + row * static_cast<double>(choices.size());
  const ui::Rect box{margin, bottom - panel, width, panel};
  if (titleHeight > 0)
    texts.push_back({which + "'s title", sheet.title(), titleFont, {box.minX() + 16, box.minY() + 14, width - 32, titleHeight - 28}, false});
  for (std::size_t k = 0; k < choices.size(); ++k) {
    const std::string title = sheet.buttonTitleAtIndex(choices[k]);
    texts.push_back({which + "'s button " + ui::quoted(title), title, ui::Font::systemFontOfSize(20),
                     ui::Rect{box.minX(), box.minY() + titleHeight + row * static_cast<double>(k), width, row}.insetBy(8, 0)});
  }
}

}  // namespace

std::vector<PlatformText> platformTexts(const ui::CurrentScreen& screen) {
  std::vector<PlatformText> texts;
  const ui::Rect whole = ui::Screen::mainScreen().bounds();
  if (screen.tabs) {
    auto bar = screen.tabs->tabBar();
    const auto titles = bar->shownTitles();
    for (std::size_t i = 0; i < titles.size(); ++i) {
      if (titles[i].empty()) continue;
      texts.push_back({"the tab bar's title " + std::to_string(i), titles[i], ui::TabBar::titleFont(),
                       bar->convertRect(bar->titleRectForTab(i), nullptr)});
    }
  }
  if (auto toast = ui::Toast::current()) {
    const auto layout = ui::toastLayout(*toast, whole);
    texts.push_back({"the toast's text", toast->text, toast->font, layout.text});
    if (!toast->subtitleText.empty())
      texts.push_back({"the toast's subtitle", toast->subtitleText, toast->subtitleFont, layout.subtitle});
  }
  for (const auto& alert : ui::AlertStack::shown()) {
    if (auto* view = dynamic_cast<const ui::AlertView*>(alert.get())) alertViewTexts(*view, whole, texts);
    if (auto* sheet = dynamic_cast<const ui::ActionSheet*>(alert.get())) actionSheetTexts(*sheet, whole, texts);
  }
  return texts;
}

}  // namespace vorn::test

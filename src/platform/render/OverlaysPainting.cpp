// What lies over every window: the toast, then the alerts and action sheets, last shown on top.
#include <algorithm>

#include "platform/render/ViewPainting.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Toast.h"

namespace ui::painting {

namespace {

const Color kDim = Color::rgba(0, 0, 0, 0.4);
const Color kPanel = Color::rgba(0.97, 0.97, 0.97, 1);
const Color kLine = Color::rgba(0, 0, 0, 0.2);
const Color kBlue = Color::rgba(0, 122 / 255.0, 1.0);

TextBox wrapped(const Rect& rect) {
  TextBox box;
  box.rect = rect;
  box.alignment = TextAlignment::Center;
  box.mode = LineBreakMode::WordWrapping;
  box.numberOfLines = 0;
  box.vertical = TextBox::Vertical::Top;
  box.clip = false;
  return box;
}

double wrappedHeight(const std::string& text, const Font& font, double width) {
  return text.empty() ? 0 : TextMetrics::layout(text, font, width).size.height;
}

// The alert in the middle of the screen: title and message over its buttons, two side by side
// (the cancel button on the left), more one under another (the cancel button last).
void paintAlertView(Painter& p, const AlertView& alert, const Rect& screen) {
  const double width = 270;
  const double textWidth = width - 32;
  const Font titleFont = Font::boldSystemFontOfSize(17);
  const Font messageFont = Font::systemFontOfSize(13);
  const double titleHeight = wrappedHeight(alert.title(), titleFont, textWidth);
  const double messageHeight = wrappedHeight(alert.message(), messageFont, textWidth);
  std::vector<int> order;
  for (int i = 0; i < alert.numberOfButtons(); ++i) {
    if (i != alert.cancelButtonIndex()) order.push_back(i);
  }
  if (alert.cancelButtonIndex() >= 0) {
    if (alert.numberOfButtons() == 2) {
      order.insert(order.begin(), alert.cancelButtonIndex());
    } else {
      order.push_back(alert.cancelButtonIndex());
    }
  }
  const bool sideBySide = order.size() == 2;
  const double row = 44;
  const double texts = 20 + titleHeight + (messageHeight > 0 ? 4 + messageHeight : 0) + 20;
  const double buttons = order.empty() ? 0 : (sideBySide ? row : row * static_cast<double>(order.size()));
  const Rect box{screen.midX() - width / 2, screen.midY() - (texts + buttons) / 2, width, texts + buttons};
  p.fillRect(box, kPanel, 13);
  p.text(StyledText::plain(alert.title(), titleFont, Color::blackColor()), wrapped({box.minX() + 16, box.minY() + 20, textWidth, titleHeight}));
  p.text(StyledText::plain(alert.message(), messageFont, Color::blackColor()),
         wrapped({box.minX() + 16, box.minY() + 24 + titleHeight, textWidth, messageHeight}));
  const double hair = p.hairline();
  for (std::size_t k = 0; k < order.size(); ++k) {
    const int index = order[k];
    Rect at = sideBySide ? Rect{box.minX() + width / 2 * static_cast<double>(k), box.minY() + texts, width / 2, row}
                         : Rect{box.minX(), box.minY() + texts + row * static_cast<double>(k), width, row};
    p.fillRect({at.minX(), at.minY(), at.width(), hair}, kLine);
    if (sideBySide && k == 1) p.fillRect({at.minX(), at.minY(), hair, row}, kLine);
    const Font font = index == alert.cancelButtonIndex() ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(17);
    p.textLine(alert.buttonTitleAtIndex(index), font, kBlue, at.insetBy(8, 0), TextAlignment::Center);
  }
}

// The sheet at the foot of the screen: its title and buttons in one panel, the cancel button in
// one of its own under it.
void paintActionSheet(Painter& p, const ActionSheet& sheet, const Rect& screen) {
  const double margin = 8;
  const double width = screen.width() - 2 * margin;
  const double row = 57;
  const Font titleFont = Font::boldSystemFontOfSize(13);
  const double titleHeight = sheet.title().empty() ? 0 : wrappedHeight(sheet.title(), titleFont, width - 32) + 28;
  std::vector<int> choices;
  for (int i = 0; i < sheet.numberOfButtons(); ++i) {
    if (i != sheet.cancelButtonIndex()) choices.push_back(i);
  }
  const bool cancel = sheet.cancelButtonIndex() >= 0;
  const double panel = titleHeight + row * static_cast<double>(choices.size());
  double bottom = screen.maxY() - margin;
  if (cancel) {
    const Rect at{margin, bottom - row, width, row};
    p.fillRect(at, Color::whiteColor(), 13);
    p.textLine(sheet.buttonTitleAtIndex(sheet.cancelButtonIndex()), Font::boldSystemFontOfSize(20), kBlue, at,
               TextAlignment::Center);
    bottom = at.minY() - margin;
  }
  if (panel <= 0) return;
  const Rect box{margin, bottom - panel, width, panel};
  p.fillRect(box, kPanel, 13);
  if (titleHeight > 0) {
    p.text(StyledText::plain(sheet.title(), titleFont, Color::rgb255(143, 143, 143)),
           wrapped({box.minX() + 16, box.minY() + 14, width - 32, titleHeight - 28}));
  }
  for (std::size_t k = 0; k < choices.size(); ++k) {
    const Rect at{box.minX(), box.minY() + titleHeight + row * static_cast<double>(k), width, row};
    if (k > 0 || titleHeight > 0) p.fillRect({at.minX(), at.minY(), width, p.hairline()}, kLine);
    const Color ink = choices[k] == sheet.destructiveButtonIndex() ? Color::rgb255(255, 59, 48) : kBlue;
    p.textLine(sheet.buttonTitleAtIndex(choices[k]), Font::systemFontOfSize(20), ink, at.insetBy(8, 0), TextAlignment::Center);
  }
}

}  // namespace

void paintAlert(Paint& paint, const AlertBase& alert, const Rect& screen) {
  Painter& p = paint.painter;
  p.fillRect(screen, kDim);
  if (auto* view = dynamic_cast<const AlertView*>(&alert)) paintAlertView(p, *view, screen);
  if (auto* sheet = dynamic_cast<const ActionSheet*>(&alert)) paintActionSheet(p, *sheet, screen);
}

void paintToast(Paint& paint, const ToastOptions& toast, const Rect& screen) {
  Painter& p = paint.painter;
  const ToastLayout layout = toastLayout(toast, screen);
  p.fillRect(layout.strip, toast.backgroundColor);
  p.textLine(toast.text, toast.font, toast.textColor, layout.text, toast.textAlignment);
  if (!toast.subtitleText.empty()) {
    p.textLine(toast.subtitleText, toast.subtitleFont, toast.subtitleTextColor, layout.subtitle,
               toast.subtitleTextAlignment);
  }
}

}  // namespace ui::painting

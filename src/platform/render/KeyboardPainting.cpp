// The phone's keyboard, drawn where it is up, as the phone shows it in outline: a light grey panel
// across the foot of the screen with four rows of white key caps (the letters, the shift and delete
// keys beside the third row, the space bar between the number and return keys at the foot).
#include <algorithm>
#include <string>

#include "platform/render/ViewPainting.h"
#include "platform/ui/Keyboard.h"

namespace ui::painting {

namespace {

constexpr const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr double kGap = 6;      // between two keys of a row
constexpr double kMargin = 3;   // at each side of the panel
constexpr double kCapRadius = 5;

Color keyboardPanel() { return Color::rgb255(209, 212, 217); }
Color keyCap() { return Color::whiteColor(); }
Color functionKeyCap() { return Color::rgb255(172, 179, 188); }
Color keyShadow() { return Color::rgb255(136, 138, 142); }

// One key cap with its shadow beneath it, its label in the middle.
void paintKey(Painter& p, const Rect& cap, const Color& colour, const std::string& label, const Font& font) {
  p.fillRect(cap.offsetBy(0, 1), keyShadow(), kCapRadius);
  p.fillRect(cap, colour, kCapRadius);
  if (!label.empty()) p.textLine(label, font, Color::blackColor(), cap, TextAlignment::Center);
}

}  // namespace

void paintKeyboard(Paint& paint) {
  if (!Keyboard::isVisible()) return;
  const Rect frame = Keyboard::frame();
  Painter& p = paint.painter;
  const std::size_t order = paint.drawn++;
  p.fillRect(frame, keyboardPanel());
  // Four rows of keys, each a row's height less the gap above it.
  const double rowHeight = frame.height() / 4;
  const double keyHeight = rowHeight - 2 * kGap;
  const double keyWidth = (frame.width() - 2 * kMargin - 9 * kGap) / 10;
  const Font letters = Font::systemFontOfSize(std::min(22.0, keyHeight * 0.55));
  const Font words = Font::systemFontOfSize(std::min(16.0, keyHeight * 0.4));
  for (int row = 0; row < 3; ++row) {
    const std::string keys = kRows[row];
    const double top = frame.minY() + kGap + rowHeight * row;
    const double width = static_cast<double>(keys.size()) * keyWidth + static_cast<double>(keys.size() - 1) * kGap;
    double x = frame.midX() - width / 2;
    for (const char key : keys) {
      paintKey(p, {x, top, keyWidth, keyHeight}, keyCap(), std::string(1, key), letters);
      x += keyWidth + kGap;
    }
    if (row == 2) {
      // Shift and delete, at the panel's sides.
      const double side = std::max(0.0, frame.midX() - width / 2 - kGap - kMargin);
      paintKey(p, {frame.minX() + kMargin, top, side, keyHeight}, functionKeyCap(), "⇧", words);
      paintKey(p, {frame.maxX() - kMargin - side, top, side, keyHeight}, functionKeyCap(), "⌫", words);
    }
  }
  const double foot = frame.minY() + kGap + rowHeight * 3;
  const double small = keyWidth * 2.5 + kGap;
  paintKey(p, {frame.minX() + kMargin, foot, small, keyHeight}, functionKeyCap(), "123", words);
  paintKey(p, {frame.maxX() - kMargin - small, foot, small, keyHeight}, functionKeyCap(), "换行", words);
  paintKey(p, {frame.minX() + kMargin + small + kGap, foot, frame.width() - 2 * (kMargin + small + kGap), keyHeight}, keyCap(),
           "空格", words);
  // What it covers, it hides: the phone lays it over the screen.
  const Rect device = p.shownOnDevice(frame);
  if (!device.isEmpty()) paint.shown.push_back({order, device, nullptr, Paint::Shown::Lays::Fill, true});
}

}  // namespace ui::painting

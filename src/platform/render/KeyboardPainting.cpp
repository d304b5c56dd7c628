// The phone's keyboard, drawn where it is up, as the phone shows it in outline: a light grey panel
// across the foot of the screen. The letters keyboard has four rows of white key caps (the letters,
// the shift and delete keys beside the third row, the space bar between the number and return keys
// at the foot); the number pads, which a field asks for by its keyboard type, a grid of three keys
// by four, the digits with their letters beneath, the delete key at the foot's right.
#include <algorithm>
#include <string>

#include "platform/render/ViewPainting.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"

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

// The pads' keys are flat, parted by hairlines of the panel's colour; the foot's side keys lie on
// the panel itself.
void paintPad(Painter& p, const Rect& frame, KeyboardType type) {
  static constexpr const char* kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static constexpr const char* kLetters[] = {"", "ABC", "DEF", "GHI", "JKL", "MNO", "PQRS", "TUV", "WXYZ"};
  constexpr double kLine = 0.5;
  const double width = frame.width() / 3;
  const double height = frame.height() / 4;
  const Font digit = Font::systemFontOfSize(std::min(26.0, height * 0.5));
  const Font letters = Font::boldSystemFontOfSize(std::min(10.0, height * 0.2));
  const Font words = Font::systemFontOfSize(std::min(16.0, height * 0.35));
  auto key = [&](int row, int column) {
    return Rect{frame.minX() + width * column, frame.minY() + height * row, width, height}.insetBy(kLine, kLine);
  };
  // A digit stands where the digits of its row stand, its letters (if any) beneath it.
  auto digitKey = [&](const Rect& cap, const std::string& label, const std::string& under, bool lined) {
    p.fillRect(cap, keyCap());
    if (!lined) {
      p.textLine(label, digit, Color::blackColor(), cap, TextAlignment::Center);
      return;
    }
    const double top = cap.height() * 0.12;
    p.textLine(label, digit, Color::blackColor(), {cap.minX(), cap.minY() + top, cap.width(), cap.height() * 0.55},
               TextAlignment::Center);
    p.textLine(under, letters, Color::blackColor(),
               {cap.minX(), cap.minY() + top + cap.height() * 0.55, cap.width(), cap.height() * 0.25}, TextAlignment::Center);
  };
  for (int i = 0; i < 9; ++i) digitKey(key(i / 3, i % 3), kDigits[i], kLetters[i], true);
  digitKey(key(3, 1), "0", "+", type == KeyboardType::PhonePad);
  const Rect left = key(3, 0);
  if (type == KeyboardType::DecimalPad) p.textLine(".", digit, Color::blackColor(), left, TextAlignment::Center);
  if (type == KeyboardType::PhonePad) p.textLine("+*#", words, Color::blackColor(), left, TextAlignment::Center);
  p.textLine("⌫", digit, Color::blackColor(), key(3, 2), TextAlignment::Center);
}

bool asksForAPad(KeyboardType type) {
  return type == KeyboardType::NumberPad || type == KeyboardType::DecimalPad || type == KeyboardType::PhonePad;
}

}  // namespace

void paintKeyboard(Paint& paint) {
  if (!Keyboard::isVisible()) return;
  const Rect frame = Keyboard::frame();
  Painter& p = paint.painter;
  const std::size_t order = paint.drawn++;
  p.fillRect(frame, keyboardPanel());
  // What it covers, it hides: the phone lays it over the screen.
  const Rect device = p.shownOnDevice(frame);
  if (!device.isEmpty()) paint.shown.push_back({order, device, nullptr, Paint::Shown::Lays::Fill, true});
  if (const KeyboardType type = shownKeyboardType(); asksForAPad(type)) {
    paintPad(p, frame, type);
    return;
  }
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
}

}  // namespace ui::painting

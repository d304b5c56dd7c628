#pragma once

#include <string>

#include "platform/ui/Forward.h"

namespace vorn {

// A row of a table's own style whose text comes from the server and may need more than one line
// (a game's, an area's or a server's name): its text label wraps, and the row is as tall as the
// wrapped text needs, never lower than the row's own height, the space above and below the text
// kept. Main run loop only.
class WrappedRowText {
 public:
  // The cell's text label wraps onto as many lines as its text needs.
  static void wrap(ui::TableViewCell& cell);
  // The row's height for the text in the font, in a row of at least `least` points on a table of
  // that width (the cell's margins of 15 points on each side, and `reserved` more for what stands
  // beside the text, left out).
  static double rowHeight(const std::string& text, const ui::Font& font, double tableWidth, double least,
                          double reserved = 0);
};

}  // namespace vorn

#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class Label;
class NavigationBar;
class TextView;
class View;

// How the text of a label or the title of a button shows on the screen, as the painter draws it:
// the pixels its characters cover where nothing lies over them, how far they stand out from what
// lies beneath them, and whether what lies beneath them is plain ground or another drawing (a
// picture's placeholder name, another text). Measured by painting the view's part of the screen
// three times: as it is, with the text left out, and with the text in a colour of its own that
// shows where its characters fall. Main run loop only.
struct TextInk {
  std::size_t glyphPixels = 0;  // device pixels the characters cover at least half of, and show on
  // The contrast ratio (1 to 21, as the accessibility guidelines measure it) between the text's
  // colour and what lies beneath each of those pixels: the median.
  double contrast = 1;
  // The share of those pixels beneath which lies something else than the plain ground around
  // (a colour far from the most common one beneath the text).
  double busyBeneath = 0;

  // "contrast 1.02 over 812 pixels, 0% of them over other ink"
  std::string describe() const;
};

// The text of a shown label (or attributed label) or text view, or the title of a shown button;
// none for another view, a view with no text, or one none of whose characters show.
std::optional<TextInk> measureTextInk(View& view, double scale = 2);

// How far the title a navigation bar draws in its middle stands out from the bar beneath it: the
// contrast ratio between the title's colour and the colour most of the title's part of the bar
// shows. None when the bar draws no title of its own (no title, or a title view).
std::optional<double> barTitleContrast(NavigationBar& bar, double scale = 2);

// How a label's text fits the box it is drawn in, as the painter lays it out.
struct TextFit {
  bool cutShort = false;  // lines left out, or the last line cut (ending in an ellipsis, or at the edge)
  // The whole text at the screen's width, on the label's lines, would show whole.
  bool fitsScreenWidth = true;
  std::size_t linesShown = 0;
  std::size_t linesNeeded = 0;
  double neededWidth = 0;  // the width of the widest line the text needs in the label's lines
  double boxWidth = 0;

  // "needs 2 lines of 168 points, shows 1 in 90 points"
  std::string describe() const;
};

TextFit textFitOf(const Label& label, double screenWidth);

// How many lines of a text a user can read, as the painter draws it: the lines the whole text
// needs at the width it is drawn in, and those of them that show.
struct TextLines {
  std::size_t needed = 0;   // the lines of the whole text wrapped at the box's width, with no limit
  std::size_t allowed = 0;  // the line limit (0: any number)
  std::size_t room = 0;     // the whole lines the box's height holds (at least one)
  std::size_t drawn = 0;    // the lines the painter draws
  // The drawn lines that show: those a view drawn over them (a later sibling, or what it holds)
  // leaves readable; for a text view, the lines its scrolling can bring into it.
  std::size_t shown = 0;
  std::shared_ptr<View> coveredBy;  // the view drawn over the first line hidden, when one is
  double boxWidth = 0;

  bool cut() const { return shown < needed; }
  // "needs 5 lines at 280 points, shows 3 (its frame holds 5, its limit any number), 2 of the
  // lines drawn under sendSmsButton"
  std::string describe() const;
};

// A label's lines: wrapped as the painter wraps them (a one-line label's text needs the lines
// it would wrap to at its width), hidden by what its later siblings and their subviews draw
// over them (a background, a text, a picture, a control).
TextLines textLinesOf(const Label& label);
// A text view's lines: those that lie within its content (its content size and insets, or its
// bounds, whichever is taller) can be scrolled into view.
TextLines textLinesOf(const TextView& view);

}  // namespace ui

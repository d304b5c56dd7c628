#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AttributedLabel;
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

// What one painting of the screen shows of a text or a picture: the pixels of the view's own
// drawing (a label's or attributed label's characters, a button's title, a text field's text or
// placeholder, a text view's text, a wheel's rows, an image view's picture), or of a text the
// platform draws of its own (a bar's titles and items, a toast's lines, an alert's or action
// sheet's title, message and buttons' titles) inside the place its geometry gives it, and those of
// them where the screen shows ink of its own there: a colour apart from the ground around the
// characters (none for black on black), or, for a picture, anything drawn at all. What is drawn
// after it and fills its area (a bar, a panel, an alert, a toast, another view's opaque ground or
// picture) hides what it covers: those pixels are counted apart, with what covers them; what
// only tints it or marks it (a translucent backdrop, another text) lets it show. Also the
// characters of a text that the painter draws as the box that names a character no font has.
struct ShownInk {
  std::shared_ptr<View> view;  // the text or picture; for a text the platform draws of its own, the bar or
                               // alert that draws it (none for a toast's)
  std::string what;            // such a text: what it is ("the alert's message"), as a person finds it
  std::string text;            // and its text
  bool picture = false;
  std::size_t drawnPixels = 0;   // device pixels (within its place on the screen) its drawing covers and that show
  std::size_t ownPixels = 0;     // of those, the pixels where the screen shows its ink
  std::size_t hiddenPixels = 0;  // device pixels its drawing covers under what is drawn after it
  std::size_t dimmedPixels = 0;  // of all its pixels, those under a translucent colour laid after it
  // Device pixels its drawing covers past the screen's edges: a view on a bar where the bar places
  // it (a title view wider than its place), measured where it is drawn rather than cut to the
  // screen as another view is.
  std::size_t offScreenPixels = 0;
  // What is drawn over those: at each pixel the topmost drawing, a view (an alert's or sheet's panel
  // counts as the alert) or none (a toast's strip, the keyboard), with the pixels it hides, the
  // most first.
  struct Cover {
    std::shared_ptr<View> view;
    std::size_t pixels = 0;
    bool keyboard = false;  // the keyboard's panel
  };
  std::vector<Cover> covers;
  std::u32string boxed;  // characters drawn as boxes, each once (of a text that shows)

  // A text none of whose characters stand out where they show (a tenth of them at least must), or
  // a picture that draws nothing.
  bool inkless() const;
  // "shows 0 of its 812 pixels", "draws nothing over its 290 × 44 points", "draws U+2219 as a box"
  std::string describe() const;
};

// The ink each view shows, and each text the platform draws of its own on the screen, measured
// from one painting of the whole screen and a small painting of each one's own drawing alone.
// Views that are not texts or pictures, have none, or do not lie on the screen are left out, and
// so are the platform's texts that lie nowhere on the screen. Main run loop only.
std::vector<ShownInk> measureShownInk(const std::vector<std::shared_ptr<View>>& views, double scale = 1);

// How a label's text fits the box it is drawn in, as the painter lays it out.
struct TextFit {
  bool cutShort = false;  // lines left out, or the last line cut (ending in an ellipsis, or at the edge)
  // The cut shows as one: the line ends in an ellipsis, or the font shrinks to fit.
  bool marked = false;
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
TextFit textFitOf(const AttributedLabel& label, double screenWidth);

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
  // The last line drawn ends in an ellipsis where lines are left out (or cut at the edge).
  bool marked = false;

  bool cut() const { return shown < needed; }
  // "needs 5 lines at 280 points, shows 3 (its frame holds 5, its limit any number), 2 of the
  // lines drawn under sendSmsButton"
  std::string describe() const;
};

// A label's lines: wrapped as the painter wraps them (a one-line label's text needs the lines
// it would wrap to at its width), hidden by what its later siblings and their subviews draw
// over them (a background, a text, a picture, a control).
TextLines textLinesOf(const Label& label);
// An attributed label's lines, its pictures and views counted as the characters they stand among.
TextLines textLinesOf(const AttributedLabel& label);
// A text view's lines: those that lie within its content (its content size and insets, or its
// bounds, whichever is taller) can be scrolled into view.
TextLines textLinesOf(const TextView& view);

}  // namespace ui

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/Picture.h"

namespace ui {
class AlertBase;
class Button;
class NavigationBar;
class TabBar;
struct ToastOptions;
}  // namespace ui

namespace ui::painting {

// A named thing drawn: a view, or a bar item, with where it lies in device pixels.
struct NamedArea {
  Rect device;
  std::shared_ptr<View> view;  // none for a bar item
  std::string name;            // a bar item's name
  const View* bar = nullptr;   // the navigation or tab bar it lies on, if any
};

// One picture being drawn: the painter, and the named things met when they are asked for.
struct Paint {
  Painter& painter;
  bool collectNames = false;
  std::vector<NamedArea> names{};
  const View* bar = nullptr;  // the bar being drawn, if any
  // When the screen is drawn, the one tab bar drawn: the one `show` lists with the current
  // screen (none: no tab bar shows). Others are off the screen (hidden by a pushed screen) or
  // under a presented one.
  std::optional<const View*> shownTabBar{};
  // What lies over what: the views drawn, numbered in the order they are drawn, and where each
  // that shows something of its own shows (device pixels); with them the panels drawn over the
  // windows, an alert's or sheet's (with the alert as their view) and a toast's strip (no view). A placeholder writes no name where
  // something is drawn after its view; when it had no way to know (the first drawing of a
  // picture), the picture is drawn again with what the first drawing found (`over`).
  struct Shown {
    std::size_t order = 0;
    Rect device;
    const View* view = nullptr;
    // What it lays over what lies beneath it there: a fill that hides it (an opaque background, a
    // picture, a control's or a panel's own look), a translucent colour it shows through, dimmed,
    // or only marks of its own (a text, a border, a drawing) beside which it shows.
    enum class Lays { Fill, Tint, Marks };
    Lays lays = Lays::Fill;
    bool keyboard = false;  // the keyboard's panel (no view)
  };
  std::size_t drawn = 0;
  std::vector<Shown> shown{};
  const std::vector<Shown>* over = nullptr;
  // The one view whose text (a label's, a button's title) is drawn otherwise, for the measure of
  // how it shows (TextInk.h): in this one colour, or left out when none.
  const View* textOf = nullptr;
  std::optional<Color> textColour{};
  // A text the platform draws of its own rather than a view's (a bar's titles, a toast's lines,
  // an alert's or sheet's title, message and buttons' titles), for the measure of how it shows:
  // what it is, where the geometry puts it (device pixels, within the clip), its number in the
  // order of what is drawn, and how to draw it again alone in its place.
  struct OwnText {
    std::string what;  // "the tab bar's title 2", "the alert's message", as a person finds it
    std::string text;
    Font font;
    const View* owner = nullptr;  // the bar or alert that draws it; none for a toast's
    std::size_t order = 0;
    Rect device;
    Painter::Placement placement;
    std::function<void(Painter&)> draw;
  };
  std::vector<OwnText>* ownTexts = nullptr;  // collected there when given
  // Where the drawing puts each view and the caret of a field being edited: its rectangle in
  // device pixels, unclipped (a view on a bar where the bar places it, past the screen's edge
  // when it runs past it), and the bar it lies on, if any.
  struct Placed {
    std::shared_ptr<View> view;
    Rect device;
    const View* bar = nullptr;
    Painter::Placement placement{};  // how its own coordinates map to device pixels
  };
  struct Places {
    std::vector<Placed> views;
    std::vector<Placed> carets;  // the field's
  };
  Places* places = nullptr;  // collected there when given
  // Notes the caret of `field` in `rect` (current coordinates), when the places are collected.
  void placeCaret(const View& field, const Rect& rect);

  // Draws a text of the platform's own in `rect` (current coordinates) with `draw`, noting it
  // when the own texts are collected; `owner` draws it (the bar, the alert; none for a toast).
  void ownText(const View* owner, std::string what, const std::string& text, const Font& font, const Rect& rect,
               const std::function<void(Painter&)>& draw);

  void nameItem(const Rect& local, const std::string& name);
  // Whether a placeholder's name lies where something drawn after it shows.
  bool nameUnderOthers() const;
  // Whether one of the names lies where something drawn after its placeholder's view shows.
  static bool namesUnder(const std::vector<Painter::NamedPlaceholder>& named, const std::vector<Shown>& shown);
  // The text as the view draws it, or as the measure asks when the view is `textOf`: every
  // text a view draws of its own goes through one of these (a label's, a button's title, a text
  // field's text or placeholder, a text view's, a wheel's rows).
  StyledText inked(const View& view, StyledText text) const;
  Color inked(const View& view, const Color& colour) const;
};

// A label's text as it is drawn, in `color`: where the label shrinks its font to fit, shrunk as a
// whole (one line until it fits the width, several until they fit the box), down to a fifth.
StyledText labelText(const Label& label, const Color& color);

// Draws a view and its subviews where its frame puts it in the current coordinates (or at
// `at`, for views a container places itself: bar items' and text fields' side views).
void paintTree(Paint& paint, View& view);
void paintTreeAt(Paint& paint, View& view, const Rect& at);

// The device pixels that many points take at the scale (at least one).
int pixels(double points, double scale);

// The screen as the phone shows it, in window points at the scale: the glass where no window
// shows, the windows (with the one tab bar the current screen shows), the toast, the alerts and
// action sheets on top. `over`, when given, draws over all of it last, with the named things
// drawn collected for it (the driver's names). The layout pass runs first.
Picture paintScreen(double scale, const std::function<void(Paint&)>& over = {});

// The part `region` (window points) of the screen as paintScreen draws it, at the scale, with the
// text of `textOf` drawn in `textColour` (left out when none).
Picture paintRegion(const Rect& region, double scale, const View* textOf, std::optional<Color> textColour);
// The whole screen as ScreenPainter::paintScreen draws it, and the views that show something on
// it, in the order drawn, with where each shows (device pixels); the texts the platform draws of
// its own too, when asked.
Picture paintScreenShowing(double scale, std::vector<Paint::Shown>& shown, std::vector<Paint::OwnText>* ownTexts = nullptr,
                           Paint::Places* places = nullptr);

// Where one painting of the whole screen, as paintScreen draws it, puts each view it draws and
// the caret of the field being edited.
Paint::Places placesOnScreen(double scale);

// `picture` with the view and its subviews drawn over it at the scale, the view's top left at
// `origin` (points); the view's layout pass runs first. The pixels are drawn where they are: a
// picture moved in is not copied.
Picture paintViewOnto(Picture picture, double scale, View& view, Point origin);

// What a view of its kind draws over its background and under its subviews, in its own
// coordinates (0, 0 at its top left).
void paintContent(Paint& paint, View& view);
// What it draws over its subviews (a cell's accessory and separator, a table's section index).
void paintOver(Paint& paint, View& view);
// A subview its superview draws in a place of its own (an overlay's custom view): left out of the walk.
bool drawnByParent(const View& parent, const View& child);
// Whether the view draws something of its own: its background or border, what it recorded, or
// what its kind shows (a text, a picture, a control): what can lie over a placeholder's name.
bool showsSomething(View& view);
// What the view lays over what lies beneath it, at that opacity (see Paint::Shown::Lays).
Paint::Shown::Lays laysOver(View& view, double alpha);

// Where a button draws its image and its title, in its own coordinates: the content its insets
// leave, the room the image leaves the title there, and the box the title is drawn in (as wide as
// the title on one line, no wider than that room), each moved by its insets.
struct ButtonPlaces {
  Rect content;
  double titleRoom = 0;
  Rect image;
  TextBox title;
};
ButtonPlaces buttonPlaces(Button& button);

// The kinds of the bars and of what lies over the windows.
void paintNavigationBar(Paint& paint, NavigationBar& bar);
void paintTabBar(Paint& paint, TabBar& bar);
void paintAlert(Paint& paint, const AlertBase& alert, const Rect& screen);
void paintToast(Paint& paint, const ToastOptions& toast, const Rect& screen);
// The keyboard where it is up (ui::Keyboard), over the windows (KeyboardPainting.cpp).
void paintKeyboard(Paint& paint);

// Looks the platform gives views that set none.
namespace look {
inline Color separator() { return Color::rgb255(200, 199, 204); }
inline Color barBackground() { return Color::rgb255(247, 247, 247); }
inline Color barHairline() { return Color::rgba(0, 0, 0, 0.3); }
inline Color secondaryText() { return Color::rgb255(142, 142, 147); }
inline Color disabledText() { return Color::rgb255(170, 170, 170); }
inline Color groupedBackground() { return Color::rgb255(239, 239, 244); }
inline Color selectedRow() { return Color::rgb255(217, 217, 217); }
// A wheel draws this many rows on each side of its chosen one, their titles in these fonts.
constexpr long kWheelRowsAround = 2;
inline Font wheelTitleFont(bool chosen) { return Font::systemFontOfSize(chosen ? 21 : 19); }
}  // namespace look

}  // namespace ui::painting

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/drive/Driver.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

namespace ui {

class BarButtonItem;
class ScrollView;
class TableView;
class Window;
struct CurrentScreen;

// What the Driver's own sources share, and the painter of the screen's names, which counts what
// lies over what as a finger meets it; nothing else includes it. DriverFinding.cpp finds the
// view a key names, DriverScrolling.cpp what lies beyond the fold and the swipe that brings it
// into view, DriverLanding.cpp where a finger lands, DriverAlerts.cpp the touches on an alert;
// the calls are in DriverCommands.cpp, but for typing, clearing and the return key, which
// DriverTyping.cpp paces.
namespace driver {

using Result = Driver::Result;

// What a call can act on (a table, a text field, ...); none: any view.
using Fits = std::function<bool(const View&)>;

template <class T>
bool isKind(const View& v) {
  return dynamic_cast<const T*>(&v) != nullptr;
}

// A view that a list or page holds below (or above) the fold, where no finger reaches it until
// it is scrolled into view: the scroll view a finger swipes for it, and its place there (in the
// scroll view's own coordinates, asked anew after each swipe; none once it is gone).
struct OutOfView {
  std::shared_ptr<ScrollView> scroller;
  std::function<std::optional<Rect>()> place;
  std::string what;  // what comes into view: the key, or the row ("Row [3,0]")
  bool below = true;
};

struct Target {
  std::shared_ptr<View> view;
  std::shared_ptr<BarButtonItem> item;
  bool back = false;
  long segment = -1;  // a segment of a segmented control, found by its title
  std::optional<OutOfView> outOfView = std::nullopt;  // nothing on the screen answers, but this out of view does
};

// A key split as a path: the steps before the last (outermost first), the last (a name, title or
// picture, or a row step), and the N of a trailing "#N" (0 without one). None when a step is empty.
struct KeyPath {
  std::vector<std::string> steps;
  std::string last;
  long index = 0;
};

// ---- what every call does first (DriverCommands.cpp)

// What a refusal under a cover says: "WHAT lies under the window of SCREEN, which takes every touch".
std::string underCover(const std::string& what, const Window& cover);
// The result, with what the finger did first (a swipe) as its note.
Result withNote(Result result, const std::string& note);

// ---- finding a view (DriverFinding.cpp)

// Every view of the screen, topmost first: the window-level views, then the screen's own, each
// tree searched front to back (later subviews lie on top), then the title view of the navigation
// bar that shows (a search field there).
std::vector<std::shared_ptr<View>> roots(const CurrentScreen& cs);
std::shared_ptr<View> findIn(const std::shared_ptr<View>& view, const std::function<bool(const View&)>& match);
// Every view of the screen that matches, in the order findIn looks (topmost first).
std::vector<std::shared_ptr<View>> collect(const CurrentScreen& cs, const std::function<bool(const View&)>& match);
// The steps a path may name between the screen and a view, nearest first: table rows (as
// Row[S,R]) and named views.
std::vector<std::string> anchorsOf(const View& view);
bool stepMatches(const View& view, const std::string& step);
// Whether the steps (outermost first) are ancestors of the view, in that order outwards.
bool hasAnchors(const View& view, const std::vector<std::string>& steps);
// Shown and on the screen: what a user can see, and so what a name or title may reach.
bool onScreen(const View& v);
// The title a person refers to the view by: what it shows as text, without the pictures its text
// carries and the spaces that set them apart ("+5 紫电靴" of "[picture search_item] +5 紫电靴").
std::string titleKey(const View& v);
// Whether the key is the view's title: as it shows, as titleKey gives it, or with its pictures
// as show prints them.
bool titleAnswers(const View& v, const std::string& key);
// What a picture-only button or a picture shows, as a person refers to it: the picture's name,
// or the last part of its address ("home-card-1.png").
std::string pictureKey(const View& v);
// Whether the view covers no area of the screen: itself, or a panel it lies in, folded to
// nothing. Such a view is shown but no finger can reach it.
bool foldedAway(const View& view);
// Whether `inner` is `outer` or lies inside it.
bool within(const View* inner, const View* outer);
std::optional<KeyPath> splitKey(const std::string& key);
// What the key names on the screen: a view, a bar item or the back item; or, with the reason in
// `error`, nothing (and what out of view answers to it, when something does).
Target locate(const std::string& key, std::string* error, const Fits& fits = nullptr);

// ---- beyond the fold (DriverScrolling.cpp)

// What out of view answers to the key, when nothing on the screen does: a made view that a list
// holds below or above what shows, else a row a table has not made.
std::optional<OutOfView> locateOutOfView(const CurrentScreen& cs, const std::string& key, const Fits& fits);
// What a command that does not scroll says of a view out of view.
std::string outOfViewError(const std::string& key, const OutOfView& beyond);
// Where a row lies in its table (none once the table or the row is gone).
std::function<std::optional<Rect>()> rowPlace(const std::shared_ptr<TableView>& table, IndexPath row);
// Swipes the scroll view as a finger would, a stroke at most the height of what shows at a time,
// until the place lies within what shows or the content goes no further; says what it did in
// `note`.
Result swipeIntoView(const OutOfView& beyond, std::string& note);
// A finger scrolls first: when nothing on the screen answers to the key but a view out of view
// does, swipes it into view (said in `note`); the call that follows finds it on the screen.
Result scrollToReach(const std::string& key, const Fits& fits, std::string& note);
// "1 point", "32 points".
std::string pointsText(double points);

// ---- where a finger lands (DriverLanding.cpp)

std::string whoIs(const View& view);
// Whether `a` lies over `b` (neither inside the other): a later subview of their nearest common
// view, or in a window or alert higher up what lies on the screen (Stacking); the keyboard lies
// over every view.
bool liesOver(const View& a, const View& b);
// Why a finger cannot reach the view (`key` names it), or that part of it (in its own
// coordinates), or none when it can. The keyboard, where it is up, lies over everything.
std::optional<std::string> unreachable(View& view, const std::string& key,
                                       const std::optional<Rect>& part = std::nullopt);
// What a touch refused because `over` lies over the view says.
std::string underWhat(const std::string& key, const View& over);
// What a finger does where it lands: a tap, or a press held for a while.
struct Finger {
  // On another view that takes the touch there (window coordinates), where the one a key names
  // takes none: beneath it, or over it where it shows through that (a label under a clear button).
  std::function<bool(View& beneath, Point at, std::string* error)> beneath;
  // On the view itself: at a point of its own coordinates, or (none) at its centre.
  std::function<bool(View& view, std::optional<Point> at, std::string* error)> onView;
};
// The finger put down where it would land on the view (see landingOn).
Result fingerTouch(const std::shared_ptr<View>& view, const std::string& key, const Finger& finger);
// A tap where a finger would make it.
Result fingerTap(const std::shared_ptr<View>& view, const std::string& key);
// What lies over the view wherever a finger would touch it, and takes that touch; none when a
// finger reaches the view (or a view in it, or one beneath that takes the touch through it).
std::shared_ptr<View> coverOf(View& view);
// A finger's tap at the view's place, whatever takes it there: where something lies over the view
// the touch goes to that (`touched`: the cover a six-box password field shows its dots on, whose
// tap begins the field's editing); else as fingerTap.
Result tapWhereShown(const std::shared_ptr<View>& view, const std::string& key, std::shared_ptr<View>& touched);
// The view a finger put down on `view` at `point` (window coordinates) touches: the view itself
// when the topmost view there that takes touches is the view or lies in it, else the view beneath
// that takes them; none, with the reason, when something lies over it there, or when a disabled
// control is what the finger meets.
View* touchedAt(View& view, Point point, const std::string& key, std::string& error);

// ---- alerts and action sheets (DriverAlerts.cpp)

// The top alert's button of that title, tapped where it shows; a button in the part that scrolls
// is swiped into view first (said in the note).
Result tapAlertButton(const std::string& title);
// A finger's swipe up or down on the top alert's part that scrolls (its text, a sheet's choices).
Result swipeAlert(const std::string& direction, double distance);

}  // namespace driver

}  // namespace ui

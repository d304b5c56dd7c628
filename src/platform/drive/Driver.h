#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"

namespace ui {

class View;

// Drives the current screen as a user would, by the names screens give their views or by what
// the user reads on them. Tests and `vorn` use the same calls, so a test and a script see the
// same app. Each call does its step and returns; the caller turns the run loop (to let
// appearance calls, completions and replies arrive). Every call that stands for a finger keeps
// one rule before it acts (reach): while an alert shows, only the alert takes input, as on the
// phone, and what lies under a cover (the gesture lock, laid over everything) takes none: its
// bars, lists, pickers and pages no more than its views. Every kind of touch goes where a finger's would: to the topmost
// view at its point that takes touches. The keyboard, where it is up, lies over everything and
// takes every touch on it: a view, segment, row or tab under it, as one under anything else that
// takes the touch, is not touched, and the failure says what covers it. A view that takes no
// touches itself (a text, a picture) is touched through what takes them where it shows: what lies
// beneath it, or what lies over it where it shows through that (a text under the clear button laid
// over it); a text that what is drawn over it hides is not reached.
//
// A finger scrolls first: every call that names a view or a row reaches one that a list holds
// below or above the fold, wholly or in part, by swiping the list up or down until the whole row
// it lies in shows (the view itself, where it lies in no row or the row is taller than the list
// shows), the rows the table makes on the way made by its data source; the result's note says so.
// Where the list does not scroll it into view, the call says where it lies, and where nothing
// answers, that it is neither on the screen nor below the fold.
//
// A name (or title) that several shown views answer to is an error that lists them by paths
// that tell them apart; every call takes such a path: steps from the outside in, separated by
// '/', each the name of an enclosing view or a table row as Row[SECTION,ROW], then the name or
// title, maybe followed by #N (the N-th, from 1, of those still alike):
// "Row[2,1]/strTextField", "buyPanel/orderButton", "orderButton#2".
class Driver {
 public:
  struct Result {
    bool ok = true;
    std::string error;
    // What the finger did first, for the person driving ("swiped tableView up 132 points to bring
    // 意见反馈 into view"); empty when nothing.
    std::string note = {};
    explicit operator bool() const { return ok; }
    static Result success() { return {}; }
    static Result failure(std::string message) { return {false, std::move(message)}; }
  };

  // What a call that stands for a finger touches, for the rule it keeps first (reach): a view or
  // bar item by its key, as tap takes it (`fits`: what the key may name, a table or a field); the
  // screen shown (its view, its navigation bar, its lists, what a shortcut of it opens); its tab
  // bar; the view being edited, whose keyboard's keys a finger presses; or the alert on top.
  struct Touch {
    enum class On { Key, Screen, Tabs, Editing, Alert };
    On on = On::Screen;
    std::string key = {};
    std::function<bool(const View&)> fits = nullptr;
    // The text field or text view of that key, as type finds it.
    static Touch typingInto(const std::string& key);
  };
  // The rule every call that stands for a finger keeps before it acts, as a finger meets what lies
  // on the screen (Stacking): an alert in front takes every touch, and what lies under a cover (a
  // window laid over everything, the gesture lock) takes none, while the cover and the alerts its
  // screen raised take theirs. Within the app's window too, what lies over the screen and takes the
  // touches there (the first-run guide, the advertisement, a picture browser laid on the window; an
  // overlay that keeps touches from the whole stack) leaves nothing of the screen to a finger where
  // it covers both the screen's view and its navigation bar, and a bar item, the back item or the
  // tab bar to none where it covers them. Success when a finger reaches what `touch` names; else
  // the failure says what lies over it ("payButton lies under the window of
  // MeGusturePassWordLoginController, which takes every touch", "IndexStartViewController lies
  // under scrollView of IntroductionViewController, which takes every touch"). The calls below keep
  // it, and so must any act that stands for a finger without a call of its own (vorn's shortcuts:
  // search, login, a pick in the photo picker).
  static Result reach(const Touch& touch);

  // Taps the view or bar item of that name, or else the one whose title shows that text (a
  // segment's title taps that segment).
  static Result tap(const std::string& nameOrTitle);
  // Taps one segment of the segmented control of that name: by its index from 0 (a whole number
  // below the count of segments), else by its title.
  static Result tapSegment(const std::string& name, const std::string& indexOrTitle);
  // How a finger's typing is paced: the turns of the run loop its caller gives the app, so that the
  // screen answers the tap before the keys, and each key before the next, as on the phone. Each
  // returns false when the app did not come to rest (the caller says why), which stops the typing.
  // Unset, each runs what is posted and due on the run loop, without moving the clock.
  struct Pace {
    // After the tap that begins the editing: the keyboard's rise and what the screen does about it,
    // the delays it posts included.
    std::function<bool()> afterTap;
    // After each key: the replies that arrived meanwhile handled.
    std::function<bool()> afterKey;
  };
  // Types as a finger does: taps the text field or text view unless it is being edited (where
  // something lies over it, the tap goes to that, as a finger's does: the dots of a password field
  // of six boxes), lets the screen answer (pace.afterTap), then gives each character as a keystroke of its own through the
  // field's delegate (a text view takes them at its end), pace.afterKey after each. Only the keys
  // the entry's keyboard has are typed (ui::keyboardHasKey; a text view's return key gives a new
  // line): a text with a character the keyboard lacks is refused whole, untapped. Nothing is
  // typed into an entry that does not begin editing at the tap, that gave the editing up while the
  // screen answered, that lies hidden under another screen (the one the tap opened, say), or that
  // lies under the keyboard or outside the part of the screen that shows (under a bar, cut off by
  // the list it lies in): the failure says which.
  static Result type(const std::string& name, const std::string& text, const Pace& pace = {});
  // Empties the text field through its delegate: its clear button when it shows one, else
  // select-all and delete; a text view at once. It is readied as for type (an empty one is left
  // alone, untapped).
  static Result clear(const std::string& name, const Pace& pace = {});
  // The return key of the text field or text view being edited; of the named one, readied as for
  // type. A text field's asks its delegate; a text view's gives it a new line.
  static Result pressReturn(const std::string& name = {}, const Pace& pace = {});
  // Answers the top alert or action sheet with the button of that title, tapped where it shows
  // (AlertLayout); one in the part that scrolls (many buttons, a sheet's choices) is swiped into
  // view first, as a finger would (the note says so).
  static Result answerAlert(const std::string& buttonTitle);
  // The back item of the current screen, else its left (close) item; without either, the failure
  // names the bar items the screen shows.
  static Result back();
  // Taps tab `index` (from 0) of the tab bar that shows, or the tab with that title.
  static Result tab(const std::string& indexOrTitle);
  static Result tab(std::size_t index);

  // Taps row ROW of section SECTION of the table of that name (empty: the first table that
  // shows), swiping it into view first as a finger would (the note says so); for a picker wheel,
  // turns component SECTION to row ROW.
  static Result selectRow(const std::string& name, long section, long row);
  // Drags the named view (or one that shows that title) the way a finger swipes: "left",
  // "right", "up" or "down", by `distance` points (0: two thirds of the view). A scroll view or
  // table scrolls (content follows the finger), a pan or swipe recogniser takes it, a pager
  // turns its page; a swipe down on a table with a refresh header pulls it. While an alert or
  // action sheet shows, "alert" names it: a swipe up or down scrolls its text (a sheet's choices)
  // when it is too long for the screen.
  static Result swipe(const std::string& nameOrTitle, const std::string& direction, double distance = 0);
  // A finger drawn over the named view through the centres of its named subviews, in order
  // (the points of a gesture grid, say), and lifted at the last. A view that takes no touches (a
  // grid locked out) lets the finger through to what lies beneath it, which draws nothing.
  static Result trace(const std::string& name, const std::vector<std::string>& through);
  // A finger held on the view of that name (or title) until its long press begins, then lifted
  // (TouchDriver::longPress): `pass` lets the app's time go by meanwhile (PressHold::pass; unset,
  // a manual clock moves on). A view that no long press takes is not touched: the failure says so.
  static Result press(const std::string& nameOrTitle, const std::function<bool(double seconds)>& pass = nullptr);
  // A left swipe on a table row (showing its delete button), or a right swipe putting it away;
  // the row swiped into view first, as for selectRow.
  static Result swipeRow(const std::string& name, long section, long row, const std::string& direction);
  // A tap on a link of the page that the web view of that name shows: the view loads the address
  // as a clicked link (its delegate decides, as for a user's tap).
  static Result followLink(const std::string& name, const std::string& url);

  // The path by which the calls above find this shown view (its name when that is enough, a
  // table row's cell as Row[S,R]); none for a view with neither name nor title.
  static std::optional<std::string> idOf(const std::shared_ptr<View>& view);
  // The same for a view of a row the table has not made, read out of view (TableView::
  // readRowOutOfView): the row ("Row[3,0]"), or the path through it to the view's name, title or
  // picture ("Row[3,0]/titleLabel").
  static std::optional<std::string> idOfRowOutOfView(const View& view, IndexPath row);

  // What lies over the shown view wherever a finger would touch it and takes that touch (another
  // screen put over it, a wheel's panel, the dots a password field shows); none when a finger
  // reaches the view.
  static std::shared_ptr<View> coverOf(const std::shared_ptr<View>& view);

  // The view on screen with that name (or shown title); none, with the reason, otherwise.
  // Where several answer to it, `fits` picks among them when it leaves one.
  static std::shared_ptr<View> findOnScreen(const std::string& nameOrTitle, std::string* error = nullptr,
                                            const std::function<bool(const View&)>& fits = nullptr);
  template <class T>
  static std::shared_ptr<T> findOnScreen(const std::string& nameOrTitle, std::string* error = nullptr) {
    return std::dynamic_pointer_cast<T>(
        findOnScreen(nameOrTitle, error, [](const View& v) { return dynamic_cast<const T*>(&v) != nullptr; }));
  }
};

}  // namespace ui

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;

// Drives the current screen as a user would, by the names screens give their views or by what
// the user reads on them. Tests and `vorn` use the same calls, so a test and a script see the
// same app. Each call does its step and returns; the caller turns the run loop (to let
// appearance calls, completions and replies arrive). While an alert shows, only the alert
// takes input, as on the phone.
class Driver {
 public:
  struct Result {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static Result success() { return {}; }
    static Result failure(std::string message) { return {false, std::move(message)}; }
  };

  // Taps the view or bar item of that name, or else the one whose title shows that text.
  static Result tap(const std::string& nameOrTitle);
  // Focuses the text field (a tap) unless it is being edited, then types the text character by
  // character through its delegate. A text view takes the text at its end.
  static Result type(const std::string& name, const std::string& text);
  // Empties the text field through its delegate: its clear button when it shows one, else
  // select-all and delete. A text view is emptied at once.
  static Result clear(const std::string& name);
  // The return key of the text field being edited (or of the named one).
  static Result pressReturn(const std::string& name = {});
  // Answers the top alert or action sheet with the button of that title.
  static Result answerAlert(const std::string& buttonTitle);
  // The back item of the current screen, else its left (close) item.
  static Result back();
  // Taps tab `index` (from 0) of the tab bar that shows, or the tab with that title.
  static Result tab(const std::string& indexOrTitle);
  static Result tab(std::size_t index);

  // Taps row ROW of section SECTION of the table of that name (empty: the first table that
  // shows), scrolling it into view first as a user would; for a picker wheel, turns component
  // SECTION to row ROW.
  static Result selectRow(const std::string& name, long section, long row);
  // Drags the named view (or one that shows that title) the way a finger swipes: "left",
  // "right", "up" or "down", by `distance` points (0: two thirds of the view). A scroll view or
  // table scrolls (content follows the finger), a pan or swipe recogniser takes it, a pager
  // turns its page; a swipe down on a table with a refresh header pulls it.
  static Result swipe(const std::string& nameOrTitle, const std::string& direction, double distance = 0);
  // A finger drawn over the named view through the centres of its named subviews, in order
  // (the points of a gesture grid, say), and lifted at the last.
  static Result trace(const std::string& name, const std::vector<std::string>& through);
  // A left swipe on a table row (showing its delete button), or a right swipe putting it away.
  static Result swipeRow(const std::string& name, long section, long row, const std::string& direction);
  // A tap on a link of the page that the web view of that name shows: the view loads the address
  // as a clicked link (its delegate decides, as for a user's tap).
  static Result followLink(const std::string& name, const std::string& url);

  // The view on screen with that name (or shown title); none, with the reason, otherwise.
  static std::shared_ptr<View> findOnScreen(const std::string& nameOrTitle, std::string* error = nullptr);
  template <class T>
  static std::shared_ptr<T> findOnScreen(const std::string& nameOrTitle, std::string* error = nullptr) {
    return std::dynamic_pointer_cast<T>(findOnScreen(nameOrTitle, error));
  }
};

}  // namespace ui

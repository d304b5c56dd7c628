// The built-in commands: what each does, what help says of it and the check of its arguments.
#include "vorn/Interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "vorn/AppHost.h"
#include "vorn/InterpreterInternal.h"
#include "vorn/OutsideCommands.h"

namespace vorn::cli::interpreter {

namespace {

// Builds the table that ties the name of each built-in command to its handler, its help, the check
// of its arguments and, for a finger's command, what it touches. A handler turns the words of a
// call into arguments, hands them to the Driver, the app host or the Interpreter, and reports
// failure by returning false, mostly with a text in error. The check has to accept a call before
// its handler sees it: several handlers index the words or dereference an optional without testing
// again. The small parsers at the top serve check and handler alike, so that both read a number
// the same way.
constexpr double kMaxWait = 30 * 24 * 3600;  // the longest `wait`: 30 days, past every lifetime the app keeps

// What the Driver did and says: its note goes with vorn's notes (a finger swiped a list first), a
// failure to `error`.
bool fromDriver(Interpreter& in, const ui::Driver::Result& r, std::string& error) {
  // Passed on before the outcome is looked at, so a swipe that did happen is reported even when
  // the command then fails.
  if (!r.note.empty()) in.note(r.note);
  // Written on failure alone; after a success error keeps whatever the caller had in it.
  if (!r) error = r.error;
  return r.ok;
}

// A whole number from 0, as a row or section is given.
bool wholeNumber(const std::string& text, long& value) {
  // Nine digits give at most 999999999, which fits a long of 32 bits, so the sum below cannot
  // overflow; a tenth digit is refused even when it is a leading zero. Without the test for empty,
  // no text at all would read as 0.
  if (text.empty() || text.size() > 9) return false;
  // Reset only after the length test, and filled digit by digit: "12x" returns false with 12 left
  // in value. A caller may use value only when the result is true.
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // For "207" value goes 2, 20, 207. Signs, points and spaces have already been refused as
    // non-digits.
    value = value * 10 + (c - '0');
  }
  return true;
}

// A finite number from 0 (seconds to wait, say), or none.
std::optional<double> numberFromZero(const std::string& text) {
  // strtod leaves end at the start of the text when it reads no number, else at the first
  // character it did not use.
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be the number: "abc" leaves end at the start, and "1.5s" leaves it at the
  // s. The finite test is needed because strtod itself accepts "inf" and "nan", and turns an
  // overflow such as "1e999" into infinity.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

// A swipe's length in points (more than 0), or none.
std::optional<double> points(const std::string& text) {
  // Narrows numberFromZero by refusing 0 as well, so "0" gives none while "0.5" gives 0.5. That
  // leaves 0 free for the swipe handler to mean that no length was given.
  auto value = numberFromZero(text);
  return value && *value > 0 ? value : std::nullopt;
}

// Exact lower-case words only. The swipe check relies on it, so a direction word in the plain form
// reaches the Driver as one of these four.
bool isDirection(const std::string& word) {
  return word == "left" || word == "right" || word == "up" || word == "down";
}

// Serves both expect (wanted is true) and expect-not (wanted is false). The match is a plain
// substring search over the whole screen text: case counts, and a piece of a word or of a line is
// enough.
bool expectShown(Interpreter& in, const Interpreter::Call& c, std::string& error, bool wanted) {
  const std::string text = Interpreter::textArgument(c.rest);
  const std::string screen = in.screenText();
  // Found and wanted must agree. A text that is absent gives false, which equals a wanted of
  // false, so expect-not passes and expect goes on to build the error.
  if ((screen.find(text) != std::string::npos) == wanted) return true;
  error = (wanted ? "the screen does not show \"" : "the screen shows \"") + text + "\"; it is:\n";
  // Copies the screen into the error with each line set off by a bar. For "a\nb" the first turn
  // takes 0 to 1 and adds "a" with its line break, the second starts at 2, takes "b" without one,
  // and leaves at at 4, past the size of 3, which ends the loop.
  for (std::size_t at = 0; at < screen.size();) {
    auto end = screen.find('\n', at);
    // The last line may have no line break; taking the size as its end keeps it in the message and
    // makes the step below go past the end.
    if (end == std::string::npos) end = screen.size();
    error += "  | " + screen.substr(at, end - at) + (end < screen.size() ? "\n" : "");
    at = end + 1;
  }
  // A screen that ends in a line break leaves one at the end of the message, and an empty screen
  // leaves the one after "it is:". One is dropped, so the message does not end in a bare line
  // break.
  if (!error.empty() && error.back() == '\n') error.pop_back();
  return false;
}

// Shared by the help entry and the check's error, so the two show the same form.
const char* const kSelectForm = "select NAME SECTION ROW";

// Used by the check's error. The help entry spells its forms out itself and adds the one for an
// alert, which the check lets through as a plain swipe whose NAME is the word alert; a change of
// the forms has to be made in both places.
const char* const kSwipeForm = "swipe NAME left|right|up|down [POINTS] or swipe NAME SECTION ROW left|right";

}  // namespace

// The table is built on the first call and lives until the program ends; later calls return the
// same map by reference, so an entry added to it is seen by all who ask afterwards. Entries are
// filled by position: handler, help, looksOnly, check, touches. Those left out at the end take the
// defaults of Command, so an entry without the last one touches nothing. A map keeps the names
// sorted, whatever the order below.
std::map<std::string, Command>& commands() {
  static std::map<std::string, Command> table = {
      {"show",
       {[](Interpreter& in, const Interpreter::Call& c, std::string&) {
          // Flags count wherever they stand among the words, and a repeated one changes nothing.
          // Unknown words need no care here, since the check refuses them.
          const auto has = [&](const char* flag) { return std::find(c.words.begin(), c.words.end(), flag) != c.words.end(); };
          const bool all = has("--all");
          // A line break is added to the JSON only; the text form is written just as screenText
          // returns it.
          in.out() << (has("--json") ? in.screenJson(all) + "\n" : in.screenText(all));
          // Pushes the output out now rather than when a buffer fills, so a program reading it
          // through a pipe has the screen before the next command runs.
          in.out().flush();
          return true;
        },
        {"show [--json] [--all]",
         "Prints the screen as text: the screen's class, the navigation bar, one line per view on the\n"
         "screen (kind, name, text in double quotes, details and flags), table rows as\n"
         "Row [SECTION,ROW], the tab bar, and what lies over the screen (warning bars, toasts,\n"
         "overlays, alerts). A view's name is what every command takes to reach it. Lines that begin\n"
         "\"(gone) \" are toasts and warning bars the last command raised that went away while it\n"
         "settled, or while a `wait` after it let time pass. Views off the screen (the pages of a\n"
         "pager beside the one shown, a list's rows below the fold) are left out; --all adds them, flagged\n"
         "off-screen, the rows a table has not made included (read from its data source).\n"
         "--json prints it as one JSON object for other programs: {\"screen\", \"nav\", \"views\", \"tabs\",\n"
         "\"over\", \"keyboard\", \"overlays\", \"gone\", \"alert\", \"stacking\"}: \"stacking\" lists what lies\n"
         "over the screen bottom to top, as show does (\"over\" for each of \"over\", \"keyboard\",\n"
         "\"overlays\", \"alert\"), and the top alert is \"covered\" while a cover (the lock) lies over\n"
         "it; each view has \"id\" (the name or path every\n"
         "command takes), \"kind\", \"name\", \"text\", \"frame\" {x, y, width, height}, \"enabled\",\n"
         "\"selected\", \"details\", \"flags\" and \"children\". Every frame is in screen points: x and\n"
         "y from the top left corner of the screen, wherever the view lies in the tree (a table row's\n"
         "views included). vorn's notes (\"vorn: ...\") go to standard error, so that the output of\n"
         "show --json is the JSON alone."},
        true,
        [](const Interpreter::Call& c, std::string& error) {
          // No words at all also pass, since both flags are optional; the first unknown word ends
          // the check.
          for (const auto& word : c.words) {
            if (word == "--json" || word == "--all") continue;
            error = "usage: show [--json] [--all]";
            return false;
          }
          return true;
        }}},
      {"tap",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          // The rest of the command is used, not its first word, so a title with spaces in it
          // needs no quotes.
          return fromDriver(in, ui::Driver::tap(Interpreter::textArgument(c.rest)), error);
        },
        {"tap NAME",
         "Taps the view, bar item or back item of that name, else the one that shows that title (a\n"
         "segment's title taps that segment). When several shown views answer to it, the command\n"
         "fails and lists them by paths that tell them apart, such as Row[2,1]/strTextField or\n"
         "orderButton#2; every command takes such a path where it takes a NAME. A view that a list\n"
         "holds below (or above) the fold, wholly or in part, is swiped into view first, the whole row\n"
         "it lies in, as a finger would, and vorn says so on standard error (\"vorn: swiped tableView\n"
         "up 132 points to bring 意见反馈 into view\"); so does every command that names a view. A\n"
         "view that the keyboard covers, or anything else that takes the touch, is not tapped: the\n"
         "command fails saying what covers it (so do segment, select, tab and the other touches)."},
        false, Interpreter::atLeast(1, "tap NAME"), Interpreter::throughTheDriver()}},
      {"type",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          // Only the name is split off; the text is taken from the rest as written. Joining the
          // words again would lose runs of spaces, so "type remark a  b" would no longer type
          // both.
          auto [name, text] = Interpreter::firstWord(c.rest);
          return fromDriver(in, ui::Driver::type(name, Interpreter::textArgument(text), in.typingPace()), error);
        },
        {"type NAME TEXT",
         "Types TEXT into the text field or text view NAME as a finger does. It taps the field (unless it\n"
         "is being edited already; one below the fold is swiped into view first, as for tap) and lets\n"
         "the screen answer before the first key: the keyboard rises, and the delays the screen posts\n"
         "run out as after any command (with --clock real vorn waits for them as they fall due; run at\n"
         "once, the clock does not move and only the replies on their way arrive). Then it gives TEXT\n"
         "key by key, as the keyboard does: the field's delegate sees each key and may refuse it, and\n"
         "between two keys the replies that arrived are handled (the clock does not move), so that a\n"
         "page that asks the marketplace at each key asks it for each. Only keys the field's keyboard\n"
         "has are typed: a number pad's digits, a phone pad's digits and + * #, a decimal pad's digits\n"
         "and the point, a letters keyboard's every character but the controls (Chinese through its\n"
         "input method); a TEXT with any other is not typed at all, nor the field tapped. Nothing is\n"
         "typed, and the command fails saying why, into a field that does not begin editing at the\n"
         "tap, that gave the editing up while the screen answered, that lies hidden under another\n"
         "screen (the home's searchBar opens the search page over itself: type into its\n"
         "searchTextField), or that lies under the keyboard or outside the part of the screen that\n"
         "shows (under a bar, cut off by its list): a user would type blind. Keys after one that\n"
         "brings up an alert or ends the editing are not typed either."},
        false, Interpreter::atLeast(2, "type NAME TEXT"), Interpreter::throughTheDriver()}},
      {"clear",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          return fromDriver(in, ui::Driver::clear(Interpreter::textArgument(c.rest), in.typingPace()), error);
        },
        {"clear NAME",
         "Empties the text field NAME: its clear button when it shows one, else select-all and delete; a\n"
         "text view is emptied at once. The field is tapped first and must then take the typing, as for\n"
         "type; an empty one is left alone."},
        false, Interpreter::atLeast(1, "clear NAME"), Interpreter::throughTheDriver()}},
      {"return",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          // NAME may be left out, which is why this entry has a null check where its neighbours
          // ask for words. It is left to the Driver to settle which field is meant then.
          return fromDriver(in, ui::Driver::pressReturn(Interpreter::textArgument(c.rest), in.typingPace()), error);
        },
        {"return [NAME]",
         "Presses the return key of the text field or text view being edited, or of NAME, which is\n"
         "tapped first unless it is being edited and must then take the typing, as for type. A text\n"
         "view takes it as a new line."},
        false, nullptr, Interpreter::throughTheDriver()}},
      {"select",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          long section = 0;
          long row = 0;
          // The results are ignored here because the check has already run the same parser over
          // both words and made sure there are three.
          wholeNumber(c.words[1], section);
          wholeNumber(c.words[2], row);
          return fromDriver(in, ui::Driver::selectRow(c.words[0], section, row), error);
        },
        {kSelectForm,
         "Taps row ROW of section SECTION of the table NAME, swiping it into view first as a finger\n"
         "would (vorn says so on standard error); for a picker, turns its component SECTION to row ROW."},
        false,
        [](const Interpreter::Call& c, std::string& error) {
          long number = 0;
          // The count is tested first, which keeps the two indexes within the words. One variable
          // serves both numbers, as only the verdict matters here; the handler parses them again
          // for their values.
          if (c.words.size() == 3 && wholeNumber(c.words[1], number) && wholeNumber(c.words[2], number)) return true;
          error = std::string("usage: ") + kSelectForm + " (SECTION and ROW are numbers from 0)";
          return false;
        },
        Interpreter::throughTheDriver()}},
      {"segment",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          // Takes separate words, not the rest of the command, so a title with a space has to be
          // quoted to stay one word; unquoted it makes three words, which the check for exactly
          // two turns down.
          return fromDriver(in, ui::Driver::tapSegment(c.words[0], c.words[1]), error);
        },
        {"segment NAME INDEX|TITLE",
         "Taps one segment of the segmented control NAME: by its index from 0 (a whole number below the\n"
         "count of its segments, whatever the segments' titles), else by its title."},
        false, Interpreter::exactly(2, "segment NAME INDEX|TITLE"), Interpreter::throughTheDriver()}},
      {"swipe",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          long section = 0;
          long row = 0;
          // Four words with two whole numbers in the middle are the row form: "swipe list 0 2
          // left" is row 2 of section 0. The other calls the check accepts have two or three words
          // and fall through to the plain swipe.
          if (c.words.size() == 4 && wholeNumber(c.words[1], section) && wholeNumber(c.words[2], row))
            return fromDriver(in, ui::Driver::swipeRow(c.words[0], section, row, c.words[3]), error);
          // 0 tells the Driver that no length was given: "swipe list up" passes 0 and "swipe list
          // up 120" passes 120. A typed 0 cannot be mistaken for it, because the check refuses
          // that.
          const double distance = c.words.size() == 3 ? points(c.words[2]).value_or(0) : 0;
          return fromDriver(in, ui::Driver::swipe(c.words[0], c.words[1], distance), error);
        },
        {"swipe NAME left|right|up|down [POINTS] | swipe NAME SECTION ROW left|right | swipe alert up|down [POINTS]",
         "Drags the view NAME as a finger swipes (scrolling, paging, pulling a table to refresh), by\n"
         "POINTS (default two thirds of the view); the second form reveals (left) or hides (right) a\n"
         "table row's delete button. A view or row that a list holds below (or above) the fold is\n"
         "swiped into view first, as for tap. While an alert or action sheet shows, swipe alert up\n"
         "(or down) scrolls its text (a sheet's choices) when it is too long for the screen; show then\n"
         "ends its line with where it stands, such as (scrolls: message lines 1-14 of 30)."},
        false,
        [](const Interpreter::Call& c, std::string& error) {
          const auto& w = c.words;
          long number = 0;
          // The row form is tried first, so that "swipe list 0 2 up" is told about its direction.
          // Four words whose middle ones are not numbers, as in "swipe list a 2 left", go on to
          // the next branch and get the usage.
          if (w.size() == 4 && wholeNumber(w[1], number) && wholeNumber(w[2], number)) {
            if (w[3] == "left" || w[3] == "right") return true;
            error = "a row is swiped left or right, not " + w[3];
          } else if (w.size() != 2 && w.size() != 3) {
            error = std::string("usage: ") + kSwipeForm;
          } else if (!isDirection(w[1])) {
            error = "a swipe goes left, right, up or down, not " + w[1];
          } else if (w.size() == 3 && !points(w[2])) {
            // Reached for a third word such as "0", "-5" or "12pt", none of which is a length
            // above 0.
            error = "not a number of points: " + w[2];
          } else {
            // What is left is a NAME, a valid direction and perhaps a length. Whether a view of
            // that name exists is for the Driver to find out when the command runs.
            return true;
          }
          return false;
        },
        Interpreter::throughTheDriver()}},
      {"trace",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          // The first word is the view, the others are its parts in drawing order: "trace grid a b
          // c" passes grid and the list a, b, c. The check's minimum of two words leaves at least
          // one part in the list.
          return fromDriver(
              in, ui::Driver::trace(c.words[0], std::vector<std::string>(c.words.begin() + 1, c.words.end())), error);
        },
        {"trace NAME POINT [POINT...]",
         "Draws a finger over the view NAME through the centres of its named parts in order and lifts\n"
         "it at the last: the points of a gesture grid, such as\n"
         "  trace gesturePassWord gestureButton0 gestureButton1 gestureButton2 gestureButton5\n"
         "A grid that takes no touches (locked out) refuses the drawing, as it does a finger's."},
        false, Interpreter::atLeast(2, "trace NAME POINT [POINT...]"), Interpreter::throughTheDriver()}},
      {"press",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          // The Driver is handed a way to let time pass, so the hold goes through the same in.wait
          // as the wait command. The callback refers to the Interpreter by reference and must not
          // be kept beyond its life.
          return fromDriver(in, ui::Driver::press(Interpreter::textArgument(c.rest), [&in](double seconds) { return in.wait(seconds); }),
                            error);
        },
        {"press NAME",
         "Holds a finger on the view NAME until its long press begins, then lifts it: half a second, or\n"
         "as long as the screen asks (the goods' picture browser a second). The picture viewers offer to\n"
         "save their picture so. The app's clock moves on meanwhile as wait moves it, the timers that\n"
         "fall due firing (with --clock real vorn waits that long); run at once, the clock moves by the\n"
         "hold alone, and the delays after the lift do not run out. A view below the fold is swiped into\n"
         "view first, as for tap; one that no long press takes fails the command and is not touched."},
        false, Interpreter::atLeast(1, "press NAME"), Interpreter::throughTheDriver()}},
      {"link",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          auto [name, url] = Interpreter::firstWord(c.rest);
          // Any quotes are taken off first, because the test that follows looks at the very first
          // character: rfind from position 0 can match nowhere else. With a base set, "/goods/1"
          // gets the base put in front; an address that starts otherwise, or any address while the
          // base is empty, goes on as typed.
          std::string address = Interpreter::textArgument(url);
          // An address as show prints it, relative to the marketplace.
          if (address.rfind('/', 0) == 0 && !ui::Renderer::addressBase().empty())
            address = ui::Renderer::addressBase() + address;
          return fromDriver(in, ui::Driver::followLink(name, address), error);
        },
        {"link NAME URL",
         "Taps a link to URL on the page the web view NAME shows (its delegate decides, as for a user).\n"
         "An address that starts with / is one of the marketplace's, as show prints them."},
        false, Interpreter::atLeast(2, "link NAME URL"), Interpreter::throughTheDriver()}},
      {"alert",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          return fromDriver(in, ui::Driver::answerAlert(Interpreter::textArgument(c.rest)), error);
        },
        {"alert BUTTON",
         "Answers the alert or action sheet on top with the button of that title, tapped where it shows;\n"
         "a sheet's choice below the fold is swiped into view first."},
        false, Interpreter::atLeast(1, "alert BUTTON"), Interpreter::throughTheDriver()}},
      {"back",
       {[](Interpreter& in, const Interpreter::Call&, std::string& error) { return fromDriver(in, ui::Driver::back(), error); },
        {"back",
         "Taps the back item of the screen, else its left (close) item. A screen with neither (the search\n"
         "page, which its 取消 closes) fails the command, which names the bar items it shows."},
        false, Interpreter::noArguments("back"), Interpreter::throughTheDriver()}},
      {"tab",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          return fromDriver(in, ui::Driver::tab(Interpreter::textArgument(c.rest)), error);
        },
        {"tab N|TITLE", "Taps tab N (from 0) of the tab bar that shows, or the tab with that title."},
        false, Interpreter::atLeast(1, "tab N"), Interpreter::throughTheDriver()}},
      {"wait",
       {[](Interpreter& in, const Interpreter::Call& c, std::string&) { return in.wait(*numberFromZero(c.words[0])); },
        {"wait SECONDS",
         "Lets SECONDS pass on the app's clock (at most 30 days), for when time itself is the point (a\n"
         "countdown, a day, a reply the marketplace gives later); every other command already waits out\n"
         "the short delays after it (unless run at once). With --clock jump (the default) the clock\n"
         "moves at once, timers firing in order, each at its own time, and the app let become idle on\n"
         "the way; it stops at exactly that time. With --clock real it waits that long."},
        false,
        [](const Interpreter::Call& c, std::string& error) {
          // The handler dereferences numberFromZero of the first word without a test, so this
          // check must refuse a missing word as well as one that is no number.
          if (c.words.size() != 1) {
            error = "usage: wait SECONDS";
            return false;
          }
          auto value = numberFromZero(c.words[0]);
          if (!value) {
            error = "not a number of seconds: " + c.words[0];
            return false;
          }
          // The limit itself is allowed: 30 * 24 * 3600 is 2592000, so "wait 2592000" passes and
          // "wait 2592000.5" does not.
          if (*value > kMaxWait) {
            // The cast makes the message read 2592000; to_string of the double would add six
            // decimals.
            error = "wait is at most " + std::to_string(static_cast<long long>(kMaxWait)) + " seconds (30 days): " +
                    c.words[0];
            return false;
          }
          return true;
        }}},
      {"at-once",
       {[](Interpreter& in, const Interpreter::Call& c, std::string&) { return in.runAtOnce(c.rest); },
        {"at-once COMMAND",
         "Runs COMMAND and returns right after its own work (the replies it waits for included),\n"
         "without letting the short delays after it run out: the app's clock moves only by wait (and by\n"
         "the hold of a press), so that `at-once tap nextBtn; wait 0.4; show` shows the screen 0.4\n"
         "seconds after the tap.\n"
         "vorn --at-once runs every command so."},
        true,
        [](const Interpreter::Call& c, std::string& error) {
          auto [name, rest] = Interpreter::firstWord(c.rest);
          // These names are refused before the command is looked up. quit has no handler that
          // could be run, include stands for a whole script, and at-once inside itself would add
          // nothing.
          if (name.empty() || name == "include" || name == "quit" || name == "at-once") {
            error = "usage: at-once COMMAND (a command other than include, quit and at-once)";
            return false;
          }
          // The inner command's own check runs now, with its own error: "at-once wait x" fails
          // here as "wait x" would. As at-once is refused above, this goes only one level deep.
          return Interpreter::check(c.rest, error);
        }}},
      {"open",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          return openInApp(in, Interpreter::textArgument(c.rest), error);
        },
        {"open URL",
         "Opens URL in the app, as the system does for a link of the app's own schemes (bVorn://…) or an\n"
         "outside app's return; it fails when the app does not take the address, and says so when the app\n"
         "takes it but does nothing with it (as while a screen is presented over the tabs)."},
        false, Interpreter::atLeast(1, "open URL")}},
      {"push",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          // Parsed a second time, since a check can hand nothing on to its handler. The result is
          // dereferenced untested below because the check has parsed the same text into an object.
          auto json = platform::parseJson(Interpreter::textArgument(c.rest));
          return in.app().receiveRemoteNotification(platform::Value(std::move(*json)), error);
        },
        {"push JSON",
         "A remote notification with that payload reaches the running app (vorn --push JSON launches the\n"
         "app from one instead). The README tells the payload's fields."},
        false,
        [](const Interpreter::Call& c, std::string& error) {
          // Gives a bare push the usage line instead of an error about JSON with nothing to quote.
          if (c.words.empty()) {
            error = "usage: push JSON";
            return false;
          }
          const auto text = Interpreter::textArgument(c.rest);
          auto json = platform::parseJson(text);
          // Parsing alone is not enough: "[1]" is valid JSON but no payload, so it gets the same
          // error as a text that does not parse.
          if (json && json->is_object()) return true;
          error = "not a JSON object: " + text;
          return false;
        }}},
      {"active",
       {[](Interpreter& in, const Interpreter::Call&, std::string&) {
          // The app host's call gives no verdict here, so the command counts as done once it
          // returns; background works the same way.
          in.app().becomeActive();
          return true;
        },
        {"active", "The app comes back from the background and becomes active (when active, after a short interruption)."},
        false, Interpreter::noArguments("active")}},
      {"background",
       {[](Interpreter& in, const Interpreter::Call&, std::string&) {
          in.app().enterBackground();
          return true;
        },
        {"background", "The app resigns active and goes to the background."},
        false, Interpreter::noArguments("background")}},
      {"expect",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) { return expectShown(in, c, error, true); },
        {"expect TEXT",
         "Fails (and with it the script) unless the screen, as show prints it, contains TEXT; the\n"
         "error shows the screen."},
        true, Interpreter::atLeast(1, "expect TEXT")}},
      {"expect-not",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) { return expectShown(in, c, error, false); },
        {"expect-not TEXT", "Fails when the screen, as show prints it, contains TEXT."},
        true, Interpreter::atLeast(1, "expect-not TEXT")}},
      {"include",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          std::vector<Interpreter::ScriptCommand> script;
          // The script is loaded as a whole before its first command runs, so one that cannot be
          // loaded leaves the app untouched and puts the reason in error.
          if (!Interpreter::loadScript(in.file(c.words[0]), script, error)) return false;
          // Only the verdict of the nested run comes back: a failure in the included script fails
          // include too, but error is not filled in here.
          return in.runScript(script);
        },
        {"include FILE",
         "Runs the commands of the script FILE here, as if written in place (a name relative to the\n"
         "folder of the script that includes it, or to the current folder on a -c line or at the\n"
         "prompt), such as the first-run guide's swipes or a login:\n"
         "  include include/buyer-login.vorn"},
        false, Interpreter::exactly(1, "include FILE")}},
      {"help",
       {[](Interpreter& in, const Interpreter::Call& c, std::string&) {
          if (c.words.empty()) {
            in.out() << "Commands (help COMMAND tells more):\n" << Interpreter::commandList() << "\n" << Interpreter::quoting();
          } else {
            // Dereferenced without a test because the check has already looked the name up and
            // refused an unknown one.
            in.out() << *Interpreter::helpFor(c.words[0]);
          }
          return true;
        },
        {"help [COMMAND]", "Lists the commands and how a line is quoted, or tells what one command does."},
        true,
        [](const Interpreter::Call& c, std::string& error) {
          if (c.words.size() > 1) {
            error = "usage: help [COMMAND]";
            return false;
          }
          // The order matters: without words there is nothing to index, and the bare form that
          // lists the commands is valid.
          if (c.words.empty() || Interpreter::helpFor(c.words[0])) return true;
          error = "no command " + c.words[0] + " (help lists them)";
          return false;
        }}},
      {"quit",
       {nullptr, {"quit", "Ends the run: the app is told it terminates; the commands after it are not run."}, false,
        Interpreter::noArguments("quit")}},
  };
  // A caller that runs commands from this table has to deal with quit before calling a handler, as
  // its handler is null. The reference is to the table itself, not a copy.
  return table;
}

}  // namespace vorn::cli::interpreter

namespace vorn::cli {

std::string Interpreter::quoting() {
  return "How a line is read:\n"
         "  Commands are separated by ';' (and by the lines of a script, where '#' starts a comment line).\n"
         "  A ';' inside \"...\", '...', {...} or [...] separates nothing (a push's JSON stays whole),\n"
         "  nor does one written \\; (type remark a\\;b types a;b).\n"
         "  A command's words are separated by spaces. \"...\" makes one word of what it holds, where \\\"\n"
         "  is a quote, \\\\ a backslash, \\n a new line and \\t a tab; '...' makes one of what it holds\n"
         "  as written. Outside quotes a backslash is taken as written, but in \\;.\n"
         "  A TEXT (type NAME TEXT, expect TEXT, tap NAME, alert BUTTON, ...) is the rest of the command\n"
         "  as written, the spaces in it kept and those before and after it dropped; written as one\n"
         "  quoted word, it is what the quotes hold: type remark \"  a b\" keeps its two leading spaces,\n"
         "  type remark 'say \"hi\"' types the quotes. A quote that opens must close, in a TEXT too.\n";
}

}  // namespace vorn::cli

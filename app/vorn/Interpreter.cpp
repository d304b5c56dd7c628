#include "vorn/Interpreter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <utility>

#include "platform/core/Date.h"
#include "platform/core/Delays.h"
#include "platform/core/Json.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Renderer.h"
#include "vorn/AppHost.h"

namespace vorn::cli {

namespace {

constexpr double kWaitSlice = 0.1;           // app seconds between looks at I/O during `wait`
constexpr double kMaxWait = 30 * 24 * 3600;  // the longest `wait`: 30 days, past every lifetime the app keeps
constexpr double kSettlePoll = 0.05;         // real seconds between looks while the app is busy
constexpr double kAnnounceAfter = 2;         // real seconds of waiting before saying what for
constexpr int kMaxSettleSteps = 10000;       // delays a command lets run out, at most

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

double realNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// What the Driver did and says: its note goes to the output (a finger swiped a list first), a
// failure to `error`.
bool fromDriver(Interpreter& in, const ui::Driver::Result& r, std::string& error) {
  if (!r.note.empty()) in.note(r.note);
  if (!r) error = r.error;
  return r.ok;
}

// A whole number from 0, as a row or section is given.
bool wholeNumber(const std::string& text, long& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// A finite number from 0 (seconds to wait, say), or none.
std::optional<double> numberFromZero(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

// A swipe's length in points (more than 0), or none.
std::optional<double> points(const std::string& text) {
  auto value = numberFromZero(text);
  return value && *value > 0 ? value : std::nullopt;
}

bool isDirection(const std::string& word) {
  return word == "left" || word == "right" || word == "up" || word == "down";
}

struct Command {
  Interpreter::Handler handler;
  Interpreter::Help help;
  bool looksOnly = false;  // it only looks at the screen
  Interpreter::Check check = nullptr;
};

bool expectShown(Interpreter& in, const Interpreter::Call& c, std::string& error, bool wanted) {
  const std::string text = Interpreter::textArgument(c.rest);
  const std::string screen = in.screenText();
  if ((screen.find(text) != std::string::npos) == wanted) return true;
  error = (wanted ? "the screen does not show \"" : "the screen shows \"") + text + "\"; it is:\n";
  for (std::size_t at = 0; at < screen.size();) {
    auto end = screen.find('\n', at);
    if (end == std::string::npos) end = screen.size();
    error += "  | " + screen.substr(at, end - at) + (end < screen.size() ? "\n" : "");
    at = end + 1;
  }
  if (!error.empty() && error.back() == '\n') error.pop_back();
  return false;
}

const char* const kSelectForm = "select NAME SECTION ROW";
const char* const kSwipeForm = "swipe NAME left|right|up|down [POINTS] or swipe NAME SECTION ROW left|right";

std::map<std::string, Command>& commands() {
  static std::map<std::string, Command> table = {
      {"show",
       {[](Interpreter& in, const Interpreter::Call& c, std::string&) {
          const auto has = [&](const char* flag) { return std::find(c.words.begin(), c.words.end(), flag) != c.words.end(); };
          const bool all = has("--all");
          in.out() << (has("--json") ? in.screenJson(all) + "\n" : in.screenText(all));
          in.out().flush();
          return true;
        },
        {"show [--json] [--all]",
         "Prints the screen as text: the screen's class, the navigation bar, one line per view on the\n"
         "screen (kind, name, text in double quotes, details and flags), table rows as\n"
         "Row [SECTION,ROW], the tab bar, and what lies over the screen (warning bars, toasts,\n"
         "overlays, alerts). A view's name is what every command takes to reach it. Lines that begin\n"
         "\"(gone) \" are toasts and warning bars the last command raised that went away while it\n"
         "settled (or while `wait` let time pass). Views off the screen (the pages of a pager beside\n"
         "the one shown, a list's rows below the fold) are left out; --all adds them, flagged\n"
         "off-screen, the rows a table has not made included (read from its data source).\n"
         "--json prints it as one JSON object for other programs: {\"screen\", \"nav\", \"views\", \"tabs\",\n"
         "\"over\", \"overlays\", \"gone\", \"alert\"}; each view has \"id\" (the name or path every\n"
         "command takes), \"kind\", \"name\", \"text\", \"frame\" {x, y, width, height}, \"enabled\",\n"
         "\"selected\", \"details\", \"flags\" and \"children\". Every frame is in screen points: x and\n"
         "y from the top left corner of the screen, wherever the view lies in the tree (a table row's\n"
         "views included)."},
        true,
        [](const Interpreter::Call& c, std::string& error) {
          for (const auto& word : c.words) {
            if (word == "--json" || word == "--all") continue;
            error = "usage: show [--json] [--all]";
            return false;
          }
          return true;
        }}},
      {"tap",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          return fromDriver(in, ui::Driver::tap(Interpreter::textArgument(c.rest)), error);
        },
        {"tap NAME",
         "Taps the view, bar item or back item of that name, else the one that shows that title (a\n"
         "segment's title taps that segment). When several shown views answer to it, the command\n"
         "fails and lists them by paths that tell them apart, such as Row[2,1]/strTextField or\n"
         "orderButton#2; every command takes such a path where it takes a NAME. A view that a list\n"
         "holds below (or above) the fold is swiped into view first, as a finger would, and the\n"
         "output says so (\"vorn: swiped tableView up 132 points to bring 意见反馈 into view\")."},
        false, Interpreter::atLeast(1, "tap NAME")}},
      {"type",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          auto [name, text] = Interpreter::firstWord(c.rest);
          return fromDriver(in, ui::Driver::type(name, Interpreter::textArgument(text)), error);
        },
        {"type NAME TEXT",
         "Focuses the text field or text view NAME (as a tap does) and types TEXT into it key by key, as\n"
         "the keyboard does: the field's delegate sees each key and may refuse it. A field below the\n"
         "fold is swiped into view first, as for tap."},
        false, Interpreter::atLeast(2, "type NAME TEXT")}},
      {"clear",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          return fromDriver(in, ui::Driver::clear(Interpreter::textArgument(c.rest)), error);
        },
        {"clear NAME", "Empties the text field NAME: its clear button when it shows one, else select-all and delete."},
        false, Interpreter::atLeast(1, "clear NAME")}},
      {"return",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          return fromDriver(in, ui::Driver::pressReturn(Interpreter::textArgument(c.rest)), error);
        },
        {"return [NAME]", "Presses the return key of the text field being edited (or of the field NAME)."}}},
      {"select",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          long section = 0;
          long row = 0;
          wholeNumber(c.words[1], section);
          wholeNumber(c.words[2], row);
          return fromDriver(in, ui::Driver::selectRow(c.words[0], section, row), error);
        },
        {kSelectForm,
         "Taps row ROW of section SECTION of the table NAME, swiping it into view first as a finger\n"
         "would (the output says so); for a picker, turns its component SECTION to row ROW."},
        false,
        [](const Interpreter::Call& c, std::string& error) {
          long number = 0;
          if (c.words.size() == 3 && wholeNumber(c.words[1], number) && wholeNumber(c.words[2], number)) return true;
          error = std::string("usage: ") + kSelectForm + " (SECTION and ROW are numbers from 0)";
          return false;
        }}},
      {"segment",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          return fromDriver(in, ui::Driver::tapSegment(c.words[0], c.words[1]), error);
        },
        {"segment NAME INDEX|TITLE", "Taps one segment of the segmented control NAME: by its index from 0 or its title."},
        false, Interpreter::exactly(2, "segment NAME INDEX|TITLE")}},
      {"swipe",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          long section = 0;
          long row = 0;
          if (c.words.size() == 4 && wholeNumber(c.words[1], section) && wholeNumber(c.words[2], row))
            return fromDriver(in, ui::Driver::swipeRow(c.words[0], section, row, c.words[3]), error);
          const double distance = c.words.size() == 3 ? points(c.words[2]).value_or(0) : 0;
          return fromDriver(in, ui::Driver::swipe(c.words[0], c.words[1], distance), error);
        },
        {"swipe NAME left|right|up|down [POINTS] | swipe NAME SECTION ROW left|right",
         "Drags the view NAME as a finger swipes (scrolling, paging, pulling a table to refresh), by\n"
         "POINTS (default two thirds of the view); the second form reveals (left) or hides (right) a\n"
         "table row's delete button."},
        false,
        [](const Interpreter::Call& c, std::string& error) {
          const auto& w = c.words;
          long number = 0;
          if (w.size() == 4 && wholeNumber(w[1], number) && wholeNumber(w[2], number)) {
            if (w[3] == "left" || w[3] == "right") return true;
            error = "a row is swiped left or right, not " + w[3];
          } else if (w.size() != 2 && w.size() != 3) {
            error = std::string("usage: ") + kSwipeForm;
          } else if (!isDirection(w[1])) {
            error = "a swipe goes left, right, up or down, not " + w[1];
          } else if (w.size() == 3 && !points(w[2])) {
            error = "not a number of points: " + w[2];
          } else {
            return true;
          }
          return false;
        }}},
      {"trace",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          return fromDriver(
              in, ui::Driver::trace(c.words[0], std::vector<std::string>(c.words.begin() + 1, c.words.end())), error);
        },
        {"trace NAME POINT [POINT...]",
         "Draws a finger over the view NAME through the centres of its named parts in order and lifts\n"
         "it at the last: the points of a gesture grid, such as\n"
         "  trace gesturePassWord gestureButton0 gestureButton1 gestureButton2 gestureButton5\n"
         "A grid that takes no touches (locked out) refuses the drawing, as it does a finger's."},
        false, Interpreter::atLeast(2, "trace NAME POINT [POINT...]")}},
      {"link",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          auto [name, url] = Interpreter::firstWord(c.rest);
          std::string address = Interpreter::textArgument(url);
          // An address as show prints it, relative to the marketplace.
          if (address.rfind('/', 0) == 0 && !ui::Renderer::addressBase().empty())
            address = ui::Renderer::addressBase() + address;
          return fromDriver(in, ui::Driver::followLink(name, address), error);
        },
        {"link NAME URL",
         "Taps a link to URL on the page the web view NAME shows (its delegate decides, as for a user).\n"
         "An address that starts with / is one of the marketplace's, as show prints them."},
        false, Interpreter::atLeast(2, "link NAME URL")}},
      {"alert",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          return fromDriver(in, ui::Driver::answerAlert(Interpreter::textArgument(c.rest)), error);
        },
        {"alert BUTTON", "Answers the alert or action sheet on top with the button of that title."},
        false, Interpreter::atLeast(1, "alert BUTTON")}},
      {"back",
       {[](Interpreter& in, const Interpreter::Call&, std::string& error) { return fromDriver(in, ui::Driver::back(), error); },
        {"back", "Taps the back item of the screen, else its left (close) item."},
        false, Interpreter::noArguments("back")}},
      {"tab",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          return fromDriver(in, ui::Driver::tab(Interpreter::textArgument(c.rest)), error);
        },
        {"tab N|TITLE", "Taps tab N (from 0) of the tab bar that shows, or the tab with that title."},
        false, Interpreter::atLeast(1, "tab N")}},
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
          if (c.words.size() != 1) {
            error = "usage: wait SECONDS";
            return false;
          }
          auto value = numberFromZero(c.words[0]);
          if (!value) {
            error = "not a number of seconds: " + c.words[0];
            return false;
          }
          if (*value > kMaxWait) {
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
         "without letting the short delays after it run out: the app's clock moves only by wait, so\n"
         "that `at-once tap nextBtn; wait 0.4; show` shows the screen 0.4 seconds after the tap.\n"
         "vorn --at-once runs every command so."},
        true,
        [](const Interpreter::Call& c, std::string& error) {
          auto [name, rest] = Interpreter::firstWord(c.rest);
          if (name.empty() || name == "include" || name == "quit" || name == "at-once") {
            error = "usage: at-once COMMAND (a command other than include, quit and at-once)";
            return false;
          }
          return Interpreter::check(c.rest, error);
        }}},
      {"open",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          return in.app().openURL(Interpreter::textArgument(c.rest), error);
        },
        {"open URL",
         "Opens URL in the app, as the system does for a link of the app's own schemes (bVorn://…) or an\n"
         "outside app's return; it fails when the app does not take the address."},
        false, Interpreter::atLeast(1, "open URL")}},
      {"push",
       {[](Interpreter& in, const Interpreter::Call& c, std::string& error) {
          auto json = platform::parseJson(Interpreter::textArgument(c.rest));
          return in.app().receiveRemoteNotification(platform::Value(std::move(*json)), error);
        },
        {"push JSON",
         "A remote notification with that payload reaches the running app (vorn --push JSON launches the\n"
         "app from one instead). The README tells the payload's fields."},
        false,
        [](const Interpreter::Call& c, std::string& error) {
          if (c.words.empty()) {
            error = "usage: push JSON";
            return false;
          }
          const auto text = Interpreter::textArgument(c.rest);
          auto json = platform::parseJson(text);
          if (json && json->is_object()) return true;
          error = "not a JSON object: " + text;
          return false;
        }}},
      {"active",
       {[](Interpreter& in, const Interpreter::Call&, std::string&) {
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
          if (!Interpreter::loadScript(in.file(c.words[0]), script, error)) return false;
          return in.runScript(script);
        },
        {"include FILE",
         "Runs the commands of the script FILE here, as if written in place (a name relative to the\n"
         "folder of the script that includes it), such as the first-run guide's swipes or a login:\n"
         "  include include/buyer-login.vorn"},
        false, Interpreter::exactly(1, "include FILE")}},
      {"help",
       {[](Interpreter& in, const Interpreter::Call& c, std::string&) {
          if (c.words.empty()) {
            in.out() << "Commands (help COMMAND tells more):\n" << Interpreter::commandList();
          } else {
            in.out() << *Interpreter::helpFor(c.words[0]);
          }
          return true;
        },
        {"help [COMMAND]", "Lists the commands, or tells what one does."},
        true,
        [](const Interpreter::Call& c, std::string& error) {
          if (c.words.size() > 1) {
            error = "usage: help [COMMAND]";
            return false;
          }
          if (c.words.empty() || Interpreter::helpFor(c.words[0])) return true;
          error = "no command " + c.words[0] + " (help lists them)";
          return false;
        }}},
      {"quit",
       {nullptr, {"quit", "Ends the run: the app is told it terminates; the commands after it are not run."}, false,
        Interpreter::noArguments("quit")}},
  };
  return table;
}

}  // namespace

Interpreter::Interpreter(AppHost& app, ClockMode clock, std::ostream& out, std::ostream& err)
    : app_(app), clock_(clock), out_(out), err_(err) {}

void Interpreter::registerCommand(const std::string& name, Handler handler, Help help, bool looksOnly, Check check) {
  if (help.usage.empty()) help.usage = name;
  commands()[name] = Command{std::move(handler), std::move(help), looksOnly, std::move(check)};
}

Interpreter::Check Interpreter::atLeast(std::size_t count, const std::string& form) {
  return [count, form](const Call& call, std::string& error) {
    if (call.words.size() >= count) return true;
    error = "usage: " + form;
    return false;
  };
}

Interpreter::Check Interpreter::exactly(std::size_t count, const std::string& form) {
  return [count, form](const Call& call, std::string& error) {
    if (call.words.size() == count) return true;
    error = "usage: " + form;
    return false;
  };
}

Interpreter::Check Interpreter::noArguments(const std::string& form) {
  return [form](const Call& call, std::string& error) {
    if (call.words.empty()) return true;
    error = "usage: " + form + " (it takes nothing after it)";
    return false;
  };
}

bool Interpreter::parse(const std::string& command, Call& call, std::string& error) {
  auto [name, rest] = firstWord(command);
  call.name = name;
  call.rest = trim(rest);
  std::vector<std::string> nameWords;
  if (!splitWords(call.rest, call.words) || !splitWords(name, nameWords)) {
    error = "a quote is not closed: " + command;
    return false;
  }
  return true;
}

bool Interpreter::check(const std::string& command, std::string& error) {
  Call call;
  if (!parse(command, call, error)) {
    error = call.name + ": " + error;
    return false;
  }
  auto it = commands().find(call.name);
  if (it == commands().end()) {
    error = "unknown command " + call.name + " (vorn --help lists the commands)";
    return false;
  }
  if (!it->second.check || it->second.check(call, error)) return true;
  error = call.name + ": " + error;
  return false;
}

std::string Interpreter::commandList() {
  std::string out;
  for (const auto& [name, command] : commands()) out += "  " + command.help.usage + "\n";
  return out;
}

std::optional<std::string> Interpreter::helpFor(const std::string& name) {
  auto it = commands().find(name);
  if (it == commands().end()) return std::nullopt;
  std::string text = it->second.help.usage + "\n";
  if (!it->second.help.text.empty()) text += it->second.help.text + "\n";
  return text;
}

std::string Interpreter::textArgument(const std::string& text) {
  std::vector<std::string> words;
  auto t = trim(text);
  if (!t.empty() && (t.front() == '"' || t.front() == '\'') && splitWords(t, words) && words.size() == 1) {
    return words.front();
  }
  return t;
}

std::pair<std::string, std::string> Interpreter::firstWord(const std::string& text) {
  auto t = trim(text);
  if (t.empty()) return {};
  std::size_t end = 0;
  if (t[0] == '"' || t[0] == '\'') {
    char q = t[0];
    end = 1;
    while (end < t.size() && t[end] != q) end += (t[end] == '\\' && q == '"') ? 2 : 1;
    end = std::min(end + 1, t.size());
  } else {
    end = t.find_first_of(" \t");
    if (end == std::string::npos) end = t.size();
  }
  std::vector<std::string> words;
  std::string word = t.substr(0, end);
  if (splitWords(word, words) && words.size() == 1) word = words.front();
  return {word, end < t.size() ? t.substr(end + 1) : std::string()};
}

std::vector<std::string> Interpreter::splitCommands(const std::string& line) {
  std::vector<std::string> out;
  std::string current;
  char quote = 0;
  int depth = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quote) {
      current += c;
      if (c == '\\' && quote == '"' && i + 1 < line.size()) {
        current += line[++i];
      } else if (c == quote) {
        quote = 0;
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    } else if (c == ';' && depth == 0) {
      out.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  out.push_back(current);
  std::vector<std::string> commands;
  for (auto& c : out) {
    auto t = trim(c);
    if (!t.empty()) commands.push_back(t);
  }
  return commands;
}

bool Interpreter::splitWords(const std::string& text, std::vector<std::string>& words) {
  words.clear();
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      inWord = true;
      for (++i;; ++i) {
        if (i >= text.size()) return false;
        if (text[i] == '"') break;
        if (text[i] == '\\' && i + 1 < text.size()) {
          char e = text[++i];
          word += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
          word += text[i];
        }
      }
    } else if (c == '\'') {
      inWord = true;
      auto close = text.find('\'', i + 1);
      if (close == std::string::npos) return false;
      word += text.substr(i + 1, close - i - 1);
      i = close;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      inWord = true;
      word += c;
    }
  }
  if (inWord) words.push_back(word);
  return true;
}

int Interpreter::exitStatus() const {
  if (appFailed_) return kExitAppFailed;
  return failed_ ? kExitCommandFailed : kExitOk;
}

void Interpreter::fail(const std::string& prefix, const std::string& error) {
  failed_ = true;
  if (!keepGoing_ && !prompting_) stopped_ = true;
  err_ << "error: " << location_ << prefix << error << "\n";
  err_.flush();
}

bool Interpreter::runLine(const std::string& line) {
  bool ok = true;
  stopped_ = false;
  for (const auto& command : splitCommands(line)) {
    if (quit_ || stopped_) break;
    ok = runCommand(command) && ok;
  }
  return ok;
}

bool Interpreter::runCommand(const std::string& command) {
  Call call;
  std::string error;
  const bool parsed = parse(command, call, error);
  if (call.name.empty()) return true;
  const std::string prefix = call.name + ": ";
  if (!parsed) {
    fail(prefix, error);
    return false;
  }
  auto it = commands().find(call.name);
  if (it == commands().end() || (!it->second.handler && call.name != "quit")) {
    fail("", "unknown command " + call.name + " (help lists the commands)");
    return false;
  }
  if (it->second.check && !it->second.check(call, error)) {
    fail(prefix, error);
    return false;
  }
  if (call.name == "quit") {
    quit_ = true;
    return true;
  }
  settleError_.clear();
  if (!it->second.looksOnly) passed_.clear();
  const std::string location = location_;
  const bool atOnce = std::exchange(atOnceCommand_, false);
  bool ok = it->second.handler(*this, call, error);
  location_ = location;  // an included script's commands had their own
  const bool reported = std::exchange(reported_, false);
  // A handler may have let the app settle itself; what it left undone is awaited here.
  // `wait` lets pass just the time it was given: what falls due after it is for the next command;
  // a command run at once returns right after its own work.
  const bool justIdle = it->second.looksOnly || call.name == "wait" || atOnce;
  const bool settled = settleError_.empty() && (justIdle ? awaitIdle() : settle());
  if (!ok && !error.empty()) fail(prefix, error);
  if (!settled) {
    appFailed_ = true;
    fail(prefix, settleError_);
    return false;
  }
  if (!ok && error.empty() && !reported) fail(prefix, "failed");
  return ok;
}

bool Interpreter::runStream(std::istream& in, bool prompt) {
  bool ok = true;
  prompting_ = prompt;
  stopped_ = false;
  std::string line;
  for (;;) {
    if (prompt) out_ << "vorn> " << std::flush;
    if (!std::getline(in, line)) break;
    auto t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    ok = runLine(t) && ok;
    if (quit_ || stopped_) break;
  }
  prompting_ = false;
  return ok;
}

bool Interpreter::loadScript(const std::filesystem::path& path, std::vector<ScriptCommand>& commands,
                             std::string& error) {
  std::vector<std::filesystem::path> including;
  std::function<bool(const std::filesystem::path&, const std::string&)> load = [&](const std::filesystem::path& script,
                                                                                  const std::string& from) {
    std::error_code ec;
    if (std::filesystem::is_directory(script, ec)) {
      error = from + "cannot read the script " + script.string() + ": it is a folder";
      return false;
    }
    std::ifstream in(script, std::ios::binary);
    if (!in) {
      error = from + "cannot read the script " + script.string();
      return false;
    }
    const auto canonical = std::filesystem::weakly_canonical(script, ec);
    if (std::find(including.begin(), including.end(), canonical) != including.end()) {
      error = from + "include: " + script.string() + " includes itself";
      return false;
    }
    including.push_back(canonical);
    const std::filesystem::path folder = script.parent_path();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string where = script.string() + ":" + std::to_string(number) + ": ";
      const auto t = trim(line);
      if (t.empty() || t[0] == '#') continue;
      for (const auto& command : splitCommands(t)) {
        // Its arguments too: a script that cannot run is refused before anything runs.
        if (!check(command, error)) {
          error = where + error;
          return false;
        }
        Call call;
        parse(command, call, error);
        if (call.name == "include") {
          const std::filesystem::path included = call.words[0];
          if (!load(included.is_absolute() ? included : folder / included, where)) return false;
          continue;
        }
        commands.push_back({command, script.string(), number, folder});
      }
    }
    if (in.bad()) {
      error = from + "cannot read the script " + script.string();
      return false;
    }
    including.pop_back();
    return true;
  };
  return load(path, "");
}

bool Interpreter::runScript(const std::vector<ScriptCommand>& script) {
  bool ok = true;
  const std::string location = location_;
  const std::filesystem::path folder = folder_;
  for (const auto& command : script) {
    location_ = command.file + ":" + std::to_string(command.line) + ": ";
    folder_ = command.folder;
    ok = runCommand(command.text) && ok;
    if (quit_ || stopped_) break;
  }
  location_ = location;
  folder_ = folder;
  if (!ok) reported_ = true;
  return ok;
}

std::filesystem::path Interpreter::file(const std::string& name) const {
  const std::filesystem::path path = name;
  return path.is_absolute() || folder_.empty() ? path : folder_ / path;
}

bool Interpreter::idle() const {
  auto& loop = platform::RunLoop::main();
  return !app_.busy() && loop.pendingTaskCount() == 0 && loop.nextTimerDeadline() > platform::clock().now();
}

std::string Interpreter::busyWith() const {
  std::string what;
  for (const auto& transfer : app_.transfers()) what += (what.empty() ? "" : ", ") + ("a reply to " + transfer);
  auto& loop = platform::RunLoop::main();
  if (what.empty() && app_.busy()) what = "outside I/O";
  if (loop.pendingTaskCount() > 0 || loop.nextTimerDeadline() <= platform::clock().now())
    what += std::string(what.empty() ? "" : ", ") + "work due on the run loop";
  return what;
}

bool Interpreter::awaitIdle() {
  if (!settleError_.empty()) return false;
  auto& loop = platform::RunLoop::main();
  loop.run_pending();
  if (idle()) return true;
  const double start = realNow();
  bool announced = false;
  for (;;) {
    loop.run_until([this] { return idle(); }, kSettlePoll);
    if (idle()) return true;
    const double waited = realNow() - start;
    if (waited >= idleBound_) {
      settleError_ = "the app is still busy after " + std::to_string(static_cast<long long>(idleBound_)) +
                     " s, waiting for " + busyWith();
      return false;
    }
    if (!announced && waited >= kAnnounceAfter) {
      announced = true;
      err_ << "vorn: waiting for " << busyWith() << " ...\n";
      err_.flush();
    }
  }
}

std::vector<std::string> Interpreter::passingLines(const std::vector<std::string>& screen) {
  std::vector<std::string> lines;
  for (const auto& line : screen)
    if (line.rfind("warning: ", 0) == 0 || line.rfind("toast: ", 0) == 0 || line.rfind("overlay: ", 0) == 0)
      lines.push_back(line);
  return lines;
}

void Interpreter::notePassing() {
  for (auto& line : passingLines(ui::Renderer::renderLines()))
    if (std::find(passed_.begin(), passed_.end(), line) == passed_.end()) passed_.push_back(std::move(line));
}

bool Interpreter::runAtOnce(const std::string& command) {
  atOnceCommand_ = true;
  const bool ok = runCommand(command);
  atOnceCommand_ = false;
  if (!ok) reported_ = true;  // it said why
  return ok;
}

void Interpreter::note(const std::string& text) {
  out_ << "vorn: " << text << "\n";
  out_.flush();
}

bool Interpreter::settle() {
  if (!awaitIdle()) return false;
  auto* clock = platform::manualClock();
  if (atOnce_ || clock_ != ClockMode::Jump || !clock || settleHorizon_ <= 0) return true;
  const double until = clock->now() + settleHorizon_;
  // Bounded in steps too: a delay that keeps putting itself off by nothing must not hang vorn.
  int steps = 0;
  for (double next = platform::Delays::nextDeadline(); next <= until && steps < kMaxSettleSteps;
       next = platform::Delays::nextDeadline(), ++steps) {
    notePassing();
    const double step = std::max(0.0, next - clock->now());
    if (onTimePassed) onTimePassed(step);
    clock->advance(step);
    if (!awaitIdle()) return false;
  }
  return true;
}

std::string Interpreter::screenText(bool all) const {
  const auto lines = ui::Renderer::renderLines(all);
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  for (const auto& line : passed_)
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) text += "(gone) " + line + "\n";
  return text;
}

std::string Interpreter::screenJson(bool all) const {
  const auto lines = ui::Renderer::renderLines(all);
  std::vector<std::string> gone;
  for (const auto& line : passed_)
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) gone.push_back(line);
  return ui::Renderer::renderJson(all, gone);
}

bool Interpreter::wait(double seconds) {
  auto& loop = platform::RunLoop::main();
  if (clock_ == ClockMode::Real || !platform::manualClock()) {
    loop.run_until(nullptr, seconds);
    return awaitIdle();
  }
  // In slices, so that I/O a timer starts is let finish before more app time passes (its
  // time-out must not fire while the reply is on its way).
  auto* clock = platform::manualClock();
  const double target = clock->now() + seconds;
  while (clock->now() < target) {
    double step = std::min(kWaitSlice, target - clock->now());
    // Slices in which nothing can happen (no I/O, no task, no timer due) pass at once, so that a
    // long wait costs what its timers cost; the slices that follow start where they would have.
    if (!app_.busy() && loop.pendingTaskCount() == 0) {
      const double quiet = std::min(loop.nextTimerDeadline(), target) - clock->now();
      if (quiet > 2 * kWaitSlice) step = std::floor(quiet / kWaitSlice - 1) * kWaitSlice;
    }
    // What shows for a while and goes during the wait is kept for `show`, as a command's is; it
    // goes when one of the delays falls due.
    if (platform::Delays::nextDeadline() <= clock->now() + step) notePassing();
    if (onTimePassed) onTimePassed(step);
    clock->advance(step);
    if (!awaitIdle()) return false;
  }
  return true;
}

}  // namespace vorn::cli

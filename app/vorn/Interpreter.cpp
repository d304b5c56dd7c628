/*
 * Runs vorn's commands, from single lines, streams or scripts, against the app and lets the app
 * come to rest after them. Text is split into commands and words, looked up in a shared table and
 * checked; runCommand then calls the handler and waits. Waiting has two strengths: awaitIdle
 * finishes the work already due, and settle also lets short delays run out. Time moves through
 * passTo, either by jumping a manual clock or by running the loop in real time. Failures gather in
 * flags that decide whether later commands run and what the exit status is.
 */
#include "vorn/Interpreter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <utility>

#include "platform/core/Date.h"
#include "platform/core/Delays.h"
#include "platform/core/RunLoop.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertLayout.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/View.h"
#include "vorn/AppHost.h"
#include "vorn/InterpreterInternal.h"

namespace vorn::cli {

namespace {

constexpr double kWaitSlice = 0.1;           // app seconds between looks at I/O during `wait`
constexpr double kSettlePoll = 0.05;         // real seconds between looks while the app is busy
constexpr double kAnnounceAfter = 2;         // real seconds of waiting before saying what for
constexpr int kMaxSettleSteps = 10000;       // delays a command lets run out, at most

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

// Cleans the text line by line, so that its own line breaks survive: "a\nb" goes through oneLine
// as a and as b, and the break is put back between them.
std::string Interpreter::printable(const std::string& text) {
  std::string out;
  for (std::size_t from = 0;;) {
    const std::size_t end = text.find('\n', from);
    out += ui::oneLine(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) return out;
    out += '\n';
    from = end + 1;
  }
}

Interpreter::Interpreter(AppHost& app, ClockMode clock, std::ostream& out, std::ostream& err)
    : app_(app), clock_(clock), out_(out), err_(err) {}

// Registering a name again replaces the earlier command. An empty usage becomes the bare name, so
// the command list has no blank entry.
void Interpreter::registerCommand(const std::string& name, Handler handler, Help help, bool looksOnly, Check check,
                                  Touches touches) {
  if (help.usage.empty()) help.usage = name;
  interpreter::commands()[name] =
      interpreter::Command{std::move(handler), std::move(help), looksOnly, std::move(check), std::move(touches)};
}

// The function is set but names no touch: the command counts as a finger's, yet runCommand makes
// no reach check of its own and leaves that to the Driver.
Interpreter::Touches Interpreter::throughTheDriver() {
  return [](const Call&) { return std::optional<ui::Driver::Touch>(); };
}

Interpreter::Touches Interpreter::touchesScreen() {
  return [](const Call&) { return std::optional(ui::Driver::Touch{ui::Driver::Touch::On::Screen}); };
}

// Takes the field's name from the unsplit rest of the line, with its quotes removed.
Interpreter::Touches Interpreter::touchesFieldOfFirstWord() {
  return [](const Call& call) { return std::optional(ui::Driver::Touch::typingInto(firstWord(call.rest).first)); };
}

std::vector<std::string> Interpreter::commandNames() {
  std::vector<std::string> names;
  for (const auto& [name, command] : interpreter::commands()) names.push_back(name);
  return names;
}

// Asks only whether a touch function was given, not what it returns, so commands that go through
// the Driver count too.
bool Interpreter::standsForAFinger(const std::string& name) {
  auto it = interpreter::commands().find(name);
  return it != interpreter::commands().end() && it->second.touches;
}

// The lambda holds copies of the count and the form, since the check is kept in the table long
// after this call returns.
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

// Fills the name even when it fails, so that callers can put it before the message. The rest keeps
// its quotes for commands that want the text as typed, while the words have theirs removed.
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

// Does everything short of running: quotes, then the name, then the command's own check. A script
// can thus be refused as a whole before its first command acts.
bool Interpreter::check(const std::string& command, std::string& error) {
  Call call;
  if (!parse(command, call, error)) {
    error = call.name + ": " + error;
    return false;
  }
  auto it = interpreter::commands().find(call.name);
  if (it == interpreter::commands().end()) {
    error = "unknown command " + call.name + " (vorn --help lists the commands)";
    return false;
  }
  // A command registered without a check accepts whatever arguments it is given.
  if (!it->second.check || it->second.check(call, error)) return true;
  error = call.name + ": " + error;
  return false;
}

std::string Interpreter::commandList() {
  std::string out;
  for (const auto& [name, command] : interpreter::commands()) out += "  " + command.help.usage + "\n";
  return out;
}

std::optional<std::string> Interpreter::helpFor(const std::string& name) {
  auto it = interpreter::commands().find(name);
  if (it == interpreter::commands().end()) return std::nullopt;
  std::string text = it->second.help.usage + "\n";
  if (!it->second.help.text.empty()) text += it->second.help.text + "\n";
  return text;
}

// Gives a text as typed, except that one quoted word spanning all of it loses its quotes. With two
// quoted words, or a quote left open, the text comes back trimmed but otherwise unchanged.
std::string Interpreter::textArgument(const std::string& text) {
  std::vector<std::string> words;
  auto t = trim(text);
  if (!t.empty() && (t.front() == '"' || t.front() == '\'') && splitWords(t, words) && words.size() == 1) {
    return words.front();
  }
  return t;
}

// Returns the first word unquoted and the remainder raw. For "two words" rest, with the quotes
// typed, the closing quote is at index 10, so the word is the first 11 characters and the
// remainder starts at 12, past the blank.
std::pair<std::string, std::string> Interpreter::firstWord(const std::string& text) {
  auto t = trim(text);
  if (t.empty()) return {};
  std::size_t end = 0;
  if (t[0] == '"' || t[0] == '\'') {
    char q = t[0];
    end = 1;
    while (end < t.size() && t[end] != q) end += (t[end] == '\\' && q == '"') ? 2 : 1;
    // Steps past the closing quote. The min is needed because an open quote, or an escape at the
    // very end, leaves the index at or beyond the end of the text.
    end = std::min(end + 1, t.size());
  } else {
    end = t.find_first_of(" \t");
    if (end == std::string::npos) end = t.size();
  }
  std::vector<std::string> words;
  std::string word = t.substr(0, end);
  // A word with an open quote does not split and stays as typed, which lets parse find the open
  // quote and report it.
  if (splitWords(word, words) && words.size() == 1) word = words.front();
  return {word, end < t.size() ? t.substr(end + 1) : std::string()};
}

// Cuts a line at semicolons that stand outside quotes and brackets, so a JSON payload may contain
// them. Quotes and escapes inside quotes are copied unchanged, because splitWords interprets them
// later.
std::vector<std::string> Interpreter::splitCommands(const std::string& line) {
  std::vector<std::string> out;
  std::string current;
  char quote = 0;
  int depth = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quote) {
      current += c;
      // Copies the escaped character along with its backslash, so that an escaped quote does not
      // end the quoted part.
      if (c == '\\' && quote == '"' && i + 1 < line.size()) {
        current += line[++i];
      } else if (c == quote) {
        quote = 0;
      }
      continue;
    }
    // Outside quotes and brackets a backslash before a semicolon is dropped: type a\;b; show gives
    // the two commands type a;b and show.
    if (c == '\\' && depth == 0 && i + 1 < line.size() && line[i + 1] == ';') {
      current += line[++i];  // a ';' of the command's own
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '{' || c == '[') {
      // Both kinds of bracket share one counter. A closing one at depth 0 is plain text and cannot
      // push the depth below zero.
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
  // The last command has no semicolon after it. An open quote makes the remainder of the line part
  // of this piece, and parse refuses it later.
  out.push_back(current);
  std::vector<std::string> commands;
  for (auto& c : out) {
    auto t = trim(c);
    // Drops blank pieces, so a trailing or doubled semicolon does no harm.
    if (!t.empty()) commands.push_back(t);
  }
  return commands;
}

// Splits much as a shell does: quoted and unquoted parts that touch form one word, so a"b c"d
// gives ab cd. False means a quote was left open; the list then holds just the words finished
// before it.
bool Interpreter::splitWords(const std::string& text, std::vector<std::string>& words) {
  words.clear();
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      // Set at the opening quote and not at the first character, so that an empty pair of quotes
      // still gives an empty word.
      inWord = true;
      for (++i;; ++i) {
        if (i >= text.size()) return false;
        if (text[i] == '"') break;
        if (text[i] == '\\' && i + 1 < text.size()) {
          char e = text[++i];
          // In double quotes \n and \t become a line break and a tab, and another escaped
          // character stands for itself.
          word += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
          word += text[i];
        }
      }
    } else if (c == '\'') {
      inWord = true;
      // Nothing is escaped in single quotes: the text runs verbatim to the next one.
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
  // A failure of the app to come to rest outranks a failed command, whatever order they happened
  // in.
  if (appFailed_) return kExitAppFailed;
  return failed_ ? kExitCommandFailed : kExitOk;
}

// Marks the run as failed in every case, but stops it only when the commands are neither typed at
// a prompt nor told to keep going.
void Interpreter::fail(const std::string& prefix, const std::string& error) {
  failed_ = true;
  if (!keepGoing_ && !prompting_) stopped_ = true;
  err_ << printable("error: " + location_ + prefix + error) << "\n";
  err_.flush();
}

bool Interpreter::runLine(const std::string& line) {
  bool ok = true;
  // Cleared for the new line, so that an earlier failure does not keep its commands from running.
  stopped_ = false;
  for (const auto& command : splitCommands(line)) {
    if (quit_ || stopped_) break;
    // The command stands before the && so that it still runs after an earlier one failed, as it
    // must when going on after errors.
    ok = runCommand(command) && ok;
  }
  return ok;
}

// Takes one command through parsing, lookup, its check, the reach check, the handler and the wait
// for the app. The first three fail before any state of the previous command is cleared; from
// there on the wait takes place even if the handler failed.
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
  auto it = interpreter::commands().find(call.name);
  // An entry without a handler counts as unknown, except quit, which is carried out right here.
  if (it == interpreter::commands().end() || (!it->second.handler && call.name != "quit")) {
    fail("", "unknown command " + call.name + " (help lists the commands)");
    return false;
  }
  // Checked here as well because typed lines arrive without the check that scripts get when they
  // are loaded.
  if (it->second.check && !it->second.check(call, error)) {
    fail(prefix, error);
    return false;
  }
  if (call.name == "quit") {
    quit_ = true;
    return true;
  }
  // An error left from the last command would make awaitIdle give up at once.
  settleError_.clear();
  // What the last command raised and went is kept until the next command acts: a look, or time let
  // pass (`wait`), leaves it for the next `show`.
  if (!it->second.looksOnly && call.name != "wait") passed_.clear();
  const std::string location = location_;
  // Takes the request and clears it, so that commands the handler runs in turn are not at once
  // unless they ask for it themselves. The running flag is what settleTap looks at during the
  // handler, and the outer value is put back for nested commands.
  const bool atOnce = std::exchange(atOnceCommand_, false);
  const bool outerAtOnce = std::exchange(runningAtOnce_, atOnce);
  // A finger touches nothing under a cover, whatever the command would do after; a command that acts
  // through the Driver is held to that by the Driver's call.
  const auto touch = it->second.touches ? it->second.touches(call) : std::nullopt;
  const auto reached = touch ? ui::Driver::reach(*touch) : ui::Driver::Result::success();
  // When the target cannot be reached the handler is not called, and the reach error becomes the
  // command's.
  if (!reached) error = reached.error;
  bool ok = reached && it->second.handler(*this, call, error);
  runningAtOnce_ = outerAtOnce;
  location_ = location;  // an included script's commands had their own
  // Set when a nested command or script has already printed its failure; it keeps the bare
  // "failed" below from being added to that.
  const bool reported = std::exchange(reported_, false);
  // A handler may have let the app settle itself; what it left undone is awaited here.
  // `wait` lets pass just the time it was given: what falls due after it is for the next command;
  // a command run at once returns right after its own work.
  const bool justIdle = it->second.looksOnly || call.name == "wait" || atOnce;
  // If a wait inside the handler already failed, no second one is tried: that error makes the
  // command count as unsettled.
  const bool settled = settleError_.empty() && (justIdle ? awaitIdle() : settle());
  noteArrivedAlert();
  // The handler's own error comes before a failure to settle, and both are printed when both
  // happened.
  if (!ok && !error.empty()) fail(prefix, error);
  if (!settled) {
    appFailed_ = true;
    fail(prefix, settleError_);
    return false;
  }
  if (!ok && error.empty() && !reported) fail(prefix, "failed");
  return ok;
}

// Reads lines until the input ends, quit is given or a failure stops the run. Blank lines and
// those starting with # are skipped. At a prompt failures are reported but do not end the session.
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

// Flattens a script and the scripts it includes into one list, in the order they will run, with
// the file, line and folder of each command's origin. Nothing runs here. After a failure the list
// may hold the commands read so far.
bool Interpreter::loadScript(const std::filesystem::path& path, std::vector<ScriptCommand>& commands,
                             std::string& error) {
  // The scripts being read at this moment, outermost first. One that turns up again would include
  // itself without end; one included twice in a row is fine, as it is taken off when its reading
  // is done.
  std::vector<std::filesystem::path> including;
  std::function<bool(const std::filesystem::path&, const std::string&)> load = [&](const std::filesystem::path& script,
                                                                                  const std::string& from) {
    std::error_code ec;
    // Asked before opening, because on some systems a folder opens as a stream and fails only on
    // reading.
    if (std::filesystem::is_directory(script, ec)) {
      error = from + "cannot read the script " + script.string() + ": it is a folder";
      return false;
    }
    std::ifstream in(script, std::ios::binary);
    if (!in) {
      error = from + "cannot read the script " + script.string();
      return false;
    }
    // Compares canonical paths, so that the same script is recognised when it is named in two
    // ways.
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
          if (!load(fileFrom(folder, call.words[0]), where)) return false;
          continue;
        }
        // The folder goes along because included scripts may lie elsewhere and their commands name
        // files relative to their own.
        commands.push_back({command, script.string(), number, folder});
      }
    }
    // The reading loop ends on a read error as it does at the end of the file; only this tells a
    // script cut short from a complete one.
    if (in.bad()) {
      error = from + "cannot read the script " + script.string();
      return false;
    }
    including.pop_back();
    return true;
  };
  return load(path, "");
}

// Checks a line and the scripts it includes without running them. The loaded list is thrown away,
// and with no script folder a relative include stays relative to the working folder.
bool Interpreter::checkLine(const std::string& line, std::string& error) {
  for (const auto& command : splitCommands(line)) {
    if (!check(command, error)) return false;
    Call call;
    parse(command, call, error);
    if (call.name != "include") continue;
    std::vector<ScriptCommand> included;
    if (!loadScript(fileFrom({}, call.words[0]), included, error)) return false;
  }
  return true;
}

// Runs a list made by loadScript, moving the location and folder along with each command. Both are
// put back at the end, since the script may itself run inside another command.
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
  // Tells the enclosing command that the reason has been printed already.
  if (!ok) reported_ = true;
  return ok;
}

std::filesystem::path Interpreter::fileFrom(const std::filesystem::path& scriptFolder, const std::string& name) {
  const std::filesystem::path path = name;
  return path.is_absolute() || scriptFolder.empty() ? path : scriptFolder / path;
}

// Idle means no work off the loop, no reply on its way, no posted task and no timer due now. A
// timer set for later does not count, otherwise a repeating one would keep the app busy for good.
bool Interpreter::idle() const {
  auto& loop = platform::RunLoop::main();
  return !app_.working() && !transfersOnTheirWay() && loop.pendingTaskCount() == 0 &&
         loop.nextTimerDeadline() > platform::clock().now();
}

std::string Interpreter::busyWith() const {
  std::string what;
  for (const auto& transfer : app_.transfers()) what += (what.empty() ? "" : ", ") + ("a reply to " + transfer);
  auto& loop = platform::RunLoop::main();
  // The general wording serves only when no single transfer could be named.
  if (what.empty() && app_.busy()) what = "outside I/O";
  if (app_.working()) what += std::string(what.empty() ? "" : ", ") + "work off the run loop";
  if (loop.pendingTaskCount() > 0 || loop.nextTimerDeadline() <= platform::clock().now())
    what += std::string(what.empty() ? "" : ", ") + "work due on the run loop";
  return what;
}

// Runs the loop until the app is idle, or fails with the reason in settleError_. The app clock is
// not moved for its own sake; that happens only when replies left to their time-outs have to end,
// and not while wait is passing time.
bool Interpreter::awaitIdle() {
  // A failure sticks until the next command clears it, so nested waits do not start the long wait
  // again.
  if (!settleError_.empty()) return false;
  auto& loop = platform::RunLoop::main();
  loop.run_pending();
  double start = interpreter::realNow();
  bool announced = false;
  std::set<std::uint64_t> left;  // the replies from outside this wait left to their time-outs
  for (;;) {
    // Work that kept posting work made the loop give up: it runs nothing more, and says what.
    if (!loop.gaveUp().empty()) {
      settleError_ = loop.gaveUp();
      return false;
    }
    if (idle()) {
      // The replies from outside that did not come end as the app's time-outs end them, in turn.
      const auto timeOut = passingTime_ ? std::nullopt : nextLeftTimeOut(left);
      if (!timeOut) return true;
      // Moves the clock just up to that time-out. wait marks time as passing, so the awaitIdle
      // calls inside it do not take on further time-outs themselves.
      if (!wait(*timeOut - platform::clock().now())) return false;
      // What the time-out sets off gets the full bound of real time again.
      start = interpreter::realNow();
      continue;
    }
    // Returns as soon as the app is idle and after 0.05 real seconds at the latest, so the bound
    // and the announcement below are looked at regularly.
    loop.run_until([this] { return idle(); }, kSettlePoll);
    if (idle() || leaveToTimeOuts(left)) continue;
    const double waited = interpreter::realNow() - start;
    // Measured in real seconds, since the manual clock stands still while a reply is awaited.
    if (waited >= idleBound_) {
      settleError_ = "the app is still busy after " + std::to_string(static_cast<long long>(idleBound_)) +
                     " s, waiting for " + busyWith();
      return false;
    }
    if (!announced && waited >= kAnnounceAfter) {
      announced = true;
      err_ << printable("vorn: waiting for " + busyWith() + " ...") << "\n";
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

// Keeps the lines in the order they first appeared, and the same text just once, however many
// looks find it.
void Interpreter::notePassing() {
  for (auto& line : passingLines(ui::Renderer::renderLines()))
    if (std::find(passed_.begin(), passed_.end(), line) == passed_.end()) passed_.push_back(std::move(line));
}

bool Interpreter::runAtOnce(const std::string& command) {
  atOnceCommand_ = true;
  const bool ok = runCommand(command);
  // Needed although runCommand takes the flag: it returns before that point for an unknown command
  // or a failed check, and the flag would then pass to the next command.
  atOnceCommand_ = false;
  if (!ok) reported_ = true;  // it said why
  return ok;
}

// Announces the topmost alert once, when it is first found. With no alert up the memory is
// cleared, so one that comes back later is announced again.
void Interpreter::noteArrivedAlert() {
  auto top = ui::AlertStack::top();
  if (!top || top == alertSeen_.lock()) {
    alertSeen_ = top;
    return;
  }
  alertSeen_ = top;
  // Its line as show prints it, without the kind that leads it ("alert: ", "sheet: ").
  std::string line = top->renderLine();
  // Without a blank in the line the search gives npos, and adding one makes it 0, which keeps the
  // whole line.
  line = line.substr(line.find(' ') + 1);
  const bool sheet = std::dynamic_pointer_cast<ui::ActionSheet>(top) != nullptr;
  const bool scrolls = ui::AlertLayout::of(*top).scrolls();
  note(std::string(sheet ? "an action sheet" : "an alert") + " came up (alert BUTTON answers it" +
       (scrolls ? ", swipe alert up scrolls it" : "") + "): " + line);
}

void Interpreter::note(const std::string& text) {
  err_ << printable("vorn: " + text) << "\n";
  err_.flush();
}

// Brings the app's clock to the given moment and finishes what fell due. A moment already past
// gives a step of zero, so the clock does not go back.
bool Interpreter::passTo(double until) {
  // What shows for a while and goes when a delay falls due is kept for `show`, as a person read it.
  if (platform::Delays::nextDeadline() <= until) notePassing();
  const double step = std::max(0.0, until - platform::clock().now());
  if (auto* manual = clock_ == ClockMode::Jump ? platform::manualClock() : nullptr) {
    // Called before the clock moves, with the seconds about to pass.
    if (onTimePassed) onTimePassed(step);
    manual->advance(step);
  } else {
    // The loop ends when the clock gets there; the extra 0.05 s keeps its own limit from cutting
    // the wait just short.
    platform::RunLoop::main().run_until([until] { return platform::clock().now() >= until; }, step + kSettlePoll);
  }
  return awaitIdle();
}

// Goes from one delay to the next as long as they fall due within the horizon, and reports failure
// only if the app does not come to rest. Reaching the step limit still counts as settled.
bool Interpreter::settle() {
  if (!awaitIdle()) return false;
  // Stops at idle when delays are not to be run out, or when the clock should jump but there is
  // none to move.
  if (atOnce_ || settleHorizon_ <= 0 || (clock_ == ClockMode::Jump && !platform::manualClock())) return true;
  // Fixed once at the start, so delays that set new ones do not extend it: with a horizon of 1 s
  // and a delay renewed every 0.3 s, those at 0.3, 0.6 and 0.9 run and the one at 1.2 is left.
  const double until = platform::clock().now() + settleHorizon_;
  // Bounded in steps too: a delay that keeps putting itself off by nothing must not hang vorn.
  int steps = 0;
  for (double next = platform::Delays::nextDeadline(); next <= until && steps < kMaxSettleSteps;
       next = platform::Delays::nextDeadline(), ++steps) {
    if (!passTo(next)) return false;
  }
  return true;
}

// Under a command run at once a tap waits only for work already due, so that delays it started are
// still pending afterwards.
bool Interpreter::settleTap() { return atOnce_ || runningAtOnce_ ? awaitIdle() : settle(); }

ui::Driver::Pace Interpreter::typingPace() {
  // Both functions hold this interpreter's address and must not be called after it is gone.
  return {[this] { return settleTap(); }, [this] { return awaitIdle(); }};
}

// Adds the remembered passing lines that are no longer on the screen, marked (gone). They are not
// cleared here, so showing twice gives them twice.
std::string Interpreter::screenText(bool all) const {
  const auto lines = ui::Renderer::renderLines(all);
  std::string text;
  for (const auto& line : lines) text += ui::oneLine(line) + "\n";
  for (const auto& line : passed_)
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) text += "(gone) " + ui::oneLine(line) + "\n";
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
  // Just this time passes: a reply from outside that does not come meanwhile is left to its
  // time-out, which falls due when the clock gets there.
  const bool outer = std::exchange(passingTime_, true);
  const bool passed = letTimePass(seconds);
  passingTime_ = outer;
  return passed;
}

// Passes the given app seconds and stops early only when the app does not come to rest. Zero or
// less passes no time at all.
bool Interpreter::letTimePass(double seconds) {
  auto& loop = platform::RunLoop::main();
  const double target = platform::clock().now() + seconds;
  if (clock_ == ClockMode::Real || !platform::manualClock()) {
    // Time passes as it does, from one delay to the next, so that what came and went meanwhile is
    // kept as the jump clock keeps it.
    while (platform::clock().now() < target)
      if (!passTo(std::min(platform::Delays::nextDeadline(), target))) return false;
    return true;
  }
  // In slices, so that I/O a timer starts is let finish before more app time passes (its
  // time-out must not fire while the reply is on its way).
  auto* clock = platform::manualClock();
  while (clock->now() < target) {
    // Cut to what is left, so the clock ends on the target and not a slice beyond it.
    double step = std::min(kWaitSlice, target - clock->now());
    // Slices in which nothing can happen (no I/O, no task, no timer due) pass at once, so that a
    // long wait costs what its timers cost; the slices that follow start where they would have.
    if (!transfersOnTheirWay() && loop.pendingTaskCount() == 0) {
      const double quiet = std::min(loop.nextTimerDeadline(), target) - clock->now();
      // With 1.05 s until the next timer, 10.5 slices less one round down to 9, so 0.9 s pass in
      // one go and the remaining 0.15 s in ordinary slices. Stopping short lets the timer fire in
      // the same slice as without the shortcut.
      if (quiet > 2 * kWaitSlice) step = std::floor(quiet / kWaitSlice - 1) * kWaitSlice;
    }
    if (!passTo(clock->now() + step)) return false;
  }
  return true;
}

}  // namespace vorn::cli

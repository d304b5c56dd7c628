#include "vorn/Interpreter.h"

#include <cmath>
#include <istream>
#include <map>
#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/core/Date.h"
#include "platform/core/Json.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Renderer.h"
#include "vorn/AppHost.h"

namespace vorn::cli {

namespace {

constexpr double kIoGrace = 30.0;  // real seconds a command may wait for I/O in flight
constexpr double kWaitSlice = 0.1;  // app seconds between looks at I/O during `wait`
constexpr double kMaxWait = 30 * 24 * 3600;  // the longest `wait`: 30 days, past every lifetime the app keeps

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The text as one argument: unquoted when it is one quoted word, else as typed.
std::string textArgument(const std::string& text) {
  std::vector<std::string> words;
  auto t = trim(text);
  if (!t.empty() && (t.front() == '"' || t.front() == '\'') && Interpreter::splitWords(t, words) && words.size() == 1) {
    return words.front();
  }
  return t;
}

// The first word (unquoted) and what follows it.
std::pair<std::string, std::string> firstWord(const std::string& text) {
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
  if (Interpreter::splitWords(word, words) && words.size() == 1) word = words.front();
  return {word, end < t.size() ? t.substr(end + 1) : std::string()};
}

bool fromDriver(const ui::Driver::Result& r, std::string& error) {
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

bool needs(const Interpreter::Call& call, std::size_t count, const char* form, std::string& error) {
  if (call.words.size() >= count) return true;
  error = "usage: " + std::string(form);
  return false;
}

std::map<std::string, Interpreter::Handler>& commands() {
  static std::map<std::string, Interpreter::Handler> table = {
      {"show",
       [](Interpreter& in, const Interpreter::Call&, std::string&) {
         in.out() << ui::Renderer::render();
         in.out().flush();
         return true;
       }},
      {"tap",
       [](Interpreter&, const Interpreter::Call& c, std::string& error) {
         if (!needs(c, 1, "tap NAME", error)) return false;
         return fromDriver(ui::Driver::tap(textArgument(c.rest)), error);
       }},
      {"type",
       [](Interpreter&, const Interpreter::Call& c, std::string& error) {
         if (!needs(c, 2, "type NAME TEXT", error)) return false;
         auto [name, text] = firstWord(c.rest);
         return fromDriver(ui::Driver::type(name, textArgument(text)), error);
       }},
      {"clear",
       [](Interpreter&, const Interpreter::Call& c, std::string& error) {
         if (!needs(c, 1, "clear NAME", error)) return false;
         return fromDriver(ui::Driver::clear(textArgument(c.rest)), error);
       }},
      {"select",
       [](Interpreter&, const Interpreter::Call& c, std::string& error) {
         if (!needs(c, 3, "select NAME SECTION ROW", error)) return false;
         long section = 0;
         long row = 0;
         if (!wholeNumber(c.words[1], section) || !wholeNumber(c.words[2], row)) {
           error = "usage: select NAME SECTION ROW (SECTION and ROW are numbers from 0)";
           return false;
         }
         return fromDriver(ui::Driver::selectRow(c.words[0], section, row), error);
       }},
      {"swipe",
       [](Interpreter&, const Interpreter::Call& c, std::string& error) {
         const char* form = "swipe NAME left|right|up|down [POINTS] or swipe NAME SECTION ROW left|right";
         if (!needs(c, 2, form, error)) return false;
         long section = 0;
         long row = 0;
         if (c.words.size() == 4 && wholeNumber(c.words[1], section) && wholeNumber(c.words[2], row)) {
           return fromDriver(ui::Driver::swipeRow(c.words[0], section, row, c.words[3]), error);
         }
         double distance = 0;
         if (c.words.size() == 3) {
           char* end = nullptr;
           distance = std::strtod(c.words[2].c_str(), &end);
           if (end == c.words[2].c_str() || *end != '\0' || !std::isfinite(distance) || distance <= 0) {
             error = "not a number of points: " + c.words[2];
             return false;
           }
         } else if (c.words.size() != 2) {
           error = std::string("usage: ") + form;
           return false;
         }
         return fromDriver(ui::Driver::swipe(c.words[0], c.words[1], distance), error);
       }},
      {"link",
       [](Interpreter&, const Interpreter::Call& c, std::string& error) {
         if (!needs(c, 2, "link NAME URL", error)) return false;
         auto [name, url] = firstWord(c.rest);
         return fromDriver(ui::Driver::followLink(name, textArgument(url)), error);
       }},
      {"trace",
       [](Interpreter&, const Interpreter::Call& c, std::string& error) {
         if (!needs(c, 2, "trace NAME POINT [POINT...]", error)) return false;
         return fromDriver(
             ui::Driver::trace(c.words[0], std::vector<std::string>(c.words.begin() + 1, c.words.end())), error);
       }},
      {"return",
       [](Interpreter&, const Interpreter::Call& c, std::string& error) {
         return fromDriver(ui::Driver::pressReturn(textArgument(c.rest)), error);
       }},
      {"alert",
       [](Interpreter&, const Interpreter::Call& c, std::string& error) {
         if (!needs(c, 1, "alert BUTTON", error)) return false;
         return fromDriver(ui::Driver::answerAlert(textArgument(c.rest)), error);
       }},
      {"back", [](Interpreter&, const Interpreter::Call&, std::string& error) { return fromDriver(ui::Driver::back(), error); }},
      {"tab",
       [](Interpreter&, const Interpreter::Call& c, std::string& error) {
         if (!needs(c, 1, "tab N", error)) return false;
         return fromDriver(ui::Driver::tab(textArgument(c.rest)), error);
       }},
      {"wait",
       [](Interpreter& in, const Interpreter::Call& c, std::string& error) {
         if (!needs(c, 1, "wait SECONDS", error)) return false;
         char* end = nullptr;
         double seconds = std::strtod(c.words[0].c_str(), &end);
         if (end == c.words[0].c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0) {
           error = "not a number of seconds: " + c.words[0];
           return false;
         }
         if (seconds > kMaxWait) {
           error = "wait is at most " + std::to_string(static_cast<long long>(kMaxWait)) + " seconds (30 days): " +
                   c.words[0];
           return false;
         }
         in.wait(seconds);
         return true;
       }},
      {"open",
       [](Interpreter& in, const Interpreter::Call& c, std::string& error) {
         if (!needs(c, 1, "open URL", error)) return false;
         return in.app().openURL(textArgument(c.rest), error);
       }},
      {"push",
       [](Interpreter& in, const Interpreter::Call& c, std::string& error) {
         if (!needs(c, 1, "push JSON", error)) return false;
         auto text = textArgument(c.rest);
         auto json = platform::parseJson(text);
         if (!json || !json->is_object()) {
           error = "not a JSON object: " + text;
           return false;
         }
         return in.app().receiveRemoteNotification(platform::Value(std::move(*json)), error);
       }},
      {"active",
       [](Interpreter& in, const Interpreter::Call&, std::string&) {
         in.app().becomeActive();
         return true;
       }},
      {"background",
       [](Interpreter& in, const Interpreter::Call&, std::string&) {
         in.app().enterBackground();
         return true;
       }},
  };
  return table;
}

}  // namespace

Interpreter::Interpreter(AppHost& app, ClockMode clock, std::ostream& out, std::ostream& err)
    : app_(app), clock_(clock), out_(out), err_(err) {}

void Interpreter::registerCommand(const std::string& name, Handler handler) { commands()[name] = std::move(handler); }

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

bool Interpreter::runLine(const std::string& line) {
  bool ok = true;
  for (const auto& command : splitCommands(line)) {
    if (quit_) break;
    ok = runCommand(command) && ok;
  }
  return ok;
}

bool Interpreter::runCommand(const std::string& command) {
  Call call;
  auto [name, rest] = firstWord(command);
  call.name = name;
  call.rest = trim(rest);
  std::string error;
  std::string prefix = call.name + ": ";
  bool ok = false;
  if (call.name.empty()) return true;
  if (!splitWords(call.rest, call.words)) {
    error = "a quote is not closed: " + command;
  } else if (call.name == "quit") {
    quit_ = true;
    return true;
  } else if (auto it = commands().find(call.name); it != commands().end()) {
    ok = it->second(*this, call, error);
    settle();
  } else {
    prefix.clear();
    error = "unknown command " + call.name +
            " (show, tap, type, clear, select, swipe, alert, back, tab, wait, open, push, active, background, quit)";
  }
  if (!ok) {
    failed_ = true;
    err_ << "error: " << prefix << error << "\n";
    err_.flush();
  }
  return ok;
}

bool Interpreter::runStream(std::istream& in, bool prompt) {
  bool ok = true;
  std::string line;
  for (;;) {
    if (prompt) out_ << "vorn> " << std::flush;
    if (!std::getline(in, line)) break;
    auto t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    ok = runLine(t) && ok;
    if (quit_) break;
  }
  return ok;
}

void Interpreter::settle() {
  auto& loop = platform::RunLoop::main();
  loop.run_pending();
  if (app_.busy()) loop.run_until([this] { return !app_.busy(); }, kIoGrace);
  loop.run_pending();
}

void Interpreter::wait(double seconds) {
  auto& loop = platform::RunLoop::main();
  if (clock_ == ClockMode::Real || !platform::manualClock()) {
    loop.run_until(nullptr, seconds);
    settle();
    return;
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
    if (onTimePassed) onTimePassed(step);
    clock->advance(step);
    settle();
  }
}

}  // namespace vorn::cli

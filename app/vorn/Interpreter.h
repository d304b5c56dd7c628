#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "vorn/Options.h"

namespace vorn::cli {

class AppHost;

// Runs vorn's commands against the running app. A line holds commands separated by ';'
// (outside quotes, braces and brackets). A failing command prints "error: …" to the error
// stream and makes the exit status 1; the commands after it still run. After each command
// the run loop turns until posted work is done and the app waits for no I/O. Main thread only.
class Interpreter {
 public:
  // A command's arguments: `words` split like a shell (double quotes with \-escapes, single
  // quotes), `rest` the text after the command word as typed.
  struct Call {
    std::string name;
    std::vector<std::string> words;
    std::string rest;
  };
  using Handler = std::function<bool(Interpreter& interpreter, const Call& call, std::string& error)>;

  Interpreter(AppHost& app, ClockMode clock, std::ostream& out, std::ostream& err);

  bool runLine(const std::string& line);
  bool runCommand(const std::string& command);
  // Runs every line until the end or `quit`; lines starting with '#' are comments.
  bool runStream(std::istream& in, bool prompt = false);

  bool quitRequested() const { return quit_; }
  int exitStatus() const { return failed_ ? 1 : 0; }
  std::ostream& out() { return out_; }
  AppHost& app() { return app_; }

  // Lets posted work run and I/O in flight finish, without moving the app's clock.
  void settle();
  // Lets `seconds` pass on the app's clock (see ClockMode).
  void wait(double seconds);
  // Told of each step the app's clock jumps in `wait`, so that a marketplace run beside the app
  // can keep the same time (unset: nothing is told).
  std::function<void(double seconds)> onTimePassed;

  // Adds or replaces a command for every interpreter.
  static void registerCommand(const std::string& name, Handler handler);

  // Splits a line at ';' outside quotes, braces and brackets.
  static std::vector<std::string> splitCommands(const std::string& line);
  // Shell-like words; false when a quote is left open.
  static bool splitWords(const std::string& text, std::vector<std::string>& words);

 private:
  AppHost& app_;
  ClockMode clock_;
  std::ostream& out_;
  std::ostream& err_;
  bool quit_ = false;
  bool failed_ = false;
};

}  // namespace vorn::cli

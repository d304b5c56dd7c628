#pragma once

#include <filesystem>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/drive/Driver.h"
#include "vorn/AppHost.h"
#include "vorn/Options.h"

namespace ui {
class AlertBase;
}

namespace vorn::cli {

class ReplyHolds;

// Runs vorn's commands against the running app. A line holds commands separated by ';'
// (outside quotes, braces and brackets; one written \; is the command's own: see quoting()). A
// failing command prints "error: …" to the error stream (after "FILE:LINE: " for a command of a
// script), sets the exit status and ends the run (unless told to keep going). After each command the app settles: the run loop turns until no
// reply it waits for is on its way and nothing is due on the run loop (past a bound of real
// time that is a failure of the app), then the short delays a user waits out (an animation's
// end, a toast's stay, a reload put off a moment) run out, up to the settle horizon: under the
// jump clock the app's clock moves on to each, under the real clock vorn waits for each as it
// falls due; a command run at once stops after the first part. A reply from outside (from a
// server other than the marketplace vorn runs) is the app's own to wait for: under the jump clock
// one that has not come within the reply grace of real time is left to the app's time-out, the
// app's clock moved on to it.
// Main thread only.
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
  // Whether a command's arguments are well formed, judged before anything runs (a script is
  // checked whole before its first command, and each command before it runs): false, with the
  // reason ("usage: …"). A handler may count on the check of its command having passed.
  using Check = std::function<bool(const Call& call, std::string& error)>;
  // What a command that stands for a finger touches, read from its arguments, for the finger's rule
  // (ui::Driver::reach), so that nothing under a cover (the gesture lock) is touched, whatever the
  // command does after. It is held to it once: by the Driver's own call, where the command acts
  // through one that stands for a finger (none here: throughTheDriver), else here before it runs (a
  // shortcut that opens a screen, picks a photo, or reads a code before it types it). The rest (a
  // link or a push the system hands the app, an outside service's answer, time passing) arrive
  // under a cover too.
  using Touches = std::function<std::optional<ui::Driver::Touch>(const Call& call)>;
  // What `help` says of a command: its form ("tap NAME") and what it does (lines of text).
  struct Help {
    std::string usage;
    std::string text;
  };

  // A command of a script, and where it was written.
  struct ScriptCommand {
    std::string text;
    std::string file;              // the script's path, as given or as its includer names it
    int line = 0;                  // from 1
    std::filesystem::path folder;  // the script's folder: its relative file names start there
  };

  static constexpr double kDefaultIdleBound = 30;  // real seconds
  // The real seconds a reply from outside is awaited before it is left to the app's time-out.
  static constexpr double kDefaultReplyGrace = 5;
  // The app seconds a command lets pass, at most, for the delays due after it.
  static constexpr double kDefaultSettleHorizon = 5;

  Interpreter(AppHost& app, ClockMode clock, std::ostream& out, std::ostream& err);

  // With keep-going, the commands after a failing one still run.
  void setKeepGoing(bool keepGoing) { keepGoing_ = keepGoing; }
  // Real seconds a command may wait for the app to become idle.
  void setIdleBound(double seconds) { idleBound_ = seconds; }
  // App seconds a command lets pass for the delays due after it (0: none).
  void setSettleHorizon(double seconds) { settleHorizon_ = seconds; }
  // Real seconds a reply from outside is awaited, under the jump clock, before it is left to the
  // app's time-out.
  void setReplyGrace(double seconds) { replyGrace_ = seconds; }
  // The origins ("https://127.0.0.1:PORT") of the marketplace vorn runs beside the app: its replies
  // come (those a hold keeps back are let go by a command), so they are awaited up to the idle
  // bound and never left to a time-out. Every other server's are from outside.
  void setOwnOrigins(std::vector<std::string> origins) { ownOrigins_ = std::move(origins); }
  // At once: every command (and the launch) returns right after its own work, the replies it
  // waits for included, without letting the delays after it run out; the app's clock moves only
  // by `wait` and the hold of a `press` (vorn --at-once, and `at-once COMMAND` for one command).
  void setAtOnce(bool atOnce) { atOnce_ = atOnce; }

  // A run: one line, or a stream. A failure ends the run it happens in; the next starts afresh.
  bool runLine(const std::string& line);
  bool runCommand(const std::string& command);
  // Runs the command at once (see setAtOnce).
  bool runAtOnce(const std::string& command);
  // Runs every line until the end, `quit` or a failure; lines starting with '#' are comments.
  // With a prompt (a person typing), a failure does not end it.
  bool runStream(std::istream& in, bool prompt = false);
  // Reads a script whole, with the scripts it includes (`include FILE`, a name relative to the
  // including script's folder), and checks every command before any runs: that it is a command,
  // that its quotes close and that its arguments pass its check. False, with the reason
  // ("FILE:LINE: …" for a line), otherwise.
  static bool loadScript(const std::filesystem::path& path, std::vector<ScriptCommand>& commands, std::string& error);
  // Checks every command of a line as loadScript checks a script's (the scripts it includes
  // read and checked too, a relative name taken from the working folder), before any runs. False,
  // with the reason ("NAME: …"), otherwise.
  static bool checkLine(const std::string& line, std::string& error);
  // Runs the commands of a loaded script until the end, `quit` or a failure.
  bool runScript(const std::vector<ScriptCommand>& commands);
  // A file a command names (include, shot, camera, album, photo): a relative name is taken from
  // the folder of the script the command was written in, the working folder for commands typed or
  // given with -c. The one rule for every file a command names, an include read ahead included.
  std::filesystem::path file(const std::string& name) const { return fileFrom(folder_, name); }
  static std::filesystem::path fileFrom(const std::filesystem::path& scriptFolder, const std::string& name);

  bool quitRequested() const { return quit_; }
  // A failure ended the run: the commands after it were not run.
  bool stopped() const { return stopped_; }
  // kExitOk, kExitCommandFailed, or kExitAppFailed once the app failed to become idle.
  int exitStatus() const;
  std::ostream& out() { return out_; }
  // A text of vorn's own lines, which may carry the screen's texts and so a server's (or a script's
  // odd bytes): each line with what would act on the terminal escaped as show escapes it
  // (ui::oneLine), the lines kept apart.
  static std::string printable(const std::string& text);
  // Tells the person driving what vorn did beyond the command itself ("vorn: swiped tableView up
  // 132 points to bring 意见反馈 into view") on the error stream, as its errors, so that the output
  // holds only what the commands print (the JSON of show --json alone, say).
  void note(const std::string& text);
  std::ostream& err() { return err_; }
  AppHost& app() { return app_; }

  // Says an alert or action sheet that came up on top since the last look (the launch's, or the
  // command's that let it in), once: an alert takes every touch until it is answered.
  void noteArrivedAlert();

  // Turns the run loop until the app is idle, without moving the app's clock but to let a reply
  // from outside that does not come time out: when every transfer on its way is one whose reply
  // has not come within the reply grace, each is left to its time-out, and the app's clock passes
  // on to those time-outs as `wait` passes it (the other replies awaited on the way), before any
  // held reply's would fall due. What the app sends on the way and does not get an answer to (a
  // banner fetching its picture again as it turns) is left to its time-out too, but not waited
  // for: the app goes on without it, as with a held reply. False when the bound passed first; the
  // command that called it then fails as a failure of the app.
  bool awaitIdle();
  // Lets the app settle: idle, then (unless at once) each delay due within the settle horizon
  // run out, the app let become idle after each: under the jump clock the app's clock is moved
  // on to it, under the real clock vorn waits until it falls due. What the
  // toasts and warning bars said on the way, and no longer say, is kept for `show` and `expect`.
  bool settle();
  // How a finger's typing is paced here (`type`, `clear`, `return`, `sms`): after the tap that
  // begins the editing, the app answers as it settles after a command (under the jump clock the
  // delays due within the settle horizon run out; under the real clock vorn waits for those same
  // delays as they fall due; a command run at once only lets the app become idle, the clock
  // unmoved); after each key the app only becomes idle (the replies on their way arrive and are
  // handled), the clock unmoved, as a person types faster than the app's delays.
  ui::Driver::Pace typingPace();
  // The screen as `show` prints it: what is on it now, then, marked "(gone) ", the toasts and
  // warning bars the last command raised that went away while it settled, or while a `wait` after
  // it let time pass (a person read them).
  // `all` adds the views that lie off the screen (pages of a pager beside the one shown).
  std::string screenText(bool all = false) const;
  // The same as one JSON object (`show --json`), the gone lines under "gone".
  std::string screenJson(bool all = false) const;
  // Lets `seconds` pass on the app's clock (see ClockMode), the app let become idle on the way;
  // what the toasts and warning bars said meanwhile is kept as settle() keeps it. A reply from
  // outside that does not come meanwhile is left to its time-out (see awaitIdle), which falls due
  // when the clock gets there, not waited for beyond.
  bool wait(double seconds);
  // The app has nothing in flight and nothing due.
  bool idle() const;
  // What the app is waiting for, for a message ("a reply to POST http://…"); empty when idle.
  std::string busyWith() const;
  // Told of each step the app's clock jumps in `wait`, so that a marketplace run beside the app
  // can keep the same time (unset: nothing is told).
  std::function<void(double seconds)> onTimePassed;
  // The replies the marketplace run beside the app keeps back (`hold`, `release`, ...): a
  // transfer whose request a hold keeps back is not on its way, and settling does not wait for it.
  // None: the commands of holds fail (a run against --server).
  void setReplyHolds(std::shared_ptr<ReplyHolds> holds) { holds_ = std::move(holds); }
  ReplyHolds* replyHolds() const { return holds_.get(); }
  // Ends the holds as the run ends, noting each method whose replies were still held: the app
  // never gets them.
  void noteHeldAtTheEnd();

  // Adds or replaces a command for every interpreter. A command that only looks at the screen
  // (`show`, `expect`), as `wait`, leaves what the command before it raised for the next to see; one that
  // stands for a finger says what it touches (`touches`, see Touches).
  static void registerCommand(const std::string& name, Handler handler, Help help = {}, bool looksOnly = false,
                              Check check = nullptr, Touches touches = nullptr);
  // What a finger command touches: what the Driver call it acts through keeps the rule on (tap
  // NAME, type NAME TEXT, back); the screen shown; the text field or text view its first word names,
  // as type finds it (sms NAME PHONE).
  static Touches throughTheDriver();
  static Touches touchesScreen();
  static Touches touchesFieldOfFirstWord();
  // Every command's name, and whether the command stands for a finger.
  static std::vector<std::string> commandNames();
  static bool standsForAFinger(const std::string& name);
  // Checks of the usual forms: at least or exactly `count` words after the command, or none.
  static Check atLeast(std::size_t count, const std::string& form);
  static Check exactly(std::size_t count, const std::string& form);
  static Check noArguments(const std::string& form);
  // Whether the command (its word and arguments, as written) is one and passes its check; false,
  // with the reason ("NAME: …"), otherwise.
  static bool check(const std::string& command, std::string& error);
  // Every command's form, one a line, sorted; and one command's help, when there is one.
  static std::string commandList();
  static std::optional<std::string> helpFor(const std::string& name);

  // Splits a line at ';' outside quotes, braces and brackets; a "\;" there is a ';' of the command.
  static std::vector<std::string> splitCommands(const std::string& line);
  // How a line is read into commands, words and texts, as help tells it.
  static std::string quoting();
  // Shell-like words; false when a quote is left open.
  static bool splitWords(const std::string& text, std::vector<std::string>& words);
  // The text as one argument: unquoted when it is one quoted word, else as typed.
  static std::string textArgument(const std::string& text);
  // The first word (unquoted) and what follows it.
  static std::pair<std::string, std::string> firstWord(const std::string& text);

 private:
  // The command's word and arguments; false, with the reason, when a quote is left open.
  static bool parse(const std::string& command, Call& call, std::string& error);
  void fail(const std::string& prefix, const std::string& error);
  // The lines of what lies over the screen and goes by itself (toasts, warning bars, overlays).
  static std::vector<std::string> passingLines(const std::vector<std::string>& screen);
  void notePassing();
  // The app's answer to a tap before the keys (see typingPace).
  bool settleTap();
  // Some transfer of the app is on its way: one whose request no hold keeps back, and not left to
  // its time-out.
  bool transfersOnTheirWay() const;
  // Leaves the transfers on their way to their time-outs when each is a reply from outside that
  // has not come within the reply grace (each seen first while a command waited), and none of
  // their time-outs falls due after a held reply's: true when it left them (added to `left`).
  bool leaveToTimeOuts(std::set<std::uint64_t>& left);
  // The earliest time-out still to come of a transfer among these left to it; none when no such
  // transfer is in flight, or when a held reply's time-out falls due first.
  std::optional<double> nextLeftTimeOut(const std::set<std::uint64_t>& among);
  // The earliest time-out of the held transfers among them (+inf when none is held).
  double firstHeldTimeOut(const std::vector<AppHost::Transfer>& transfers) const;
  // Lets the app's clock reach `until`, noting first what shows for a while if a delay falls due
  // on the way, then lets the app become idle: under the jump clock the clock is moved there (the
  // marketplace told), under the real clock vorn waits until it gets there.
  bool passTo(double until);
  // How wait() lets the time pass (wait() marks the time as passing, for awaitIdle).
  bool letTimePass(double seconds);

  AppHost& app_;
  ClockMode clock_;
  std::ostream& out_;
  std::ostream& err_;
  double idleBound_ = kDefaultIdleBound;
  double settleHorizon_ = kDefaultSettleHorizon;
  std::string location_;             // "FILE:LINE: " of the script command running
  std::filesystem::path folder_;     // its script's folder
  std::vector<std::string> passed_;  // passing lines seen since the last command that acted
  bool reported_ = false;            // the failure of the running command is printed already
  bool keepGoing_ = false;
  bool atOnce_ = false;         // the run's commands return at once
  bool atOnceCommand_ = false;  // the command about to run does
  bool runningAtOnce_ = false;  // the command running does
  bool prompting_ = false;
  bool quit_ = false;
  bool stopped_ = false;
  bool failed_ = false;
  bool appFailed_ = false;
  std::string settleError_;  // why the last settle() gave up
  std::weak_ptr<ui::AlertBase> alertSeen_;  // the alert on top when last looked at
  std::shared_ptr<ReplyHolds> holds_;
  double replyGrace_ = kDefaultReplyGrace;
  std::vector<std::string> ownOrigins_;
  std::map<std::uint64_t, double> awaitedSince_;  // real time each transfer was first awaited
  std::set<std::uint64_t> leftToTimeOut_;         // transfers left to their time-outs
  bool passingTime_ = false;  // wait() is letting time pass
};

}  // namespace vorn::cli

#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn::test {

// What a run of the built vorn program printed, and how it ended.
struct VornRun {
  bool exited = false;
  int exitStatus = -1;
  std::string out;
  std::string err;
  long maxResidentKb = 0;  // the most memory the run (or a program it ran) held at once
};

inline std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// vorn says what it waits for once a reply takes two real seconds, which a busy machine can make
// happen anywhere: such a note is no fault of the road. The output without them.
inline std::string withoutWaitNotes(const std::string& output) {
  std::istringstream lines(output);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    const bool note = line.rfind("vorn: waiting for ", 0) == 0 && line.size() >= 4 && line.ends_with(" ...");
    if (!note) kept += line + "\n";
  }
  return kept;
}

// How a run's two streams are read: apart, or merged into `out` in the order they were written (as
// a terminal shows them: vorn's notes among the screens, those of what it waits for left out), `err`
// then empty.
enum class Streams { Apart, Merged };

// Runs a shell command line in `folder` with no input; what it prints goes through the files
// NAME.out and NAME.err in `outputs`.
inline VornRun runInFolder(const std::filesystem::path& folder, const std::string& commandLine,
                           const std::filesystem::path& outputs, const std::string& name = "run",
                           Streams streams = Streams::Apart) {
  const auto outFile = outputs / (name + ".out");
  const auto errFile = outputs / (name + ".err");
  const std::string command = "cd " + shellQuoted(folder.string()) + " && " + commandLine + " < /dev/null > " +
                              shellQuoted(outFile.string()) +
                              (streams == Streams::Merged ? std::string(" 2>&1") : " 2> " + shellQuoted(errFile.string()));
  VornRun run;
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child > 0 && wait4(child, &status, 0, &usage) == child) {
    run.exited = WIFEXITED(status);
    run.exitStatus = run.exited ? WEXITSTATUS(status) : -1;
    run.maxResidentKb = usage.ru_maxrss;
  }
  run.out = streams == Streams::Merged ? withoutWaitNotes(slurp(outFile)) : slurp(outFile);
  run.err = streams == Streams::Merged ? std::string() : slurp(errFile);
  return run;
}

// Runs `vorn --home HOME/app --server SERVER --ca AUTHORITIES --script SCRIPT` in `folder`
// (relative paths of the script's commands are taken from there), with no input; its output goes
// through files in HOME.
inline VornRun runVornScript(const std::filesystem::path& script, const std::filesystem::path& home, const std::string& server,
                             const std::filesystem::path& authorities, const std::filesystem::path& folder) {
  return runInFolder(folder,
                     std::string(VORN_BINARY) + " --home " + shellQuoted((home / "app").string()) + " --server " +
                         shellQuoted(server) + " --ca " + shellQuoted(authorities.string()) + " --script " +
                         shellQuoted(script.string()),
                     home, script.filename().string());
}

}  // namespace vorn::test

/*
 * Puts the screen into a PNG file on command. One reader of the arguments serves twice: the form
 * check runs it and throws the result away, so that a bad line is refused before it runs, and the
 * command runs it again to get the options and the file. The painter's picture is then written
 * under the path the interpreter makes of the file name.
 */
#include "vorn/ShotCommand.h"

#include <cmath>
#include <cstdlib>

#include "platform/drive/ScreenPainter.h"
#include "platform/render/PictureFont.h"
#include "vorn/Interpreter.h"

namespace vorn::cli {

namespace {

constexpr double kMaxScale = 4;

// Reads the command's arguments; a script's lines are read so before any of them runs.
bool shotArguments(const Interpreter::Call& call, ui::PaintOptions& options, std::string& file, std::string& error) {
  const char* usage = "usage: shot FILE.png [--scale N] [--names]";
  for (std::size_t i = 0; i < call.words.size(); ++i) {
    const std::string& word = call.words[i];
    if (word == "--names") {
      options.names = true;
    } else if (word == "--scale") {
      if (i + 1 >= call.words.size()) {
        error = usage;
        return false;
      }
      // The value is taken here, stepping past it, so that the loop does not meet it again as the
      // file's name.
      const std::string& value = call.words[++i];
      char* end = nullptr;
      const double scale = std::strtod(value.c_str(), &end);
      // The whole word must be a number: "2x" stops at the x and is refused. "nan" and "inf" do
      // parse, hence the test for finite. 4 itself passes, 0 does not.
      if (end == value.c_str() || *end != '\0' || !std::isfinite(scale) || scale <= 0 || scale > kMaxScale) {
        error = "not a scale from 0 to 4: " + value;
        return false;
      }
      options.scale = scale;
    } else if (file.empty() && !word.starts_with("--")) {
      // A second file, or an unknown word starting with "--", falls through to the usage error.
      file = word;
    } else {
      error = usage;
      return false;
    }
  }
  if (file.empty()) {
    error = usage;
    return false;
  }
  return true;
}

bool shotForm(const Interpreter::Call& call, std::string& error) {
  ui::PaintOptions options;
  std::string file;
  return shotArguments(call, options, file, error);
}

bool shot(Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
  ui::PaintOptions options;
  std::string file;
  if (!shotArguments(call, options, file, error)) return false;
  // Asked before painting, so that without a usable font no file is written.
  if (auto problem = ui::pictureFontProblem(); !problem.empty()) {
    error = problem;
    return false;
  }
  return ui::ScreenPainter::paintScreen(options).writePng(interpreter.file(file).string(), &error);
}

}  // namespace

void registerShotCommand() {
  Interpreter::registerCommand(
      "shot", shot,
      {"shot FILE.png [--scale N] [--names]",
       "Draws the screen as the phone shows it into the picture FILE (PNG): the screen, its bars, what\n"
       "lies over it and any alert, at N pixels a point (2 unless given; up to 4). --names outlines each\n"
       "named view and bar item that show lists, unless a view listed over the screen hides it from a finger,\n"
       "and writes over it the name that tap, type and the other commands take. A relative FILE is taken\n"
       "from the script's folder (the current folder for -c and the prompt), as every file a command names;\n"
       "its folder must be there."},
      false, shotForm);
}

}  // namespace vorn::cli

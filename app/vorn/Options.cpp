#include "vorn/Options.h"

namespace vorn::cli {

std::string usage() {
  return "usage: vorn [--home DIR] [--server URL] [--width 320|375|414] [--clock jump|real]\n"
         "            [-c \"CMD; CMD; ...\" | --script FILE]\n"
         "Without -c or --script, commands are read from standard input.\n"
         "Commands: show, tap NAME, type NAME TEXT, clear NAME, return [NAME], select NAME SECTION ROW,\n"
         "          alert BUTTON, swipe NAME left|right|up|down [POINTS], swipe NAME SECTION ROW left|right,\n"
         "          trace NAME POINT [POINT...], back, tab N, wait SECONDS, open URL, push JSON, active,\n"
         "          background, search, login, sms NAME PHONE, agent say TEXT, agent image NAME,\n"
         "          photo FILE, camera FILE|none|on, album FILE, link NAME URL, feedback reply TEXT, quit\n"
         "return presses the return key of the text field being edited (or of the named one).\n"
         "search opens the keyword entry screen over the current screen, as the home page's search bar\n"
         "          will once the home page is built.\n"
         "login presents the login screen over the current screen, as a screen that needs a logged-in\n"
         "          user does.\n"
         "sms types into the field NAME the newest code the marketplace sent by SMS to PHONE, as the\n"
         "          user reads it off the phone.\n"
         "agent makes the chat's customer-service agent send the logged-in user a text, or a picture of\n"
         "          the marketplace's images (sim/data/images); photo puts a picture file into the phone's\n"
         "          photo album.\n"
         "camera FILE holds the picture (PNG) before the running camera; camera none takes the\n"
         "          phone's camera away, camera on gives it back. album FILE picks the picture in the\n"
         "          photo picker that shows.\n"
         "link taps a link to URL on the page of the web view NAME.\n"
         "select taps a table row (or turns a picker's component SECTION to ROW); swipe drags a view\n"
         "          (scrolling, paging, pulling to refresh) or reveals a row's delete button.\n"
         "trace draws a finger over NAME through the centres of its named parts in order (the points\n"
         "          of a gesture grid: trace GesturePassWord gestureButton0 gestureButton1 ...).\n"
         "feedback reply TEXT: the marketplace's service desk answers the feedback thread written to last.\n"
         "--clock jump (the default): the app's clock stands still between commands and `wait N`\n"
         "          moves it N seconds at once (and the marketplace started here with it); --clock real:\n"
         "          time passes as it does.\n";
}

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "-h" || a == "--help") {
      options.help = true;
    } else if (a == "--home") {
      if (!value(options.home)) return false;
    } else if (a == "--server") {
      if (!value(options.server)) return false;
    } else if (a == "--width") {
      if (!value(v)) return false;
      if (v == "320" || v == "375" || v == "414") {
        options.width = std::stoi(v);
      } else {
        error = "--width must be 320, 375 or 414, not " + v;
        return false;
      }
    } else if (a == "--clock") {
      if (!value(v)) return false;
      if (v == "jump") {
        options.clock = ClockMode::Jump;
      } else if (v == "real") {
        options.clock = ClockMode::Real;
      } else {
        error = "--clock must be jump or real, not " + v;
        return false;
      }
    } else if (a == "-c") {
      if (!value(v)) return false;
      options.commands = v;
    } else if (a == "--script") {
      if (!value(v)) return false;
      options.script = v;
    } else {
      error = "unknown argument " + a;
      return false;
    }
  }
  if (options.commands && options.script) {
    error = "give -c or --script, not both";
    return false;
  }
  return true;
}

}  // namespace vorn::cli

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CurrentScreen.h"
#include "platform/ui/ScreenLines.h"
#include "platform/ui/Stacking.h"

namespace ui {

class AlertBase;
class View;

// The text renderer of the current screen (what `vorn show` prints):
//   screen: ClassName
//   nav: "TITLE" back: [‹ TITLE] left: [ITEM] right: name[ITEM]
//     Kind name "text" details flags          (one line per shown view, in tree order)
//   tabs: [首页]* [分类] [消息]• [我的]
//   over: Kind …                              (views put straight onto a window)
//   warning: "TEXT"                           (views whose description is a whole line)
//   overlay: error "TEXT"                     (the shared progress overlay)
//   …lines of the registered overlay sources (toast: "TITLE" "SUBTITLE")…
//   alert: "TITLE" "MESSAGE" [BUTTON] [BUTTON]      (and "(scrolls: message lines 1-14 of 30)"
//                                                   when its text is too long for the screen)
// A table shows its visible rows in order, each as `Row [SECTION,ROW] "text" detail "…" ›`
// with its own views under it, between `Header [SECTION] "title"` lines (and, when all is asked
// for, the rows out of view it has not made, in their places); a web view shows
// `WebView name "TITLE" url "ADDRESS"`.
// A kind of view shapes its line in View::describe; facilities that are not views add lines
// through an overlay source. Both are ScreenLines' (platform/ui/), which the views use
// themselves; the Renderer offers its calls as its own.
class Renderer : public ScreenLines {
 public:
  // Views that lie off the screen (see View::onScreenRect) are left out; `all` adds them, and
  // the rows of the tables out of view, flagged "off-screen".
  static std::string render(bool all = false);
  static std::vector<std::string> renderLines(bool all = false);
  // The views that render() lists now, as it walks them: each that has a line or a part of one
  // (a bar's title view), and the bars whose lines it prints (a bar's items are listed with
  // it). What lies under the current screen, off the screen or inside a view whose line stands
  // for its subviews is not among them. Valid while the views stand.
  static std::vector<const View*> listedViews();
  // The same screen as one JSON object (`vorn show --json`): "screen" (class or null), "nav"
  // ({"line", "title", "back", "left", "right"} or null), "views" (the screen's view trees:
  // each {"id", "kind", "class", "name", "text", "frame" {x, y, width, height} in window
  // points, "enabled", "selected", "details", "flags", "children"}; "id" is the name or path the
  // Driver finds it by, null for a view it cannot name), "tabs" ({"line", "selected", "titles"}
  // or null), "over" (views on the windows, as "views", bottom to top), "keyboard" ({"type",
  // "frame"} or null), "overlays" (the overlay sources' lines), "gone" (the lines given: what
  // went from the screen a moment ago), "alert" ({"line", "title", "message", "buttons",
  // "covered"} of the top alert, or null; "covered": a cover lies over it, which takes its touches
  // and hides it; an alert whose text scrolls adds "scroll": {"offset", "maxOffset" in points,
  // "of": "message", "title" or "choices", and the "first" and "last" of them, from 1, that show
  // whole, of "count"}) and "stacking" (what lies over the screen, bottom to top, in the order the
  // text lists it: "over" for each of "over" in turn, "keyboard", "overlays", and "alert" for each
  // alert shown, the last the top one). Every frame is in window points (from the screen's top
  // left corner), a table row's views included.
  static std::string renderJson(bool all = false, const std::vector<std::string>& gone = {});

  // The address the app's server is at ("http://127.0.0.1:18080"): addresses under it show
  // relative to it ("/images/banner-1.png"), so that what is shown does not depend on the port
  // the server was given. Empty: addresses show as they are.
  static void setAddressBase(const std::string& origin);
  static const std::string& addressBase();
  // Another origin of the same server (where it serves its pictures), shown relative as well;
  // setAddressBase forgets it.
  static void addAddressBase(const std::string& origin);
  // The text with every address under the base shown relative to it.
  static std::string relativeAddresses(std::string text);

 private:
  // One thing over the screen, as show lists it: a shown view laid on a window (Kind::Window), the
  // keyboard, the notices or an alert.
  struct Over {
    Stacking::Item::Kind kind;
    std::shared_ptr<View> view;        // Kind::Window
    std::shared_ptr<AlertBase> alert;  // Kind::Alert
  };
  // What lies over the screen, bottom to top (Stacking): the text and the JSON list it alike.
  static std::vector<Over> overTheScreen(const CurrentScreen& cs);
};

}  // namespace ui

#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Forward.h"

namespace platform {
class Value;
}

namespace vorn {

// The pieces the account screens lay their forms out with (their scenes), and the feedback they
// share. Main run loop only.
namespace accountform {

constexpr double kRowHeight = 50;

// A form row as wide as the screen, not selectable.
std::shared_ptr<ui::TableViewCell> makeRow(const std::string& name);
// A field of a row at that x, that wide.
std::shared_ptr<ui::TextField> makeField(const std::string& name, const std::string& placeholder, double x,
                                         double width);
// A row holding one field across it (secure for passwords), which `slot` comes to point at.
std::shared_ptr<ui::TableViewCell> makeFieldRow(const std::string& rowName, const std::string& fieldName,
                                                const std::string& placeholder, bool secure,
                                                std::weak_ptr<ui::TextField>& slot);
// An icon label at the start of a row, in the idle grey.
std::shared_ptr<ui::Label> makeIcon(const std::string& name);
// A plain text button.
std::shared_ptr<ui::Button> makeTextButton(const std::string& name, const std::string& title, double x, double y,
                                           double width, double height);
// A chooser is a wheel under its bar of buttons, both opaque over the form beneath them (the bar
// in the bars' grey, the wheel on white). placeChooser puts it at the foot of what shows of the
// list both lie in: the part scrolled into view, above what a translucent bar covers of it. Called
// each time the chooser shows, since the list may have moved since.
void styleChooser(ui::View& bar, ui::View& wheel);
void placeChooser(ui::View& bar, ui::View& wheel);

// A reply's result number: a JSON number or the text of an integer. Anything else (missing, null,
// another text, a container) reads as kNoResult, which no screen takes for success.
constexpr long long kNoResult = LLONG_MIN;
long long resultNo(const platform::Value& value);
// The server's reason when it gave one, else the fallback.
std::string reasonOr(const platform::Value& description, const std::string& fallback);

// The top warning bar for 2.0 seconds.
void warn(const std::string& text);
// The progress overlay, dismissed with the error text after that many seconds.
void overlayError(const std::string& text, double seconds);
// The "返回" item on the left of the screen's bar, named "backItem", calling `action`.
void setBackItem(ui::ViewController& screen, std::function<void()> action);

}  // namespace accountform
}  // namespace vorn

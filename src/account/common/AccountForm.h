#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Forward.h"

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
// An icon label at the start of a row, in the idle grey.
std::shared_ptr<ui::Label> makeIcon(const std::string& name);
// A plain text button.
std::shared_ptr<ui::Button> makeTextButton(const std::string& name, const std::string& title, double x, double y,
                                           double width, double height);

// The top warning bar for 2.0 seconds.
void warn(const std::string& text);
// The progress overlay, dismissed with the error text after that many seconds.
void overlayError(const std::string& text, double seconds);
// The "返回" item on the left of the screen's bar, named "backItem", calling `action`.
void setBackItem(ui::ViewController& screen, std::function<void()> action);

}  // namespace accountform
}  // namespace vorn

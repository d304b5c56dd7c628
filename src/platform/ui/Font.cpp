/*
 * Judges boldness by the font's name alone, counting Medium as bold.
 */
#include "platform/ui/Font.h"

namespace ui {

bool Font::isBold() const {
  return name == kSystemBold || name.find("Bold") != std::string::npos || name.find("Medium") != std::string::npos;
}

}  // namespace ui

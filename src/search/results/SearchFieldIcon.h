#pragma once

#include "platform/ui/Forward.h"

namespace vorn {

// Puts the magnifier at the left of a search field, shown whether the field is edited or not
// (the keyword screen's field and the result list's field look alike).
void showSearchIcon(ui::TextField& field);

}  // namespace vorn

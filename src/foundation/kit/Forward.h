#pragma once

// The classes of foundation/kit, declared for headers that only hold or pass them.
// Include this instead of writing the declarations out; the full header goes in the .cpp:
//
//   #include "foundation/kit/Forward.h"

namespace vorn {

class TopAlertView;
class UIKitHelper;

}  // namespace vorn

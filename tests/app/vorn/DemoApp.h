#pragma once

#include <memory>

#include "vorn/AppHost.h"

namespace vorn::cli {

// The demo app of the interpreter's tests (see DemoApp.cpp).
std::unique_ptr<AppHost> makeDemoApp();

}  // namespace vorn::cli

#pragma once

namespace vorn::cli {

// `shot FILE.png [--scale N] [--names]`: the screen drawn as a picture.
void registerShotCommand();

}  // namespace vorn::cli

#pragma once

namespace vorn::cli {

// `camera FILE`: holds the picture in FILE (PNG) before the running camera, whose scanner reads
// the codes in it; `camera none`: the phone has no usable camera; `camera on`: it has one again.
// `album FILE`: picks the picture in FILE in the photo picker that shows.
void registerCameraCommands();

}  // namespace vorn::cli

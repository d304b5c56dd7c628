#pragma once

namespace vorn::cli {

// `camera FILE`: holds the picture in FILE before the running camera: a scanner reads the codes in
// it, a camera picker's shutter takes it; `camera none`: the phone has no usable camera; `camera
// on`: it has one again.
// `album FILE`: picks the picture in FILE in the photo picker that shows.
void registerCameraCommands();

}  // namespace vorn::cli

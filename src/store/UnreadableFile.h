#pragma once

#include <filesystem>
#include <optional>

namespace vorn {

// Moves a store file the app cannot use (damaged, or made by something else) out of the way,
// with its journal and write-ahead log, as "<name>.unreadable-<seconds of the clock>", so that a
// fresh store can start in its place and nothing of the old one is deleted. Anything but a plain
// file is left alone. Where it went, or none when it was not moved.
std::optional<std::filesystem::path> setAsideUnreadableFile(const std::filesystem::path& file);

}  // namespace vorn

#pragma once

namespace vorn {

// The warning text of a failure the server reported (or answered with what is no reply) without
// a Status of its own text.
inline constexpr const char* kOtherFailureText = "啊哦，出错了，请稍后再试";

}  // namespace vorn

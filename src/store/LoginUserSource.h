#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vorn {

// Who is logged in, for the stores that keep rows per user. The session centre owns the logged-in
// user and sits above storage, so it installs the provider at start-up; without one nobody is
// logged in. Dropped by resetAll().
class LoginUserSource {
 public:
  // The logged-in user's id, or none when nobody is logged in.
  using Provider = std::function<std::optional<std::string>()>;
  static void setProvider(Provider provider);
  static std::optional<std::string> currentUserId();
};

}  // namespace vorn

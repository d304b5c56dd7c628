#pragma once

#include <optional>
#include <string>

namespace vorn {

// Why a server request failed, as its failure callback reads it from the request's `error`:
// the HTTP status of a transport failure (0 when no response came), -1 with the server's
// Status, or kAnswerDropped. `failReason()` is the text the top warning bar shows. Main thread
// only.
class NetError {
 public:
  // The answer came for a user who is no longer the one logged in: it was dropped unread, and
  // there is nothing to tell whoever is logged in now.
  static constexpr long long kAnswerDropped = -2;

  // Text for a failure the server reported by its Status (set by setOperationStatus).
  std::optional<std::string> reason;
  // The HTTP client's description of a transport failure (none for a server Status).
  std::optional<std::string> NetError;
  long long netStatusCode = 0;
  long long operationStatus = 0;
  // The request certainly never reached the server (the connection refused, the name not
  // resolved, TLS failed before sending, the access pair not had): what it asked is undone.
  bool neverSent = false;

  // The text to show: by HTTP status for 0, 400, 404, 405 and 406, otherwise `reason` (none
  // for a transport failure with any other status; callers then show "网络超时!").
  std::optional<std::string> failReason() const;
  // Stores the server's Status and the reason text that goes with it.
  void setOperationStatus(long long status);
  bool answerDropped() const { return netStatusCode == kAnswerDropped; }
};

}  // namespace vorn

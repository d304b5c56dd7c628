#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Value.h"
#include "platform/ui/Forward.h"

namespace vorn {

class Countdown;
class NetRestDoSignSMSModel;

// What the two outside-account screens (the phone check with its binding, and the new account's
// registration) share: the warnings of a code sending, its resend countdown, and the warnings of
// a refused registration. Every message goes to the top warning bar for 2.0 seconds. Main run
// loop only.
namespace partnerform {

constexpr std::int64_t kResendSeconds = 60;

// The code request with its parameters {"Token": token}.
platform::Value codeParams(const std::string& token);
// Reads the reply of a code sending: result 0 shows "短信已发送，请注意查收" and gives true; the
// other results warn and give false.
bool codeSent(const NetRestDoSignSMSModel& request);
// The warning of a code sending that failed.
void codeFailed(const NetRestDoSignSMSModel& request);

// The resend countdown: at once and then every second, one second off `seconds` shown as the
// button's disabled title, until none is left: then the button is usable again, titled "重新发送".
// `seconds` and the countdown belong to the screen that shows the button.
void countDown(Countdown& countdown, std::int64_t& seconds, const std::weak_ptr<ui::Button>& button);

// The warning of a registration refused with that result ("" for 0).
std::string registrationRefusal(long long resultNo, const std::string& description);

}  // namespace partnerform
}  // namespace vorn

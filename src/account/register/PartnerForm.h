#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
}

namespace vorn {

class NetRestDoSignSMSModel;
class SecondTicker;

// What the two outside-account screens (the phone check with its binding, and the new account's
// registration) share: sending the code, its resend countdown, and the warnings of a refused
// registration. Every message goes to the top warning bar for 2.0 seconds. Main run loop only.
namespace partnerform {

constexpr std::int64_t kResendSeconds = 60;

// Sends the code quietly, under the request's own method name, with {"Token": token}. Result 0
// shows "短信已发送，请注意查收" and runs `sent`; the other results and a failure warn. Nothing
// happens once `owner` is gone.
void sendCode(const std::shared_ptr<NetRestDoSignSMSModel>& request, const std::string& token,
              const std::weak_ptr<const void>& owner, std::function<void()> sent);

// The resend countdown: at once and then every second, one second off `seconds` shown as the
// button's disabled title, until none is left: then the button is usable again, titled "重新发送".
// `seconds` belongs to `owner`; setting it to 0 ends the count at the next second.
void countDown(SecondTicker& ticker, const std::weak_ptr<const void>& owner, std::int64_t& seconds,
               const std::weak_ptr<ui::Button>& button);

// The warning of a registration refused with that result ("" for 0).
std::string registrationRefusal(long long resultNo, const std::string& description);

}  // namespace partnerform
}  // namespace vorn

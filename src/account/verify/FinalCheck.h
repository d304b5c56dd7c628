#pragma once

#include "foundation/app/Forward.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace vorn {

class NetRestDoValDeviceModel;

// The last check of a held-back login (the code of a new device, or the phone binding): shows
// the overlay with `busyText`, sends the ticket and the code with `request` (registered with the
// screen), and on result 0 records the login and closes the login flow. Another result shows
// `refusal(result)` (text, seconds) in the overlay; a failed request "请求失败，请检查网络" for
// 0.8 s. The callbacks hold the screen weakly. Main run loop only.
void sendFinalCheck(BaseTableViewController& screen, const std::shared_ptr<NetRestDoValDeviceModel>& request,
                    const std::string& SignNo, const std::string& code, const std::string& busyText,
                    std::function<std::pair<std::string, double>(long long result)> refusal);

}  // namespace vorn

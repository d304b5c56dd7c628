/*
 * Sends the last code check of a login and finishes the login when the server accepts it. The
 * progress overlay goes up before the request, and each outcome handled here either replaces it
 * with an error or dismisses it. The screen closes only after the login has been recorded.
 */
#include "account/verify/FinalCheck.h"

#include "account/common/AccountForm.h"
#include "account/common/LoginCompletion.h"
#include "account/verify/NetRestDoValDeviceModel.h"
#include "foundation/app/BaseTableViewController.h"
#include "net/ScreenRequests.h"
#include "platform/core/Json.h"
#include "platform/ui/ProgressOverlay.h"

namespace vorn {

void sendFinalCheck(BaseTableViewController& screen, const std::shared_ptr<NetRestDoValDeviceModel>& request,
                    const std::string& SignNo, const std::string& code, const std::string& busyText,
                    std::function<std::pair<std::string, double>(long long result)> refusal) {
  constexpr const char* kFailed = "请求失败，请检查网络";
  ui::ProgressOverlay::showWithStatus(busyText);
  startScreenRequest(
      screen, request, platform::Json{{"token", SignNo}, {"code", code}},
      [refusal](BaseTableViewController& self, const auto& request) {
        const long long result = request->ResultNo.intValue();
        if (result != 0) {
          const auto [text, seconds] = refusal(result);
          accountform::overlayError(text, seconds);
          return;
        }
        // An accepted code is not enough: if the login cannot be recorded, the seller sees the
        // general failure text and the screen stays open.
        if (!LoginCompletion::recordLogin(request->Token.stringValue(), request->UserName.stringValue(),
                                          request->UserID.stringValue())) {
          accountform::overlayError(kFailed, 0.8);
          return;
        }
        ui::ProgressOverlay::dismiss();
        self.dismissViewControllerAnimated(true);
      },
      [](BaseTableViewController&) { accountform::overlayError(kFailed, 0.8); });
}

}  // namespace vorn

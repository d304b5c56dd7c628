#pragma once

#include <string>

namespace vorn::cli {

class Interpreter;

// Opens a URL in the app as the system hands it a link of its own or an outside app's return
// (`open`, and the answers of `signin` and `pay`). False, with the reason, when the app does not
// take the address; when it takes it but does nothing with it (the screen stays as it was, as
// while a screen is presented over the tabs), the run is told so.
bool openInApp(Interpreter& interpreter, const std::string& url, std::string& error);

// Adds the commands by which the outside apps answer what the app asked of them, as they
// return to it: `signin wechat|qq|weibo ACCOUNT|cancel|deny` (the sign-in services) and
// `pay alipay success|fail|cancel` (Alipay, which also tells the marketplace of a payment).
void registerOutsideCommands();

}  // namespace vorn::cli

#pragma once

namespace vorn::cli {

// Adds the commands by which the outside apps answer what the app asked of them, as they
// return to it: `signin wechat|qq|weibo ACCOUNT|cancel|deny` (the sign-in services) and
// `pay alipay success|fail|cancel` (Alipay, which also tells the marketplace of a payment).
void registerOutsideCommands();

}  // namespace vorn::cli

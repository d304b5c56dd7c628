#pragma once

namespace vorn::cli {

// Adds the command `sms NAME PHONE`: types into the text field NAME the newest code the
// marketplace sent by SMS to PHONE, as the user reads it off the phone and types it. The local
// marketplace shows what it sent a number at /sms/PHONE; a server without that page cannot
// serve the command.
void registerSmsCommand();

}  // namespace vorn::cli

#pragma once

namespace vorn::cli {

// Adds the command `sms NAME PHONE`: types into the text field NAME the newest code the
// marketplace sent by SMS to PHONE, as the user reads it off the phone and types it. The local
// marketplace shows what it sent a number at /sms/PHONE; a server without that page cannot
// serve the command.
void registerSmsCommand();

// Adds the command `captcha NAME`: types into the text field NAME the captcha whose picture shows
// on the screen, as the user reads it off the picture. The local marketplace shows what its
// captcha NUMBER reads at /captcha/NUMBER (the picture's address ends in captcha-NUMBER.png).
void registerCaptchaCommand();

}  // namespace vorn::cli

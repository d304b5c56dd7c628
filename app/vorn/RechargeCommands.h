#pragma once

namespace vorn::cli {

// Adds the recharge commands:
// - `categories`: the game chooser (CategoryChooseController) pushed over the screen shown,
//   with the games that sell point cards and that screen as its delegate, as a caller of the
//   chooser would push it; the screen shown must take a chosen game (the point-card recharge
//   page does).
// - `contacts allow|deny|ask`: the answer the device gives when the app asks for the contacts
//   (ask: the system asks the user in an alert, as on a first request);
//   `contacts add NAME NUMBER [LABEL]`: a phone number of that person in the address book;
//   `contacts email NAME ADDRESS`: an e-mail address of that person;
//   `contacts clear`: an empty address book.
void registerRechargeCommands();

}  // namespace vorn::cli

#pragma once

#include <string>

#include "foundation/app/BaseViewController.h"

namespace vorn {

// Scene "phoneBindedShow" of "LoginAndSign": the page that tells a user whose phone is bound to
// several accounts to go on with the user name; its button returns to the root of the flow
// (the login screen). Main run loop only.
class PhoneBindedShowController : public BaseViewController {
 public:
  void viewDidLoad() override;
  void backtoRootController();
  std::string className() const override { return "PhoneBindedShowController"; }
};

}  // namespace vorn

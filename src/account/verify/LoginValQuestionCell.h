#pragma once

#include "platform/ui/TableViewCell.h"

namespace vorn {

// The rows of the security-question and pay-password scenes; no behaviour of their own.
class LoginValQuestionCell : public ui::TableViewCell {
 public:
  using ui::TableViewCell::TableViewCell;
  std::string className() const override { return "LoginValQuestionCell"; }
};

class LoginValZhifuPwdCell : public ui::TableViewCell {
 public:
  using ui::TableViewCell::TableViewCell;
  std::string className() const override { return "LoginValZhifuPwdCell"; }
};

}  // namespace vorn

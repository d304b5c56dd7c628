/*
 * Collects a new password in a text field and hands it to the screen as an answer of type 1.
 * awakeFromNib has to run before setUnlockModel, which puts the cursor in the field. The button
 * alone submits, through sendNewCode, which stops blank input with a warning.
 */
#include "account/unlock/UserUnlockZivozi007View.h"

#include <set>

#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "platform/ui/Utf16.h"

namespace vorn {

namespace {

// Blank: nothing but spaces and tabs, the ideographic and the other Unicode spaces included.
bool isBlank(const std::string& text) {
  // Line breaks and other control spaces count as blank too. The comparison is by whole character,
  // so the multi-byte spaces match as single entries.
  static const std::set<std::string> kSpaces = {" ", "\t", "\n", "\r", "\v", "\f", "\u00A0", "\u1680", "\u2000",
                                                "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007",
                                                "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000"};
  for (const auto& character : ui::utf16::characters(text))
    if (!kSpaces.count(character)) return false;
  // Empty text ends here as well, since the loop has nothing to reject.
  return true;
}

}  // namespace

void UserUnlockZivozi007View::awakeFromNib() {
  UserUnlockBaseView::awakeFromNib();
  // The frames are set once from the width at this moment, with 320 standing in while the bounds
  // are still empty.
  const double width = bounds().size.width > 0 ? bounds().size.width : 320;
  textField = std::make_shared<ui::TextField>(ui::Rect(15, 20, width - 30, 44));
  textField->setName("textField");
  textField->setPlaceholder("请输入新密码");
  textField->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  // Needs the panel to be owned by a shared_ptr already.
  textField->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
  addSubview(textField);
  sendButton = std::make_shared<BaseButton>(ui::Rect(15, 84, width - 30, 44));
  sendButton->setName("sendButton");
  sendButton->setTitle("提交");
  sendButton->addTarget(this, &UserUnlockZivozi007View::sendNewCode, ui::ControlEvent::TouchUpInside);
  addSubview(sendButton);
}

void UserUnlockZivozi007View::setUnlockModel(const std::shared_ptr<UserUnlockModel>& model) {
  UserUnlockBaseView::setUnlockModel(model);
  textField->becomeFirstResponder();
}

bool UserUnlockZivozi007View::textFieldShouldReturn(ui::TextField& field) {
  // Return puts the keyboard away and does not submit.
  field.resignFirstResponder();
  return true;
}

void UserUnlockZivozi007View::sendNewCode(ui::Control&) {
  const std::string text = textField->text();
  if (isBlank(text)) {
    UIKitHelper::showWarningTopAlertNavViewOfMessage("请正确填写提交密码", 2.0);
    return;
  }
  // Spaces around the password are kept: " ab " passes the check and goes out with both of them.
  answer(1, text);
}

}  // namespace vorn

/*
 * Runs one panel in three forms, chosen by the model's unlockType: a typed code for types 3 and 5,
 * a bare confirmation for type 4. awakeFromNib builds the views, then setUnlockModel sets the
 * texts, the button's state and the field's height, which placeViews uses on the next layout.
 * While the seller types, textFieldEditingChanged enables the button at exactly six characters,
 * and unlockClick passes the answer to the screen through the base class.
 */
#include "account/unlock/UserUnlockPasswordView.h"

#include "account/records/UserUnlockModel.h"
#include "foundation/widgets/TradePassWordTextFeild.h"
#include "foundation/widgets/BaseButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf16.h"

namespace vorn {

namespace {

constexpr std::size_t kCodeLength = 6;
constexpr double kFieldHeight = 46;

std::shared_ptr<ui::Label> panelLabel(const std::string& name, double size) {
  auto label = std::make_shared<ui::Label>();
  label->setName(name);
  label->setNumberOfLines(0);
  label->setFont(ui::Font::systemFontOfSize(size));
  return label;
}

// "%@" filled with the game's name.
std::string withGame(const std::string& format, const std::string& game) {
  std::string text = format;
  // Fills the first marker; a format without one is returned as it is.
  if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, game);
  return text;
}

}  // namespace

void UserUnlockPasswordView::awakeFromNib() {
  UserUnlockBaseView::awakeFromNib();
  titleLable = panelLabel("titleLable", 16);
  addSubview(titleLable);
  passwordTextField = std::make_shared<TradePassWordTextFeild>();
  passwordTextField->setName("passwordTextField");
  passwordTextField->setKeyboardType(ui::KeyboardType::NumberPad);
  addSubview(passwordTextField);
  verificationButton = std::make_shared<BaseButton>();
  verificationButton->setName("verificationButton");
  verificationButton->addTarget(this, &UserUnlockPasswordView::unlockClick, ui::ControlEvent::TouchUpInside);
  addSubview(verificationButton);
  describeTitle = panelLabel("describeTitle", 15);
  addSubview(describeTitle);
  describeContent = panelLabel("describeContent", 14);
  addSubview(describeContent);
  // Gives the field its frame before its type is set below.
  placeViews();
  passwordTextField->setType(0);
  // shared_from_this needs a shared_ptr that already owns the panel, so this setup cannot move
  // into the constructor.
  passwordTextField->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
  passwordTextField->addTarget(this, &UserUnlockPasswordView::textFieldEditingChanged,
                               ui::ControlEvent::EditingChanged);
}

// Everything under the field hangs on passwordTextLayoutHeight. At 46 the button sits at 118 and
// the two descriptions at 182 and 212; at 0, for type 4, they move up by 46 to 72, 136 and 166,
// leaving no gap for the hidden field. The views are used unchecked, so awakeFromNib must have
// made them.
void UserUnlockPasswordView::placeViews() {
  const double width = bounds().size.width > 0 ? bounds().size.width : 320;
  titleLable->setFrame(ui::Rect(15, 20, width - 30, 22));
  passwordTextField->setFrame(ui::Rect(15, 52, width - 30, passwordTextLayoutHeight));
  const double below = 52 + passwordTextLayoutHeight + 20;
  verificationButton->setFrame(ui::Rect(15, below, width - 30, 44));
  describeTitle->setFrame(ui::Rect(15, below + 64, width - 30, 22));
  describeContent->setFrame(ui::Rect(15, below + 94, width - 30, 120));
}

void UserUnlockPasswordView::layoutSubviews() {
  UserUnlockBaseView::layoutSubviews();
  placeViews();
  // Follows the field, whose centre shifts when the width or passwordTextLayoutHeight changes.
  if (passwordTextField->converView) passwordTextField->converView->setCenter(passwordTextField->center());
}

void UserUnlockPasswordView::setUnlockModel(const std::shared_ptr<UserUnlockModel>& model) {
  UserUnlockBaseView::setUnlockModel(model);
  // Goes back to the typed-code form first, because an earlier model of type 4 may have hidden the
  // field and set its height to 0. The button starts disabled and, for types 3 and 5, waits for a
  // full code. An unknown type or a missing model stays in this state with an empty title.
  passwordTextField->setHidden(false);
  passwordTextLayoutHeight = kFieldHeight;
  passwordTextField->setTextLength(0);
  titleLable->setText("");
  verificationButton->setButtonEnable(false);
  const long long type = model ? model->unlockType : 0;
  const std::string game = model ? model->unlockGameName.stringValue() : "";
  if (type == 3) {
    titleLable->setText("请输入6位短信验证码");
    describeTitle->setText("管家锁解锁步骤");
    describeContent->setText("1.请您将6位短信密码填入输入框\n\n2.完成以上操作，客服在10分钟内解除安全模式");
    verificationButton->setTitle("提交");
    passwordTextField->becomeFirstResponder();
  } else if (type == 5) {
    titleLable->setText("请输入6位动态密码");
    describeTitle->setText("手机令牌解锁步骤");
    describeContent->setText(withGame(
        "1.请您登陆%@的“安全中心”（手机令牌）\n\n2.将6位动态密码填入输入框\n\n3.完成以上操作，客服在10分钟内解除安全模式",
        game));
    verificationButton->setTitle("提交");
    passwordTextField->becomeFirstResponder();
  } else if (type == 4) {
    // There is nothing to type, so the button works at once, and the field is hidden and given no
    // height.
    verificationButton->setButtonEnable(true);
    passwordTextField->setHidden(true);
    passwordTextLayoutHeight = 0;
    if (passwordTextField->converView) passwordTextField->converView->setImage(nullptr);
    describeTitle->setText("一键验证解锁步骤");
    describeContent->setText(withGame(
        "1.请您登陆%@的“安全中心”（一键验证）\n\n2.点击“验证”按钮\n\n3.完成以上操作，客服在10分钟内解除安全模式", game));
    verificationButton->setTitle("验证");
  }
  // The field's height may have changed, and the frames are corrected only when placeViews runs
  // again.
  setNeedsLayout();
}

bool UserUnlockPasswordView::shouldChangeCharactersInRange(ui::TextField& textField, ui::Range,
                                                           const std::string& replacementString) {
  // The range is ignored; the decision rests on the current text and the replacement alone.
  return TradePassWordTextFeild::acceptsInput(textField.text(), replacementString);
}

void UserUnlockPasswordView::textFieldEditingChanged(ui::Control&) {
  const std::size_t length = ui::utf16::length(passwordTextField->text());
  passwordTextField->setTextLength(static_cast<long long>(length));
  // Five or seven units disable the button again, so deleting a digit withdraws the chance to
  // submit. At six the keyboard is put away as well.
  verificationButton->setButtonEnable(length == kCodeLength);
  if (length == kCodeLength) passwordTextField->resignFirstResponder();
}

void UserUnlockPasswordView::unlockClick(ui::Control&) {
  const long long type = unlockModel ? unlockModel->unlockType : 0;
  // The lock type doubles as the answer type. Types other than 3, 4 and 5 send nothing, even if
  // the button is tapped.
  if (type == 3 || type == 5) {
    answer(static_cast<unsigned long long>(type), passwordTextField->text());
  } else if (type == 4) {
    answer(4, std::nullopt);
  }
}

}  // namespace vorn

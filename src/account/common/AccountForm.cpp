/*
 * Builds the rows, fields and buttons of the account forms and reads the results of their replies.
 * makeFieldRow combines makeRow and makeField, and the makers set names so that views can be found
 * by them. resultNo and reasonOr turn loosely typed reply values into a number and a text, which a
 * screen can then show through warn or overlayError.
 */
#include "account/common/AccountForm.h"

#include "foundation/app/LeftBarbutttonItem.h"
#include "foundation/kit/FootPanel.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/core/Numbers.h"
#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace vorn::accountform {

std::shared_ptr<ui::TableViewCell> makeRow(const std::string& name) {
  auto cell = std::make_shared<ui::TableViewCell>(ui::Rect{0, 0, ui::screenWidth(), kRowHeight});
  cell->setName(name);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

std::shared_ptr<ui::TextField> makeField(const std::string& name, const std::string& placeholder, double x,
                                         double width) {
  // Leaves 5 points above and below: a field 40 high in a row of 50.
  auto field = std::make_shared<ui::TextField>(ui::Rect{x, 5, width, kRowHeight - 10});
  field->setName(name);
  field->setPlaceholder(placeholder);
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  return field;
}

std::shared_ptr<ui::TableViewCell> makeFieldRow(const std::string& rowName, const std::string& fieldName,
                                                const std::string& placeholder, bool secure,
                                                std::weak_ptr<ui::TextField>& slot) {
  auto row = makeRow(rowName);
  auto field = makeField(fieldName, placeholder, 15, ui::screenWidth() - 30);
  field->setSecureTextEntry(secure);
  row->contentView()->addSubview(field);
  // The slot is a weak reference and does not keep the field alive. The caller must hold on to the
  // returned row and lock the slot before use.
  slot = field;
  return row;
}

std::shared_ptr<ui::Label> makeIcon(const std::string& name) {
  auto label = std::make_shared<ui::Label>(ui::Rect{15, 10, 30, 30});
  label->setName(name);
  // Only the icon font is set here; the caller still has to give the label its glyph as text.
  label->setFont(ui::Font::fontWithName("iconfont", 20));
  label->setTextColor(ui::Color::rgb255(154, 154, 154));
  return label;
}

std::shared_ptr<ui::Button> makeTextButton(const std::string& name, const std::string& title, double x, double y,
                                           double width, double height) {
  auto button = std::make_shared<ui::Button>(ui::Rect{x, y, width, height});
  button->setName(name);
  button->setTitle(title);
  button->setTitleColor(ui::Color::rgb255(74, 74, 74));
  return button;
}

void styleChooser(ui::View& bar, ui::View& wheel) {
  bar.setBackgroundColor(ui::Color::rgb255(246, 246, 246));
  wheel.setBackgroundColor(ui::Color::whiteColor());
}

// The wheel's superview is taken as the list, so both views must already be in it; without one
// nothing moves. The heights come from the current frames, so these must be set beforehand.
void placeChooser(ui::View& bar, ui::View& wheel) {
  auto list = wheel.superview();
  if (!list) return;
  const double barHeight = bar.frame().height();
  // The panel is asked for at the joint height and then split from the top. With a bar of 44 and a
  // wheel of 216 that is 260, and the wheel starts 44 below the panel's top.
  const ui::Rect both = footPanelFrame(*list, barHeight + wheel.frame().height());
  bar.setFrame(ui::Rect{both.minX(), both.minY(), both.width(), barHeight});
  wheel.setFrame(ui::Rect{both.minX(), both.minY() + barHeight, both.width(), both.height() - barHeight});
}

long long resultNo(const platform::Value& value) {
  if (value.isInteger()) return value.intValue();
  if (value.isNumber()) {
    const double number = value.doubleValue();
    const auto whole = platform::wholeNumber(number);
    // The number must survive the round trip: 2.0 reads as 2, while 1.5 is no result rather than
    // 1.
    return whole && static_cast<double>(*whole) == number ? *whole : kNoResult;
  }
  const auto text = value.string();
  if (!text || text->empty()) return kNoResult;
  std::size_t at = (*text)[0] == '-' ? 1 : 0;
  // A lone "-" has no digits. The limit of 18 characters keeps stoll below from overflowing, since
  // any 18-digit number fits in a long long; a longer text is no result even if its value would
  // fit.
  if (at == text->size() || text->size() > 18) return kNoResult;
  for (std::size_t i = at; i < text->size(); ++i)
    if ((*text)[i] < '0' || (*text)[i] > '9') return kNoResult;
  return std::stoll(*text);
}

std::string reasonOr(const platform::Value& description, const std::string& fallback) {
  const auto text = description.string();
  return text && !text->empty() ? *text : fallback;
}

void warn(const std::string& text) { UIKitHelper::showWarningTopAlertNavViewOfMessage(text, 2.0); }

void overlayError(const std::string& text, double seconds) { ui::ProgressOverlay::dismissWithError(text, seconds); }

void setBackItem(ui::ViewController& screen, std::function<void()> action) {
  auto item = std::make_shared<LeftBarbutttonItem>();
  // The item takes over the action, so whatever the action captures lives as long as the item
  // keeps it.
  item->initWithTittle("返回", std::move(action));
  item->setName("backItem");
  screen.navigationItem()->setLeftBarButtonItem(item);
}

}  // namespace vorn::accountform

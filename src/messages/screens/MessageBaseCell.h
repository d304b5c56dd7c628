#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/JsonFwd.h"
#include "platform/ui/Color.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace platform::data {
class ManagedObject;
}

namespace vorn {

class MessageDataModel;

// The common base of the message list's cells: each fills itself from a stored message and
// ignores any other object. Main run loop only.
class MessageBaseCell : public ui::TableViewCell {
 public:
  explicit MessageBaseCell(std::string reuseIdentifier);

  virtual void setModel(const std::shared_ptr<platform::data::ManagedObject>& model) {}

  // The message's parameters as a JSON object (an empty object when they are missing or not one).
  static platform::Json parametersOf(const MessageDataModel& message);
  // The message's time as "MM月dd日" ("" without a time).
  static std::string dayText(const MessageDataModel& message);
  // The text of a JSON value as it would print: texts as they are, numbers in decimal, null "".
  static std::string textOf(const platform::Json& value);
  // The integer a JSON number or numeric text holds (0 otherwise).
  static long long integerOf(const platform::Json& value);

  // A named subview of `parent`.
  template <class T>
  static std::shared_ptr<T> part(ui::View& parent, const char* name, ui::Rect frame) {
    auto view = std::make_shared<T>(frame);
    view->setName(name);
    parent.addSubview(view);
    return view;
  }
};

// A framed card: a border of `bgViewBorderColor` and corners rounded by `cornerRadius` (which
// also clips the framed view's content when above 0).
struct MessageCardFrame {
  double cornerRadius = 5;
  ui::Color bgViewBorderColor = ui::Color::rgb255(215, 217, 215);

  void apply(ui::View& framed) const;
};

}  // namespace vorn

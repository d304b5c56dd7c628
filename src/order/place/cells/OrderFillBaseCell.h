#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "order/place/records/OrderFillCellConfig.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class OrderConfigModel;
class OrderIdIncrementModel;

// What the order form's cells report to the screen that hosts them; every call is optional.
class OrderFillBaseCellDelegate {
 public:
  virtual ~OrderFillBaseCellDelegate() = default;
  virtual void orderQtyIncrease() {}
  virtual void orderQtyReduce() {}
  virtual void orderIndemnityStatus(bool isOn) {}
  virtual void triggerAccessoryModel(const std::shared_ptr<OrderConfigModel>& model) {}
  virtual void changeIncrementSwitch(const std::shared_ptr<OrderIdIncrementModel>& model, bool SwitchIsOn) {}
};

// The notifications of the order form: its text rows give up the keyboard; the quick login's
// code was dropped (the object is the order's record: its rows forget the code, the countdown
// and any send on its way); a value-added service was confirmed (the object is the service).
inline constexpr const char* kOrderFillLoginTextFieldResign = "OrderFillLoginTextFieldResign";
inline constexpr const char* kOrderFillLoginCodeDropped = "OrderFillLoginCodeDropped";
inline constexpr const char* kOderFillIdIncrementUpdateStatus = "OderFillIdIncrementUpdateStatus";

// The base of the order form's cells (and of the receiving-role list's rows): the row's tag,
// title, value and record, the loading spinner and the edit button as accessories. Main run
// loop only.
class OrderFillBaseCell : public ui::TableViewCell, public OrderFillRowCell {
 public:
  // Accessory kinds beyond the platform's: a running grey spinner, and the edit button.
  static constexpr int kAccessoryActivity = 5;
  static constexpr int kAccessoryEditing = 6;

  explicit OrderFillBaseCell(const std::string& reuseIdentifier);

  std::shared_ptr<ui::ActivityIndicator> activityIndicatorView();
  std::weak_ptr<OrderFillBaseCellDelegate> delegate;
  std::shared_ptr<OrderConfigModel> model;
  std::string title;
  std::string titleDescription;
  std::int64_t cellTag = 0;

  void setCellTag(std::int64_t tag) override { cellTag = tag; }
  void setTitle(const std::string& text) override { title = text; }
  void setTitleDescription(const std::string& text) override { titleDescription = text; }
  void setModel(const std::shared_ptr<OrderConfigModel>& record) override { model = record; }

  // The platform's accessory types, plus 5 (spinner) and 6 (edit button).
  void setAccessoryType(int type);
  void triggerAccessoryAction();

 private:
  std::shared_ptr<ui::ActivityIndicator> activityIndicatorView_;
};

// A text row's title ("titleLabel", 15-point, `titleWidth` wide) and its text field
// ("strTextField", the rest of the row), added to the cell's content view.
struct LabelledField {
  std::shared_ptr<ui::Label> title;
  std::shared_ptr<ui::TextField> field;
};
LabelledField addLabelledField(ui::View& contentView, double titleWidth);

// The display form of a phone number: blanks after the third and the seventh digit.
std::string orderFillPhoneDisplayForm(const std::string& text);
// The phone typing rule the phone rows share: a deletion drops a trailing blank; typing turns
// the text into its display form. Writes the field and returns the text to store.
std::string orderFillPhoneTyped(ui::TextField& field, const std::string& stored);

}  // namespace vorn

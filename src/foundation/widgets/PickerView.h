#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/Forward.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace vorn {

class DataGameCategoryModel;

// A row of the choice panel: a text ("Number" rows) or a category record.
using PickerViewRow = std::variant<std::string, std::shared_ptr<DataGameCategoryModel>>;

// What the choice panel tells its screen; every call is optional.
class PickerViewdDelegate {
 public:
  virtual ~PickerViewdDelegate() = default;
  // Confirmed with a row, `type` off: the text or the record.
  virtual void sureButtonClick(const PickerViewRow& choice) {}
  // Confirmed with a row, `type` on.
  virtual void sureButtonTypeClick(const PickerViewRow& choice) {}
  // The cancel button, or confirm with no row to choose (but in the QQ case).
  virtual void cancelButtonClick() {}
  // Confirm in record mode with no row to choose, while `qqType` is on.
  virtual void QQsureButtonClick() {}
};

// The shared bottom choice panel: a one-column wheel with a cancel and a confirm button, made
// from the nib "PickerView". The screen fills `pickerData`, reloads the wheel, shows the panel
// and, as its delegate, gets the confirmed row or the cancel, and hides the panel again (the
// panel never hides itself). Rows are texts when `modelType` is "Number" and category records
// when it is "DataGameCategoryModel"; any other kind shows empty rows and confirm does nothing.
//
// Confirm takes the row the wheel shows, whether or not the user turned the wheel: the first
// row when the list was just shown. When the wheel reloads (new rows), the last turned-to row
// is forgotten, so a choice from an earlier list is never confirmed for a new one.
// Main run loop only.
class PickerView : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  static constexpr const char* kNumberType = "Number";
  static constexpr const char* kCategoryType = "DataGameCategoryModel";
  static constexpr double kRowHeight = 45;
  static constexpr double kButtonBarHeight = 44;

  explicit PickerView(const ui::Rect& frame = {});

  // The nib's outlets.
  std::weak_ptr<ui::PickerView> pickerView;
  std::weak_ptr<ui::Button> cancelBtn;
  std::weak_ptr<ui::Button> successBtn;

  std::vector<PickerViewRow> pickerData;
  // "Number" or "DataGameCategoryModel".
  std::string modelType;
  // The text row last turned to or confirmed (text mode).
  std::string seletedData;
  // The record row last turned to or confirmed (record mode).
  std::shared_ptr<DataGameCategoryModel> gameCateModel;
  // Records titled by GameName; a confirmed row goes to sureButtonTypeClick.
  bool type = false;
  // Records titled by Name (when `type` is off) instead of CateName.
  bool pointType = false;
  // Record mode with no row to choose sends QQsureButtonClick instead of cancelButtonClick.
  bool qqType = false;
  std::weak_ptr<PickerViewdDelegate> delegate;

  // Wires the wheel to the panel, with its selection indicator, and draws the grey border.
  void awakeFromNib() override;
  // Shows the panel; hiding it is the delegate's task.
  void showPickView();
  void cancelClick(ui::Button& sender);
  void successClick(ui::Button& sender);

  // The wheel's data source and delegate.
  long numberOfComponentsInPickerView(ui::PickerView& wheel) override;
  long numberOfRowsInComponent(ui::PickerView& wheel, long component) override;
  double widthForComponent(ui::PickerView& wheel, long component) override;
  double rowHeightForComponent(ui::PickerView& wheel, long component) override;
  std::optional<std::string> titleForRow(ui::PickerView& wheel, long row, long component) override;
  void didSelectRow(ui::PickerView& wheel, long row, long component) override;

  // The buttons along the top, the wheel under them, as wide as the panel.
  void layoutSubviews() override;

 private:
  const PickerViewRow* rowAt(long row) const;
  // The row the wheel shows now, if there is one.
  const PickerViewRow* shownRow();
};

}  // namespace vorn

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/Forward.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace vorn {

// What the mobile-data page's choice panel tells its delegate; both optional.
class RechargePickerViewdDelegate {
 public:
  virtual ~RechargePickerViewdDelegate() = default;
  // The confirmed row: one of the panel's dictionaries.
  virtual void sureButtonClick(const platform::Value& choice) {}
  virtual void cancelButtonClick() {}
};

// The mobile-data page's bottom choice panel (nib "RechargePickerView"): one wheel of the
// server's dictionaries, titled by "number" (`modelType` "Flow", data sizes) or "Area" ("Range",
// usage ranges). It opens on the row confirmed last and reports the row turned to, or else that
// row (the first at first); the panel never hides itself. Main run loop only.
class RechargePickerView : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  static constexpr const char* kFlowType = "Flow";
  static constexpr const char* kRangeType = "Range";
  static constexpr double kRowHeight = 45;
  static constexpr double kButtonBarHeight = 44;

  explicit RechargePickerView(const ui::Rect& frame = {});
  ~RechargePickerView() override;

  std::weak_ptr<ui::PickerView> pickerView;
  std::weak_ptr<ui::Button> cancelBtn;
  std::weak_ptr<ui::Button> successBtn;
  std::vector<platform::Value> pickerData;
  std::string modelType;
  // The row last turned to; the caller clears it before each showing.
  std::optional<platform::Value> seletedData;
  // The row last confirmed.
  long selectIndex = 0;
  std::weak_ptr<RechargePickerViewdDelegate> delegate;

  void awakeFromNib() override;
  // Turns the wheel to the row confirmed last and shows the panel.
  void showPickView();
  void cancelClick();
  void successClick();

  long numberOfComponentsInPickerView(ui::PickerView& wheel) override { return 1; }
  long numberOfRowsInComponent(ui::PickerView& wheel, long component) override;
  double widthForComponent(ui::PickerView& wheel, long component) override { return bounds().width(); }
  double rowHeightForComponent(ui::PickerView& wheel, long component) override { return kRowHeight; }
  std::optional<std::string> titleForRow(ui::PickerView& wheel, long row, long component) override;
  void didSelectRow(ui::PickerView& wheel, long row, long component) override;
  void layoutSubviews() override;

  // Registers the nib "RechargePickerView".
  static void registerNib();

 private:
  const char* titleKey() const;
};

}  // namespace vorn

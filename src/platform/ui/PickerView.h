#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class PickerView;

class PickerViewDataSource {
 public:
  virtual ~PickerViewDataSource() = default;
  virtual long numberOfComponentsInPickerView(PickerView& pickerView) = 0;
  virtual long numberOfRowsInComponent(PickerView& pickerView, long component) = 0;
};

// The wheel's delegate; every call is optional. A row shows the delegate's view, else its title.
class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate() = default;
  // Less than 0: the picker's width shared equally.
  virtual double widthForComponent(PickerView& pickerView, long component) { return -1; }
  // Less than 0: 32 points.
  virtual double rowHeightForComponent(PickerView& pickerView, long component) { return -1; }
  virtual std::optional<std::string> titleForRow(PickerView& pickerView, long row, long component) {
    return std::nullopt;
  }
  virtual std::shared_ptr<View> viewForRow(PickerView& pickerView, long row, long component,
                                           const std::shared_ptr<View>& reusingView) {
    return nullptr;
  }
  // Only a user's turn of the wheel calls it (not selectRow in code).
  virtual void didSelectRow(PickerView& pickerView, long row, long component) {}
};

// A wheel of one or more components. It asks its data source for the components and rows when
// it is first shown or reloaded, and its delegate for the rows around the selection (two above
// and two below) as it shows them: a view, which it shows centred in its row, or else a title.
// A row given a view reads as the texts that view shows. Row 0 shows first without being a
// selection the delegate hears of. Main run loop only.
class PickerView : public View {
 public:
  static constexpr double kDefaultRowHeight = 32;

  explicit PickerView(const Rect& frame = {});

  std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(const std::shared_ptr<PickerViewDataSource>& dataSource) { dataSource_ = dataSource; }
  std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PickerViewDelegate>& delegate) { delegate_ = delegate; }
  bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
  void setShowsSelectionIndicator(bool shows) { showsSelectionIndicator_ = shows; }

  long numberOfComponents();
  long numberOfRowsInComponent(long component);
  Size rowSizeForComponent(long component);
  // -1 when the component has no rows.
  long selectedRowInComponent(long component);
  // In code: no delegate call.
  void selectRow(long row, long component, bool animated);
  void reloadAllComponents();
  void reloadComponent(long component);
  // The shown title of a row (asking the delegate).
  std::optional<std::string> titleForRow(long row, long component);

  // A user's turn of the wheel to that row: the selection moves and the delegate hears of it.
  bool spinToRow(long row, long component, std::string* error = nullptr);

  // What each wheel shows as last asked (nobody is asked again): its rows and their size, the
  // selected row, and the titles of the rows around it, with the views of those given one.
  struct Wheel {
    long rows = 0;
    long selected = 0;
    Size rowSize{0, kDefaultRowHeight};
    std::map<long, std::string> titles;
    std::map<long, std::shared_ptr<View>> views;
  };
  std::vector<Wheel> shownWheels() const;

  void layoutSubviews() override;
  void describe(ViewDescription& d) const override;

 private:
  void load();
  void askTitles();

  std::weak_ptr<PickerViewDataSource> dataSource_;
  std::weak_ptr<PickerViewDelegate> delegate_;
  bool showsSelectionIndicator_ = false;
  bool loaded_ = false;
  std::vector<long> rows_;
  std::vector<long> selected_;
  std::vector<Size> rowSizes_;  // as the delegate last gave them
  std::map<std::pair<long, long>, std::string> titles_;  // shown rows' titles by (component, row)
  std::map<std::pair<long, long>, std::shared_ptr<View>> rowViews_;
};

}  // namespace ui

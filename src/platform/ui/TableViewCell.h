#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

class Button;
class TableView;

enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellAccessoryType {
  None = 0,
  DisclosureIndicator,
  DetailDisclosureButton,
  Checkmark,
  DetailButton
};
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };
enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };
enum class TableViewCellSeparatorStyle { None = 0, SingleLine = 1, SingleLineEtched = 2 };

// One row of a table. The app's views go into contentView; the style's own text label, detail
// label and image view are made on first use and laid out as the phone lays them (a subtitle
// row without a detail text centres its text label in the row). A table shows a cell for a row while the row is
// in view and then keeps it for reuse under its reuse identifier: the same object comes back
// for another row with everything the code set on it (prepareForReuse clears only the table's
// own state: selection, highlight, the delete button).
class TableViewCell : public View {
 public:
  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
  explicit TableViewCell(const Rect& frame);

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
  TableViewCellStyle style() const { return style_; }

  // The content view joins the cell once the cell is owned by a shared_ptr (subviews may be
  // added to it from the constructor of a subclass all the same).
  std::shared_ptr<View> contentView() const;
  std::shared_ptr<Label> textLabel();
  // None for the default style, as on the platform.
  std::shared_ptr<Label> detailTextLabel();
  std::shared_ptr<ImageView> imageView();

  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType type) { accessoryType_ = type; }
  // A view in place of the accessory mark (a subview of the cell at its right end).
  std::shared_ptr<View> accessoryView() const { return accessoryView_; }
  void setAccessoryView(const std::shared_ptr<View>& view);
  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(const std::shared_ptr<View>& view);
  std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(const std::shared_ptr<View>& view) { selectedBackgroundView_ = view; }
  EdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets insets) { separatorInset_ = insets; }
  long indentationLevel() const { return indentationLevel_; }
  void setIndentationLevel(long level) { indentationLevel_ = level; }

  bool isSelected() const { return selected_; }
  bool isHighlighted() const { return highlighted_; }
  // The table sets both; subclasses may override to restyle (call the base).
  virtual void setSelected(bool selected, bool animated);
  virtual void setHighlighted(bool highlighted, bool animated);
  void setSelected(bool selected) { setSelected(selected, false); }
  void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }

  // The delete button a left swipe shows (none while it does not show).
  std::shared_ptr<Button> deleteConfirmationButton() const { return deleteButton_; }
  bool showingDeleteConfirmation() const { return deleteButton_ != nullptr; }

  // Called by the table before the cell is handed out again; overrides call the base.
  virtual void prepareForReuse();

  // The table this cell is shown in, and its row there.
  std::shared_ptr<TableView> tableView() const;
  std::optional<IndexPath> indexPath() const;

  void layoutSubviews() override;
  void didMoveToSuperview() override { contentView(); }
  // The height the content needs at size.width (what the self-sizing helper measures): laid
  // out at that width, the lowest bottom of the content's shown subviews (a label of more than
  // one line as high as its text needs) plus the smallest top margin among them. Cells that
  // know better override it.
  Size sizeThatFits(Size size) const override;
  void describe(ViewDescription& d) const override;

 private:
  friend class TableView;
  void showDeleteConfirmation(const std::string& title, std::function<void()> action);
  void hideDeleteConfirmation();

  TableViewCellStyle style_ = TableViewCellStyle::Default;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
  std::shared_ptr<View> accessoryView_;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  EdgeInsets separatorInset_{0, 15, 0, 0};
  long indentationLevel_ = 0;
  bool selected_ = false;
  bool highlighted_ = false;
  std::shared_ptr<Button> deleteButton_;
};

// The view a table shows for a section's header or footer title when its delegate gives no view
// of its own; it may also be subclassed and registered for headers of the app's own.
class TableViewHeaderFooterView : public View {
 public:
  explicit TableViewHeaderFooterView(std::string reuseIdentifier = {});

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  std::shared_ptr<View> contentView() const;
  std::shared_ptr<Label> textLabel();
  virtual void prepareForReuse() {}

  void layoutSubviews() override;
  void didMoveToSuperview() override { contentView(); }
  void describe(ViewDescription& d) const override;

 private:
  friend class TableView;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  bool footer_ = false;
  long section_ = -1;
};

}  // namespace ui

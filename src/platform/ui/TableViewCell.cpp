/*
 * Builds, lays out and describes table rows and the header and footer views of sections. Labels
 * and the image view are created by their getters, put into the content view and marked for
 * layout; layoutSubviews then works out the frames from the style, the accessory and what has been
 * created so far. The content view exists from the constructor on but joins its owner later,
 * through contentView(), which layout and measuring call first. Measuring runs a real layout at
 * the wanted width and reads the resulting frames, so a change to the layout changes measured
 * heights too.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

namespace {

// The style's own views: the cell's line shows what they hold, so they print nothing themselves.
// The cell places its labels: they keep the frames it gives them.
class StyleLabel : public Label {
 public:
  StyleLabel() { setFixedSize(true); }
  void describe(ViewDescription& d) const override {
    Label::describe(d);
    d.transparent = true;
  }
};

class StyleImageView : public ImageView {
 public:
  void describe(ViewDescription& d) const override {
    ImageView::describe(d);
    d.transparent = true;
  }
};

// Shared by cells and header or footer views. It takes over View's constructors so that its owner
// can create it at its own bounds.
class ContentView : public View {
 public:
  using View::View;
  void describe(ViewDescription& d) const override {
    View::describe(d);
    d.transparent = true;
  }
};

constexpr double kDeleteButtonWidth = 82;

}  // namespace

// The content view is made here and stays non-null, which contentView() and layoutSubviews rely on
// when they use it unchecked.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  contentView_ = std::make_shared<ContentView>(bounds());
  setBackgroundColor(Color::whiteColor());
  // The content view is added once the cell is owned (addSubview needs weak_from_this).
}

// Takes the default style, so detailTextLabel() returns null for a cell made this way.
TableViewCell::TableViewCell(const Rect& frame) : TableViewCell(TableViewCellStyle::Default, {}) { setFrame(frame); }

std::shared_ptr<View> TableViewCell::contentView() const {
  // While a constructor runs, no shared_ptr owns the cell yet and weak_from_this() is expired: the
  // content view is then handed out unattached, and a later call attaches it. Once its superview
  // is this cell, further calls change nothing.
  if (contentView_->superview().get() != this && !weak_from_this().expired()) {
    auto* self = const_cast<TableViewCell*>(this);
    // The background view sits at index 0, so the content goes in at 1 to be drawn over it.
    self->insertSubview(contentView_, backgroundView_ ? 1 : 0);
  }
  return contentView_;
}

// Creating the label changes the layout, as layoutSubviews places just the views that exist. Code
// in this class that merely wants to look at the label reads textLabel_, so that looking does not
// create one.
std::shared_ptr<Label> TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<StyleLabel>();
    textLabel_->setFont(Font::systemFontOfSize(style_ == TableViewCellStyle::Subtitle ? 18 : 17));
    contentView()->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  // Callers have to check for null before they use the result.
  if (style_ == TableViewCellStyle::Default) return nullptr;
  if (!detailTextLabel_) {
    detailTextLabel_ = std::make_shared<StyleLabel>();
    detailTextLabel_->setFont(Font::systemFontOfSize(style_ == TableViewCellStyle::Subtitle ? 12 : 17));
    if (style_ == TableViewCellStyle::Value1) detailTextLabel_->setTextColor(Color::rgb255(142, 142, 147));
    contentView()->addSubview(detailTextLabel_);
    setNeedsLayout();
  }
  return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<StyleImageView>();
    // Index 0 puts the image behind labels that were created before it.
    contentView()->insertSubview(imageView_, 0);
    setNeedsLayout();
  }
  return imageView_;
}

void TableViewCell::setAccessoryView(const std::shared_ptr<View>& view) {
  // Setting the same view again must stop here, or it would be taken out of the cell and added
  // back.
  if (accessoryView_ == view) return;
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = view;
  if (accessoryView_) addSubview(accessoryView_);
  setNeedsLayout();
}

void TableViewCell::setBackgroundView(const std::shared_ptr<View>& view) {
  if (backgroundView_ == view) return;
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = view;
  // Goes in at the back, which moves a content view already attached up to index 1, the place
  // contentView() would give it.
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  if (textLabel_) textLabel_->setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool) { highlighted_ = highlighted; }

void TableViewCell::prepareForReuse() {
  // The fields are set directly and not through setSelected or setHighlighted, so a subclass that
  // restyles in those overrides is not called here and has to reset its look in its own
  // prepareForReuse.
  selected_ = false;
  highlighted_ = false;
  // The button's action was made for the old row, so it must go before the cell stands for another
  // one.
  hideDeleteConfirmation();
  // The next row may fill the style's labels otherwise (a subtitle row with or without its detail):
  // the cell is laid out again before it shows.
  setNeedsLayout();
}

std::shared_ptr<TableView> TableViewCell::tableView() const {
  // Looks at the direct superview alone: a cell placed inside some other view has no table, and so
  // no index path either.
  return std::dynamic_pointer_cast<TableView>(superview());
}

std::optional<IndexPath> TableViewCell::indexPath() const {
  auto table = tableView();
  return table ? table->indexPathForCell(*this) : std::nullopt;
}

// Puts the button over the right end of the row: in a cell 320 wide it runs from 238 to 320. It is
// a subview of the cell, not of the content view, so the content keeps its width beneath it. The
// action must not be empty, since calling an empty std::function throws.
void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> action) {
  // Removes a button still showing, so that a second call replaces it instead of stacking another
  // on top.
  hideDeleteConfirmation();
  deleteButton_ =
      std::make_shared<Button>(Rect{bounds().width() - kDeleteButtonWidth, 0, kDeleteButtonWidth, bounds().height()});
  deleteButton_->setName("deleteConfirmationButton");
  deleteButton_->setTitle(title);
  deleteButton_->setBackgroundColor(Color::rgb255(255, 59, 48));
  deleteButton_->setTitleColor(Color::whiteColor());
  deleteButton_->addTarget([action = std::move(action)](Control&) { action(); }, ControlEvent::TouchUpInside);
  addSubview(deleteButton_);
}

void TableViewCell::hideDeleteConfirmation() {
  if (!deleteButton_) return;
  deleteButton_->removeFromSuperview();
  // showingDeleteConfirmation() tests this pointer, so removing the button from the cell would not
  // be enough.
  deleteButton_.reset();
}

void TableViewCell::layoutSubviews() {
  // Called for its effect: it attaches the content view if that has not happened yet.
  contentView();
  const Rect b = bounds();
  double accessory = 0;
  // An accessory view wins over the accessory type. A view 51 wide in a cell of 320 takes 66 with
  // its margin, so it stands at x 254 and the content is 254 wide; a type without a view reserves
  // 33 and leaves 287.
  if (accessoryView_) {
    const Size s = accessoryView_->bounds().size;
    accessory = s.width + 15;
    accessoryView_->setFrame({b.width() - s.width - 15, (b.height() - s.height) / 2, s.width, s.height});
  } else if (accessoryType_ != TableViewCellAccessoryType::None) {
    accessory = 33;
  }
  if (backgroundView_) backgroundView_->setFrame(b);
  contentView_->setFrame({0, 0, std::max(0.0, b.width() - accessory), b.height()});
  // The style's own views, laid out as the platform's cells lay them.
  const Rect c = contentView_->bounds();
  double x = 15;
  // An image view without an image takes no room, so the text starts at 15. With an image 29 wide
  // it starts at 59, and in a content view of 320 the text width is 320 - 59 - 15 = 246.
  if (imageView_ && imageView_->image()) {
    const Size s = imageView_->image()->size();
    imageView_->setFrame({15, (c.height() - s.height) / 2, s.width, s.height});
    x = 15 + s.width + 15;
  }
  const double width = std::max(0.0, c.width() - x - 15);
  if (textLabel_ && style_ != TableViewCellStyle::Subtitle) {
    // The detail label halves the width as soon as it exists, even with no text. With 290 to
    // share, the text takes 15 to 160 and the detail 160 to 305.
    textLabel_->setFrame({x, 0, detailTextLabel_ ? width / 2 : width, c.height()});
  }
  if (style_ == TableViewCellStyle::Subtitle) {
    // Without a detail text the text label stands alone, centred in the row, as on the phone.
    const bool detailShown = detailTextLabel_ && !detailTextLabel_->text().empty();
    if (detailShown) {
      // The two lines meet at the middle of the row: at height 44 the text runs from 1 to 22 and
      // the detail from 22 to 37.
      if (textLabel_) textLabel_->setFrame({x, c.height() / 2 - 21, width, 21});
      detailTextLabel_->setFrame({x, c.height() / 2, width, 15});
    } else if (textLabel_ && textLabel_->numberOfLines() != 1) {
      // A text that wraps stands in the middle of the row as tall as its lines.
      const double height = std::max(21.0, textLabel_->sizeThatFits({width, 0}).height);
      textLabel_->setFrame({x, (c.height() - height) / 2, width, height});
      // An empty detail label gets height 0, so that it does not keep the frame of an earlier
      // layout that showed it.
      if (detailTextLabel_) detailTextLabel_->setFrame({x, c.height() / 2, width, 0});
    } else {
      if (textLabel_) textLabel_->setFrame({x, (c.height() - 21) / 2, width, 21});
      if (detailTextLabel_) detailTextLabel_->setFrame({x, c.height() / 2, width, 0});
    }
  } else if (detailTextLabel_) {
    detailTextLabel_->setFrame({x + width / 2, 0, width / 2, c.height()});
  }
  if (deleteButton_) deleteButton_->setFrame({b.width() - kDeleteButtonWidth, 0, kDeleteButtonWidth, b.height()});
}

// Gives the height for a width; a width of 0 or less stands for the cell's current one. The cell
// is really resized and laid out, hence the const_cast, and it keeps the measured width
// afterwards.
Size TableViewCell::sizeThatFits(Size size) const {
  auto* self = const_cast<TableViewCell*>(this);
  const double width = size.width > 0 ? size.width : bounds().width();
  Rect f = frame();
  self->setFrame({f.origin, {width, bounds().height()}});
  self->layoutIfNeeded();
  // -1 marks that no shown subview has been met yet. If none is met, the height comes out as 0.
  double top = -1;
  double bottom = 0;
  for (const auto& v : contentView()->subviews()) {
    if (v->isHidden()) continue;
    Rect r = v->frame();
    if (auto label = std::dynamic_pointer_cast<Label>(v); label && label->numberOfLines() != 1) {
      r.size.height = label->sizeThatFits({r.width(), 0}).height;
    }
    top = top < 0 ? r.minY() : std::min(top, r.minY());
    bottom = std::max(bottom, r.maxY());
  }
  // The top margin is repeated below the content: a single line from 11.5 to 32.5 gives 32.5 +
  // 11.5 = 44.
  return {width, bottom + std::max(0.0, top)};
}

void TableViewCell::describe(ViewDescription& d) const {
  View::describe(d);
  auto path = indexPath();
  // A cell outside a table has no index path and is called plain "Row".
  d.kind = "Row" + (path ? " " + path->description() : std::string());
  if (textLabel_ && !textLabel_->isHidden()) d.text = textLabel_->text();
  if (detailTextLabel_ && !detailTextLabel_->isHidden() && !detailTextLabel_->text().empty()) {
    d.details.push_back("detail " + quoted(detailTextLabel_->text()));
  }
  if (imageView_ && imageView_->image()) d.details.push_back("image " + quoted(imageView_->image()->description()));
  // The marks follow the rule of the layout: an accessory view takes the place of the type, so the
  // type is not reported beside it.
  if (!accessoryView_) {
    switch (accessoryType_) {
      case TableViewCellAccessoryType::DisclosureIndicator: d.flags.push_back("›"); break;
      case TableViewCellAccessoryType::Checkmark: d.flags.push_back("✓"); break;
      case TableViewCellAccessoryType::DetailButton: d.flags.push_back("ⓘ"); break;
      case TableViewCellAccessoryType::DetailDisclosureButton: d.flags.push_back("ⓘ›"); break;
      default: break;
    }
  }
  if (selected_) d.flags.push_back("selected");
}

// ---- TableViewHeaderFooterView ----

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 22}), reuseIdentifier_(std::move(reuseIdentifier)) {
  contentView_ = std::make_shared<ContentView>(bounds());
}

std::shared_ptr<View> TableViewHeaderFooterView::contentView() const {
  // Same late attachment as in the cell, but at index 0, as this class keeps no background view.
  if (contentView_->superview().get() != this && !weak_from_this().expired()) {
    const_cast<TableViewHeaderFooterView*>(this)->insertSubview(contentView_, 0);
  }
  return contentView_;
}

std::shared_ptr<Label> TableViewHeaderFooterView::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<StyleLabel>();
    textLabel_->setFont(Font::systemFontOfSize(14));
    textLabel_->setTextColor(Color::rgb255(109, 109, 114));
    contentView()->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

void TableViewHeaderFooterView::layoutSubviews() {
  contentView();
  contentView_->setFrame(bounds());
  // Leaves 15 on both sides, so a view 320 wide gives the label 290; the clamp keeps the width
  // from going negative in views narrower than 30.
  if (textLabel_) textLabel_->setFrame({15, 0, std::max(0.0, bounds().width() - 30), bounds().height()});
}

void TableViewHeaderFooterView::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = footer_ ? "Footer" : "Header";
  // section_ starts at -1, which leaves the number out; section 0 of a header reads "Header [0]".
  if (section_ >= 0) d.kind += " [" + std::to_string(section_) + "]";
  if (textLabel_) d.text = textLabel_->text();
}

}  // namespace ui

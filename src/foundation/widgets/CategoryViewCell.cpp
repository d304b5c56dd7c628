#include "foundation/widgets/CategoryViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Nib.h"

namespace vorn {

namespace {

// The row of the left column is 44 points high; the button fills it less a small margin.
const ui::Rect kButtonFrame{5, 5, 90, 34};

}  // namespace

CategoryViewCell::CategoryViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto button = std::make_shared<ui::Button>(kButtonFrame);
  button->setName("categorySiftButton");
  button->setUserInteractionEnabled(false);  // the row takes the tap
  contentView()->addSubview(button);
  categorySiftButton = button;
}

void CategoryViewCell::registerNib() {
  if (ui::Nib::hasNib(kIdentifier)) return;
  ui::Nib::registerNib(kIdentifier, [](const std::shared_ptr<void>&) {
    auto cell = std::make_shared<CategoryViewCell>();
    cell->contentView();  // joins the cell now that a shared_ptr owns it
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

}  // namespace vorn

#pragma once

#include <memory>
#include <string>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

// The cell of one heading row of the older category chooser: a button that shows the heading's
// title in the look of its state (the chooser sets title, image and colour). Made by the nib
// "CategoryViewCell" and dequeued under the same reuse identifier. Main thread only.
class CategoryViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "CategoryViewCell";

  CategoryViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                   std::string reuseIdentifier = kIdentifier);

  // Held by the cell's content view.
  std::weak_ptr<ui::Button> categorySiftButton;

  // Adds the nib "CategoryViewCell" to the nib registry (once per process; later calls do
  // nothing).
  static void registerNib();
};

}  // namespace vorn

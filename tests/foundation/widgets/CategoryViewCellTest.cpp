/*
 * Checks that the heading cell can be registered, dequeued from a table and found with its button
 * connected.
 */
#include "foundation/widgets/CategoryViewCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"
#include "support/AppTest.h"

namespace {

using vorn::CategoryViewCell;

class CategoryViewCellTest : public vorn::test::AppTest {};

TEST_F(CategoryViewCellTest, HeadingCellComesFromItsNibWithItsButton) {
  CategoryViewCell::registerNib();
  CategoryViewCell::registerNib();  // a second registration changes nothing
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 100, 300});
  // Ties the nib to the reuse identifier, so that the table can build the cell when asked for it.
  table->registerNib("CategoryViewCell", "CategoryViewCell");
  auto cell = std::dynamic_pointer_cast<CategoryViewCell>(table->dequeueReusableCellWithIdentifier("CategoryViewCell"));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->reuseIdentifier(), "CategoryViewCell");
  // Locking gives a strong pointer for the comparison, which is dropped below so that it cannot
  // keep the button alive itself.
  auto button = cell->categorySiftButton.lock();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(cell->find<ui::Button>("categorySiftButton"), button);
  // The outlet is weak: the cell's views own the button.
  button.reset();
  EXPECT_NE(cell->categorySiftButton.lock(), nullptr);
}

}  // namespace

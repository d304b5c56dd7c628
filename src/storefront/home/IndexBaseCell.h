#pragma once

#include <memory>
#include <string>

#include "platform/ui/Forward.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class IndexElementDataModel;
class IndexModuleDataModel;

// Told of a tapped element of a home row.
class IndexBaseCellDelegate {
 public:
  virtual ~IndexBaseCellDelegate() = default;
  virtual void eventByClickWithModel(const std::shared_ptr<IndexElementDataModel>& model) = 0;
  // The name the element's view goes by on the page, from what tapping it opens ("点卡充值");
  // empty: the view keeps the row's own name.
  virtual std::string nameOfElement(const IndexElementDataModel& element) const { return {}; }
};

// The base of the home rows: each shows one module across the screen's width and reports a
// tapped element to its delegate (the home screen). layoutShowInfo rebuilds the row from the
// module each time the table shows it, so a reused cell keeps nothing of its last module.
// Main run loop only.
class IndexBaseCell : public ui::TableViewCell {
 public:
  using ui::TableViewCell::TableViewCell;

  std::weak_ptr<IndexBaseCellDelegate> delegate;
  std::shared_ptr<IndexModuleDataModel> model;
  double cellHeight = 0;

  virtual void layoutShowInfo(const std::shared_ptr<IndexModuleDataModel>& model) {}

  // A picture text as the rows read it: "http://…" is a remote picture, any other non-empty
  // text the name of a picture of the app's resources (an address such as "https://…" names
  // none, and shows nothing), an empty one none.
  static void showPicture(ui::ImageView& view, const std::string& picUrl);
  static void showPicture(ui::Button& button, const std::string& picUrl);

 protected:
  // The steps every row takes first: the module's background colour, the module kept, and the
  // row's height at the screen's width.
  void takeModule(const std::shared_ptr<IndexModuleDataModel>& module);
  // Element i of n side by side across the screen with the module's gap between neighbours.
  ui::Rect elementFrame(std::size_t index, std::size_t count) const;
  // Element i of the module, when there is one, handed to the delegate.
  void report(long index);
};

}  // namespace vorn

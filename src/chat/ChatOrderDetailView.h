#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace vorn {

class OrderDetailModel;

// The order panel of the chat screen (nib "ChatOrderDetailView"): the order the chat was opened
// for, with a button that sends it to the agent as an order card whose text is totalStr. It is
// as wide as the screen and as high as its labels need. Main run loop only.
class ChatOrderDetailView : public ui::View {
 public:
  static constexpr const char* kNibName = "ChatOrderDetailView";
  // The panel's height beyond its five labels.
  static constexpr double kFixedHeight = 187;

  ChatOrderDetailView();

  std::shared_ptr<OrderDetailModel> orderDetailModel;
  std::string totalStr;
  std::weak_ptr<ui::Label> orderName;
  std::weak_ptr<ui::Label> qufuStr;
  std::weak_ptr<ui::Label> countLabel;
  std::weak_ptr<ui::Label> priceLabel;
  std::weak_ptr<ui::Label> orderStatus;
  std::weak_ptr<ui::Button> orderClick;

  void awakeFromNib() override;
  // Fills the panel from the order, wires its button to `action`, lays it out and returns the
  // size it needs.
  ui::Size returnSizeLoadUIDataWithOrderDetailModel(const std::shared_ptr<OrderDetailModel>& model,
                                                     ui::Control::Action action);
  void layoutSubviews() override;
  std::string className() const override { return "ChatOrderDetailView"; }

  // Registers the nib.
  static void registerNib();

 private:
  double labelHeight(const ui::Label& label) const;
};

}  // namespace vorn

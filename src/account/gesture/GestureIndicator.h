#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace vorn {

// A small nine-dot preview of a gesture pattern, in the grid's order. Main run loop only.
class GestureIndicator : public ui::View {
 public:
  using ui::View::View;

  std::vector<std::shared_ptr<ui::View>> indicators;

  // Builds the nine dots from the width at that moment (as loading from the scene does).
  void awakeFromNib() override;
  // Fills the dots the pattern names; the others keep their colour.
  void showWithPassWord(const std::string& passWord);
  // Fills every dot white.
  void showNormal();

  std::string className() const override { return "GestureIndicator"; }
};

}  // namespace vorn

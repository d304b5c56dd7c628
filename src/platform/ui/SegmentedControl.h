#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"

namespace ui {

// A row of titled segments. A user's tap on an enabled segment of an enabled control selects it
// and sends ValueChanged (selecting in code sends nothing). Main run loop only.
class SegmentedControl : public Control {
 public:
  static constexpr long kNoSegment = -1;

  explicit SegmentedControl(const std::vector<std::string>& titles = {}, const Rect& frame = {});

  long numberOfSegments() const { return static_cast<long>(segments_.size()); }
  std::string titleForSegmentAtIndex(long index) const;
  void setTitle(const std::string& title, long index);
  bool isEnabledForSegmentAtIndex(long index) const;
  void setEnabled(bool enabled, long index);
  using Control::setEnabled;
  long selectedSegmentIndex() const { return selected_; }
  void setSelectedSegmentIndex(long index) { selected_ = index; }
  const Font& titleFont() const { return font_; }
  void setTitleFont(const Font& font) { font_ = font; }
  const Color& titleColor() const { return titleColor_; }
  void setTitleColor(const Color& color) { titleColor_ = color; }

  // A user's tap on a segment (false, with the reason, when it takes no tap).
  bool tapSegment(long index, std::string* error = nullptr);
  // Where the segment lies in the control: the segments share its width equally.
  Rect rectForSegmentAtIndex(long index) const;

  void describe(ViewDescription& d) const override;

 private:
  struct Segment {
    std::string title;
    bool enabled = true;
  };
  std::vector<Segment> segments_;
  long selected_ = kNoSegment;
  Font font_ = Font::systemFontOfSize(13);
  Color titleColor_ = Color::blackColor();
};

}  // namespace ui

/*
 * Keeps a row of titled segments, each with its own enabled flag, and turns a tap into a
 * selection. A tap must pass the control's flag, the range check and the segment's flag; then the
 * index changes before ValueChanged goes out, so handlers read the new selection. Title and flag
 * lookups answer an index out of range with an empty title or false.
 */
#include "platform/ui/SegmentedControl.h"

namespace ui {

SegmentedControl::SegmentedControl(const std::vector<std::string>& titles, const Rect& frame) : Control(frame) {
  for (const auto& title : titles) segments_.push_back(Segment{title, true});
}

std::string SegmentedControl::titleForSegmentAtIndex(long index) const {
  if (index < 0 || index >= numberOfSegments()) return {};
  return segments_[static_cast<std::size_t>(index)].title;
}

// An index past the end grows the row: with two segments, a title for index 4 makes five, and
// segments 2 and 3 are enabled with empty titles.
void SegmentedControl::setTitle(const std::string& title, long index) {
  if (index < 0) return;
  if (index >= numberOfSegments()) segments_.resize(static_cast<std::size_t>(index) + 1);
  segments_[static_cast<std::size_t>(index)].title = title;
}

bool SegmentedControl::isEnabledForSegmentAtIndex(long index) const {
  if (index < 0 || index >= numberOfSegments()) return false;
  return segments_[static_cast<std::size_t>(index)].enabled;
}

void SegmentedControl::setEnabled(bool enabled, long index) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_[static_cast<std::size_t>(index)].enabled = enabled;
}

bool SegmentedControl::tapSegment(long index, std::string* error) {
  auto fail = [error](const char* reason) {
    if (error) *error = reason;
    return false;
  };
  if (!isEnabled()) return fail("the control is disabled");
  if (index < 0 || index >= numberOfSegments()) return fail("no such segment");
  if (!isEnabledForSegmentAtIndex(index)) return fail("the segment is disabled");
  selected_ = index;
  sendActionsForControlEvents(ControlEvent::ValueChanged);
  return true;
}

Rect SegmentedControl::rectForSegmentAtIndex(long index) const {
  const Rect r = bounds();
  // Three segments in a width of 300 get 100 each, so index 2 starts at 200. An empty row takes
  // the full width, which avoids dividing by zero.
  const double width = segments_.empty() ? r.width() : r.width() / static_cast<double>(segments_.size());
  return {width * static_cast<double>(index), 0, width, r.height()};
}

void SegmentedControl::describe(ViewDescription& d) const {
  Control::describe(d);
  d.kind = "SegmentedControl";
  std::string titles;
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (i) titles += " | ";
    titles += segments_[i].title;
    if (!segments_[i].enabled) titles += " (disabled)";
  }
  d.text = titles;
}

}  // namespace ui

#pragma once

namespace ui {

class ScrollView;

// The room a scroll view makes for the keyboard while it shows: the part of the scroll view the
// keyboard's frame covers is added to its bottom content and indicator insets, so that all of its
// content can be scrolled above the keyboard, and taken off again when the keyboard goes (the
// offset then brought back within the content). The phone's table screen does this for its table;
// a screen of fields on a page of its own does it for the page. Main run loop only.
class KeyboardRoom {
 public:
  // As the keyboard will show (again: the room follows the part covered now).
  void make(ScrollView& scroller);
  // As the keyboard will hide.
  void giveBack(ScrollView& scroller);
  double height() const { return height_; }

 private:
  double height_ = 0;
};

}  // namespace ui

#pragma once

#include <string>
#include <vector>

namespace vorn::test {

// A view that breaks a rule by design, not by a fault: a label the app cuts short on purpose (a
// width or line of its own and a truncation), a text drawn on a picture the app's resources hold
// and the stand-in draws as a placeholder.
struct AsDesigned {
  char rule;           // the rule it is let off ('c', 'd' or 'e')
  const char* screen;  // the screen's class
  const char* name;    // the view's name
  const char* why;
};

// One view of the screen shown that breaks a rule of what fits the screen.
struct Misfit {
  char rule;         // 'a' … 'e', as the rules below
  std::string view;  // as a person finds it: its path (as vorn names it) and kind
  std::string what;  // what is wrong, and where
};

// What on the screen shown now breaks the rules a screen must keep to fit the phone:
//  (a) every view `show` lists that takes touches, and the chosen row of every wheel, lies in the
//      visible area between the bars (below the navigation bar, above a shown tab bar, within the
//      screen), or inside a scroll view whose swipe brings it there;
//  (b) the last row of every list can be swiped fully into view;
//  (c) every title and caption stands out: a titled button draws its title, and every label
//      (a row's own labels and attributed labels included) its text, with contrast against what
//      lies beneath it, and on plain ground (no other drawing's ink, such as a missing picture's
//      name, under its characters); the navigation bar its screen's title, against the bar;
//  (d) no one-line label is cut short whose text would fit the screen's width, but those cut on
//      purpose;
//  (e) no text shows fewer lines than it needs where it is meant to show them all: a label whose
//      frame follows its text (a row, card or panel sized from it), one in a scroll view's
//      content, one a later view is drawn over, one whose frame holds more lines than its limit
//      draws, and every text view, which scrolls through its whole text (see judgeLines).
// A disabled control's title recedes on purpose: (c) leaves it be.
std::vector<Misfit> misfitsOnScreen(const std::vector<AsDesigned>& asDesigned);

std::string describe(const Misfit& misfit);

}  // namespace vorn::test

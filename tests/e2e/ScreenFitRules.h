#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/drive/Driver.h"
#include "platform/ui/AlertLayout.h"

namespace vorn::test {

// A view that breaks a rule by design, not by a fault: a label whose size the app's design fixes
// together with its cut (one line of a given width, a font that shrinks to fit), which ends in
// "…"; a text drawn on a picture the app's resources hold and the stand-in draws as a
// placeholder; a view the design puts over a screen's list, so that what the list holds lies
// under it while it shows. Every other text shows whole.
struct AsDesigned {
  char rule;           // the rule it is let off ('c', 'd' or 'e'; 'g': the view covers texts; 'l': a field not typed into)
  const char* screen;  // the screen's class
  const char* name;    // the view's name, the start of it ("feeTitle*"), "LIST/textLabel": a row's text label,
                       // or "CLASS/*": a view without a name inside a view of that class
  const char* why;
};

// One view of the screen shown that breaks a rule of what fits the screen.
struct Misfit {
  char rule;         // 'a' … 'l', as the rules below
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
//  (d) no one-line label (plain or attributed) is cut short, however long its text: one wider
//      than the screen must wrap; only those cut by design may, in an ellipsis; and no button's
//      title, measured as a label's is (its text at the button's title area, in its font, as the
//      painter lays it out), is cut short on its line or drawn past the button's sides;
//  (e) no text shows fewer lines than it needs: a label (plain or attributed) whatever sizes it
//      (its text, its row, its screen) or limits its lines, one a later view is drawn over, a
//      button's title of more lines than one, and every text view, which scrolls through its
//      whole text; only those cut by design may end short, in an ellipsis, and none under a later
//      view;
//  (f) what the platform draws of its own shows whole: the tab bar's titles, a wheel's chosen rows
//      and a toast's lines each on its line; every alert's and action sheet's title, message and
//      buttons where the platform places them, each button's title on its line: what stays put lies
//      whole on the screen (and a tap at a button's middle lands on that button), what scrolls
//      does so through an area on the screen, and scrolling brings its first and last lines, and
//      each button, whole into that area;
//  (g) every text judged above, every text field's text (or placeholder), every wheel's rows, every
//      picture, and every text the platform draws of its own (the bars' titles and items, the tab
//      bar's titles and badges, a toast's lines, an alert's or sheet's title, message and buttons'
//      titles, each inside the place the platform gives it) shows ink of its own where it lies, as
//      one painting of the screen shows it: characters that stand apart from the ground around
//      them (not black on black), no character drawn as the box that names one no font has, a
//      picture that draws something; and no text lies wholly or mostly under another view drawn
//      after it, but where the phone's own rules lay something over it: a bar, the keyboard, a
//      toast, an alert or sheet, a screen, overlay or warning put over its screen, a panel
//      presented over the dimmed screen, a wheel's panel raised from the foot, what stays put over
//      a scroll view from under which its content scrolls;
//  (i) every view on the navigation bar (its title view, its items' views, and what they hold)
//      lies within the bar and the screen where the bar puts it, its text and pictures show their
//      ink there (none of it past the screen's edge), and a field there draws its caret on the
//      screen; their texts are judged by (d), (e) and (g) as the window's are;
//  (j) the keyboard is up only while a field or text view is being edited (the first responder),
//      which then shows, and it and its caret (a text view's line being typed) lie in the visible
//      area above the keyboard;
//  (k) no text of a list's row lies beyond its row (under the next row, or cut off at the
//      list's foot), as a reused cell's stale frame puts it.
// (h), the way out of a screen, is judged apart (misfitsOfWayOut), as it leaves the screen.
// A disabled control's title recedes on purpose: (c) leaves it be. The keyboard is drawn where it
// is up, as the phone's; views under it are out of reach only while it is up, and (a) leaves them be.
// (f) takes each alert's parts where `placing` puts them; none: where the platform places them
// (ui::AlertLayout::of). The check's own tests give another placing, to show (f) failing.
using AlertPlacing = std::function<ui::AlertLayout(const ui::AlertBase&)>;
std::vector<Misfit> misfitsOnScreen(const std::vector<AsDesigned>& asDesigned, const AlertPlacing& placing = {});

// (h) The way out of the screen shown that a road names, as vorn spells it: "back" (the back or
// close item of its navigation bar), "tap NAME" (a control in its view or over it, a bar item, or
// a view whose tap closes it where the screen says so), "alert BUTTON" (a button of the alert or
// action sheet on top), "tab TITLE" (another tab, from a tab's first screen). The screen offers it
// (the control exists, shows, is enabled and lies within reach), and taking it, with `settle`
// turning the run loop after the finger, leaves the screen, alert or sheet: it is gone and another
// shows. Judged after the other rules: it takes the way out.
std::vector<Misfit> misfitsOfWayOut(const std::string& wayOut, const std::function<void()>& settle);

// (l) Every text field and text view of the screen shown that a finger may type into (shown, of
// some size, taking touches and the keyboard, on the screen or in a list a swipe brings it into
// view in, a row the list has not made included) takes a finger's typing: tapped as a finger taps
// it (ui::Driver::type, swiped into view first where the screen scrolls; what is being edited
// gives the editing up first, so that each is tapped afresh), the screen let answer (`pace`), it
// is being edited, it and its caret lie in the visible part of the screen above the keyboard (the
// driver's refusal, and (j) on the painting), and a key typed reaches it (a digit on a number pad,
// a letter, else a digit, on the others). Each is left as it was found: the key deleted as a user
// deletes it, the editing ended and the screen let answer. An entry the design names for 'l' is
// not typed into but tapped, last (j): the screen let answer, no keyboard is up while nothing is
// being edited, nor once the editing the tap began has ended and a screen it opened has closed
// again. Left be: one that lies under what the phone's rules put over it at the road's end
// (another screen, a lock or overlay over its screen, a wheel's panel), which its screen's other
// roads type into; all of them while an alert or sheet takes every touch. What else lies over an
// entry takes the tap, as a finger's (the dots of a password field), and the editing must begin.
// Judged after the rules above (it changes the screen) and before the way out.
std::vector<Misfit> misfitsOfTyping(const std::vector<AsDesigned>& asDesigned, const ui::Driver::Pace& pace);

std::string describe(const Misfit& misfit);

}  // namespace vorn::test

// The screens' check of typing: each text field and text view of the screen shown takes a finger's
// typing, as a user meets it, and is left as it was found.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScreenFitRulesInternal.h"
#include "platform/drive/Driver.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Utf16.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace vorn::test {

namespace {

// A text entry of the screen, by the key a finger's typing finds it by.
struct Entry {
  std::string key;
  std::string name;  // as a person finds it (the key, and what it is)
};

bool isEntry(const ui::View& view) {
  return dynamic_cast<const ui::TextField*>(&view) || dynamic_cast<const ui::TextView*>(&view);
}

// An entry a finger may type into: shown, of some size, taking touches and the keyboard.
bool takesTyping(const ui::View& view) {
  if (!view.isVisibleOnScreen() || !view.canBecomeFirstResponder() || !view.canReceiveTouches()) return false;
  for (const ui::View* v = &view; v; v = v->superview().get())
    if (v->bounds().width() <= 0 || v->bounds().height() <= 0) return false;
  return true;
}

// Whether a finger reaches the view: on the screen, or in a list or page that a swipe up or down
// brings it into (not on a page beside the one shown).
bool withinReach(const ui::View& view) {
  if (!ui::liesOffScreen(view)) return true;
  for (auto v = view.superview(); v; v = v->superview()) {
    auto* scroller = dynamic_cast<const ui::ScrollView*>(v.get());
    if (!scroller || !scroller->isScrollEnabled() || scroller->isPagingEnabled()) continue;
    const auto shown = ui::onScreenRect(*scroller);
    if (!shown) return false;
    const ui::Rect at = view.convertRect(view.bounds(), nullptr);
    return at.maxX() > shown->minX() && at.minX() < shown->maxX();
  }
  return false;
}

bool holdsAWheel(const ui::View& view) {
  if (dynamic_cast<const ui::PickerView*>(&view)) return true;
  for (const auto& child : view.subviews())
    if (holdsAWheel(*child)) return true;
  return false;
}

// What the entries are gathered into: those to try, those the design keeps from typing (only
// tapped), and what is wrong with one that cannot be.
struct Gathered {
  const std::vector<AsDesigned>& asDesigned;
  std::string screen;
  std::vector<Entry> entries;
  std::vector<Entry> untyped;
  std::vector<Misfit>& misfits;
  const ui::View* root = nullptr;  // the one being walked

  void add(Entry entry, const ui::View& view) { (excused(view) ? untyped : entries).push_back(std::move(entry)); }

  // Whether the check leaves the entry be: the screen's design names it.
  bool excused(const ui::View& view) const { return fit::isAsDesigned(asDesigned, 'l', screen, view); }
  // Whether what lies over the entry lies there by the phone's own rules, so that no finger types
  // into it at this road's end (it is typed where nothing lies over it): another screen, a lock or
  // an overlay over its screen, a wheel's panel raised over it. A cover of its own (the dots of a
  // password field) takes the tap as a finger's, which must begin the editing.
  bool coveredByDesign(const ui::View& entry) const {
    const auto cover = ui::Driver::coverOf(fit::sharedView(&entry));
    if (!cover) return false;
    if (cover.get() != root && !cover->isDescendantOfView(root)) return true;
    for (const ui::View* v = cover.get(); v && v != root; v = v->superview().get())
      if (!entry.isDescendantOfView(v) && holdsAWheel(*v)) return true;
    return false;
  }
};

void collectMade(const ui::View& view, Gathered& gathered) {
  if (!fit::shownToJudge(view)) return;
  if (isEntry(view) && takesTyping(view) && withinReach(view) && !gathered.coveredByDesign(view)) {
    if (auto key = ui::Driver::idOf(fit::sharedView(&view))) {
      gathered.add({*key, fit::misfitName(view)}, view);
    } else {
      gathered.misfits.push_back({'l', fit::misfitName(view), "has neither a name nor a text that a finger's typing finds it by"});
    }
  }
  for (const auto& child : view.subviews()) collectMade(*child, gathered);
}

// The entries of a row read out of view: those that show within the row.
void collectInRow(const ui::View& view, ui::IndexPath row, Gathered& gathered) {
  if (!fit::shownToJudge(view)) return;
  if (isEntry(view) && view.canBecomeFirstResponder() && view.isUserInteractionEnabled()) {
    if (auto key = ui::Driver::idOfRowOutOfView(view, row)) {
      gathered.add({*key, *key + " (" + view.className() + ")"}, view);
    } else {
      gathered.misfits.push_back({'l', "a " + view.className() + " of the row " + row.description() + " out of view",
                                  "has neither a name nor a text that a finger's typing finds it by"});
    }
  }
  for (const auto& child : view.subviews()) collectInRow(*child, row, gathered);
}

void collectOutOfView(const ui::View& view, Gathered& gathered) {
  if (!fit::shownToJudge(view)) return;
  if (auto* constTable = dynamic_cast<const ui::TableView*>(&view); constTable && !ui::liesOffScreen(view)) {
    auto& table = const_cast<ui::TableView&>(*constTable);
    const auto shown = table.indexPathsForVisibleRows();
    for (long section = 0; section < table.numberOfSections(); ++section) {
      for (long row = 0; row < table.numberOfRowsInSection(section); ++row) {
        const ui::IndexPath path{section, row};
        if (std::find(shown.begin(), shown.end(), path) != shown.end()) continue;
        table.readRowOutOfView(path, [&](ui::TableViewCell& cell) { collectInRow(cell, path, gathered); });
      }
    }
  }
  for (const auto& child : view.subviews()) collectOutOfView(*child, gathered);
}

// Each entry once, by its key.
std::vector<Entry> unique(std::vector<Entry> entries) {
  std::vector<Entry> once;
  for (auto& entry : entries) {
    const bool seen = std::any_of(once.begin(), once.end(), [&](const Entry& e) { return e.key == entry.key; });
    if (!seen) once.push_back(std::move(entry));
  }
  return once;
}

struct Entries {
  std::vector<Entry> typed;    // typed into
  std::vector<Entry> untyped;  // only tapped: the design keeps them from typing
};

// Every entry of the screen shown that a finger may tap: its own views', the views over it, the
// views on its bar, and those of the rows its lists hold out of view.
Entries entriesOnScreen(const std::vector<AsDesigned>& asDesigned, std::vector<Misfit>& misfits) {
  const auto cs = ui::CurrentScreen::capture();
  std::vector<std::shared_ptr<ui::View>> roots = cs.screenViews;
  roots.insert(roots.end(), cs.overViews.begin(), cs.overViews.end());
  if (cs.navigation && cs.navigation->navigationBar()->isVisibleOnScreen()) {
    if (auto item = cs.navigation->navigationBar()->topItem(); item && item->titleView()) roots.push_back(item->titleView());
    for (const auto& barItem : cs.barItems())
      if (barItem->customView()) roots.push_back(barItem->customView());
  }
  Gathered gathered{asDesigned, cs.controller ? cs.controller->className() : std::string(), {}, {}, misfits};
  for (const auto& root : roots) {
    gathered.root = root.get();
    collectMade(*root, gathered);
    collectOutOfView(*root, gathered);
  }
  return {unique(std::move(gathered.entries)), unique(std::move(gathered.untyped))};
}

// The keyboard up while nothing is being edited: it types nowhere and covers the screen's foot.
bool keyboardUpForNothing() { return ui::Keyboard::isVisible() && !ui::Keyboard::firstResponder(); }

// A finger's tap on an entry the design keeps from typing (a number only shown, the home's search
// bar, which opens the keyword page): whatever the tap begins, no keyboard stays up while nothing
// is being edited, neither once the screen has answered nor once the finger has left what the tap
// began (the editing ended, a screen it opened closed) and the screen has answered again.
void tapUntyped(const Entry& entry, const std::shared_ptr<ui::ViewController>& screen, const ui::Driver::Pace& pace,
                std::vector<Misfit>& misfits) {
  const auto settle = [&pace] {
    if (pace.afterTap) pace.afterTap();
  };
  const auto tapped = ui::Driver::tap(entry.key);
  if (!tapped) {
    misfits.push_back({'l', entry.name, "takes no finger's tap: " + tapped.error});
    return;
  }
  settle();
  const std::string keyboard = ui::placeText(ui::Keyboard::frame());
  if (keyboardUpForNothing())
    misfits.push_back({'j', entry.name, "tapped, leaves the keyboard up at " + keyboard + " while nothing is being edited"});
  if (auto editing = ui::Keyboard::firstResponder()) editing->resignFirstResponder();
  if (screen && ui::CurrentScreen::capture().controller != screen) {
    if (screen->presentedViewController()) {
      screen->dismissViewControllerAnimated(false);
    } else if (auto navigation = screen->navigationController()) {
      navigation->popToViewController(screen, false);
    }
  }
  settle();
  if (keyboardUpForNothing())
    misfits.push_back({'j', entry.name, "tapped and left, leaves the keyboard up at " + keyboard +
                                            " while nothing is being edited"});
}

std::string textOf(const ui::View& view) {
  if (auto* field = dynamic_cast<const ui::TextField*>(&view)) return field->text();
  if (auto* text = dynamic_cast<const ui::TextView*>(&view)) return text->text();
  return {};
}

// The keys a user's keyboard for the entry offers first: a digit on the number pads, a letter (and
// else a digit, which the letters' keyboard offers too) on the others.
std::vector<std::string> keysFor(const ui::View& view) {
  if (auto* field = dynamic_cast<const ui::TextField*>(&view)) {
    switch (field->keyboardType()) {
      case ui::KeyboardType::NumberPad:
      case ui::KeyboardType::PhonePad:
      case ui::KeyboardType::DecimalPad:
        return {"1"};
      default:
        break;
    }
  }
  return {"a", "1"};
}

// A finger's typing into one entry: the tap and the screen's answer (with what the user sees then),
// the key, and the entry put back as it was found.
class Typist {
 public:
  Typist(const std::vector<AsDesigned>& asDesigned, const ui::Driver::Pace& pace) : asDesigned_(asDesigned), pace_(pace) {}

  void type(const Entry& entry, std::vector<Misfit>& misfits) {
    edited_.reset();
    before_.clear();
    outOfSight_.clear();
    const auto tapped = ui::Driver::type(entry.key, "", finger());
    if (!tapped) {
      const bool blind = tapped.error.find("a user would type blind") != std::string::npos;
      if (blind && !outOfSight_.empty()) {
        misfits.insert(misfits.end(), outOfSight_.begin(), outOfSight_.end());
      } else {
        misfits.push_back({blind ? 'j' : 'l', entry.name, "takes no typing at a finger's tap: " + tapped.error});
      }
      return leaveAsFound();
    }
    misfits.insert(misfits.end(), outOfSight_.begin(), outOfSight_.end());
    if (!edited_) edited_ = ui::Keyboard::firstResponder();
    if (!edited_) return;
    std::string tried;
    if (!keyReaches(entry, tried)) {
      misfits.push_back({'l', entry.name, "is being edited, but no key reaches it (" + tried + "): its text stays " +
                                              ui::quoted(fit::shortened(textOf(*edited_)))});
    }
    leaveAsFound();
  }

 private:
  // The pace of the check's finger: the app's, with a look at what the user sees once the screen
  // has answered the tap: the field being edited and its caret (j).
  ui::Driver::Pace finger() {
    return {[this] {
              const bool settled = !pace_.afterTap || pace_.afterTap();
              edited_ = ui::Keyboard::firstResponder();
              if (edited_) before_ = textOf(*edited_);
              outOfSight_ = fit::ScreenJudge(asDesigned_, {}).judgeEditingAlone();
              return settled;
            },
            pace_.afterKey};
  }

  // Whether a key the keyboard offers reaches the entry. One full to its limit (a phone number of
  // eleven digits) takes a key once a user has deleted its last character: that character is
  // typed back.
  bool keyReaches(const Entry& entry, std::string& tried) {
    for (const auto& key : keysFor(*edited_)) {
      const std::string now = textOf(*edited_);
      const auto keyed = ui::Driver::type(entry.key, key, finger());
      if (!keyed) {
        tried += (tried.empty() ? "" : ", ") + keyed.error;
        return false;
      }
      if (textOf(*edited_) != now) return true;
      tried += (tried.empty() ? "" : ", ") + ui::quoted(key);
    }
    auto field = std::dynamic_pointer_cast<ui::TextField>(edited_);
    if (!field || field->text().empty()) return false;
    const std::string last = ui::utf16::characters(field->text()).back();
    const std::string full = field->text();
    field->deleteBackward();
    const std::string shortened = field->text();
    if (shortened == full) {
      tried += ", the delete key";
      return false;
    }
    const auto keyed = ui::Driver::type(entry.key, last, finger());
    tried += ", " + ui::quoted(last) + " after deleting it";
    return keyed && field->text() != shortened;
  }

  // Puts the entry back as it was found: the key deleted as a user deletes it (a text view's text
  // cleared and pasted back), the editing ended and the screen let answer.
  void leaveAsFound() {
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(edited_)) {
      if (field->isEditing() && field->text() != before_) field->deleteBackward();
      if (field->text() != before_) field->setText(before_);
    } else if (auto text = std::dynamic_pointer_cast<ui::TextView>(edited_)) {
      if (text->isFirstResponder() && text->text() != before_) {
        text->deleteAll();
        text->paste(before_);
      }
      if (text->text() != before_) text->setText(before_);
    }
    auto editing = ui::Keyboard::firstResponder();
    if (!edited_ && !editing) return;  // nothing was touched: nothing to answer
    if (editing) editing->resignFirstResponder();
    if (pace_.afterTap) pace_.afterTap();
  }

  const std::vector<AsDesigned>& asDesigned_;
  ui::Driver::Pace pace_;
  std::shared_ptr<ui::View> edited_;  // what the tap left being edited
  std::string before_;                // its text then
  std::vector<Misfit> outOfSight_;    // (j), once the screen answered the tap
};

}  // namespace

std::vector<Misfit> misfitsOfTyping(const std::vector<AsDesigned>& asDesigned, const ui::Driver::Pace& pace) {
  std::vector<Misfit> misfits;
  // An alert or sheet takes every touch: the screen beneath is typed into where none shows.
  if (ui::AlertStack::top()) return misfits;
  // Each entry tapped afresh, as a user comes to it: what is being edited gives the editing up first.
  if (auto editing = ui::Keyboard::firstResponder()) {
    editing->resignFirstResponder();
    if (pace.afterTap) pace.afterTap();
  }
  const auto screen = ui::CurrentScreen::capture().controller;
  Typist typist(asDesigned, pace);
  const auto entries = entriesOnScreen(asDesigned, misfits);
  // The fields after one are tried only where it left the screen as it was.
  const auto leftAsItWas = [&](const Entry& entry, const char* done) {
    const auto now = ui::CurrentScreen::capture().controller;
    std::string left;
    if (auto alert = ui::AlertStack::top()) left = "brought up " + alert->renderLine();
    if (now != screen) left = "left the screen for " + (now ? now->className() : std::string("none"));
    if (!left.empty()) misfits.push_back({'l', entry.name, std::string("once ") + done + " and left, " + left});
    return left.empty();
  };
  for (const auto& entry : entries.typed) {
    typist.type(entry, misfits);
    if (!leftAsItWas(entry, "typed into")) return misfits;
  }
  for (const auto& entry : entries.untyped) {
    tapUntyped(entry, screen, pace, misfits);
    if (!leftAsItWas(entry, "tapped")) return misfits;
  }
  return misfits;
}

}  // namespace vorn::test

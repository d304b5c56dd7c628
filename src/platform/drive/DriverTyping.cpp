// A finger's typing: the tap that begins the editing, the screen's answer to it (the keyboard's
// rise), then each key, with the caller's turns of the run loop between them.
#include "platform/drive/Driver.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/drive/DriverInternal.h"
#include "platform/drive/ScreenFit.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Utf16.h"

namespace ui {

namespace driver {

namespace {

// What a finger types into: a text field or a text view.
struct Entry {
  std::shared_ptr<TextField> field;
  std::shared_ptr<TextView> textView;

  std::shared_ptr<View> view() const { return field ? std::static_pointer_cast<View>(field) : textView; }
  bool editing() const { return field ? field->isEditing() : textView->isFirstResponder(); }
  bool empty() const { return field ? field->text().empty() : textView->text().empty(); }
  bool key(const std::string& character, std::string* error) const {
    return field ? field->insertText(character, error) : textView->insertText(character, error);
  }
};

bool isTextEntry(const View& v) { return isKind<TextField>(v) || isKind<TextView>(v); }

std::optional<Entry> locateEntry(const std::string& name, Result& result) {
  std::string error;
  auto target = locate(name, &error, isTextEntry);
  if (!target.view) {
    result = Result::failure(target.item ? name + " is a bar item, not a text field" : error);
    return std::nullopt;
  }
  Entry entry{std::dynamic_pointer_cast<TextField>(target.view), std::dynamic_pointer_cast<TextView>(target.view)};
  if (!entry.field && !entry.textView) {
    result = Result::failure(name + " is a " + target.view->className() + ", not a text field");
    return std::nullopt;
  }
  return entry;
}

// A turn the pace gives the app, or, unset, what is posted and due.
bool turn(const std::function<bool()>& pace) {
  if (pace) return pace();
  platform::RunLoop::main().run_pending();
  return true;
}

// The screen shown now: before and after a tap, it tells what the tap opened.
std::shared_ptr<ViewController> shownScreen() { return CurrentScreen::capture().controller; }

// What came of the tap besides the editing: the screen it opened, the alert it brought up.
std::string whatTheTapDid(const std::shared_ptr<ViewController>& before) {
  const auto now = shownScreen();
  if (now && now != before) return " (the tap opened " + now->className() + ")";
  if (auto alert = AlertStack::inFront()) return " (an alert came up: " + alert->renderLine() + ")";
  return {};
}

// Whether the view lies on the screen now shown (its own views, the views over it, its bar's
// title view and items), not on one another screen now covers.
bool onShownScreen(const View& view) {
  const auto cs = CurrentScreen::capture();
  for (const auto& root : roots(cs))
    if (within(&view, root.get())) return true;
  for (const auto& item : cs.barItems())
    if (item->customView() && within(&view, item->customView().get())) return true;
  return false;
}

// Typing goes where the user sees it: a text entry that a tap left hidden under another screen
// (the home's search bar presents the search page and still takes the keyboard) takes none. One
// under a view of its own screen may (the trade password's field lies under the dots it shows).
Result inSight(const View& view, const std::string& name, const std::shared_ptr<ViewController>& before) {
  if (onShownScreen(view)) return Result::success();
  const auto now = shownScreen();
  const std::string over = now ? now->className() : std::string("another screen");
  return Result::failure(name + " lies hidden under " + over +
                         (now && now != before ? ", which the tap on it opened" : std::string()) +
                         " (show prints what is there)");
}

// A finger's tap on the entry (on what lies over it there, `cover`, where something does); `began`
// tells whether the editing began at it, even where the screen's answer took the keyboard away
// again before the tap was over (the entry said so).
Result tapToBegin(const Entry& entry, const std::string& name, bool& began, std::shared_ptr<View>& cover) {
  const View* view = entry.view().get();
  const char* said = entry.field ? kTextFieldTextDidBeginEditingNotification : kTextViewTextDidBeginEditingNotification;
  auto& center = platform::NotificationCenter::defaultCenter();
  began = false;
  center.addObserver(&began, said, [&began, view](const platform::Notification& n) {
    if (n.object.get() == view) began = true;
  });
  const Result tapped = tapWhereShown(entry.view(), name, cover);
  center.removeObserver(&began);
  began = began || entry.editing();
  return tapped;
}

// What a finger sees of the keyboard once the entry gave its editing up.
std::string keyboardSeen() {
  if (!Keyboard::isVisible()) return "the keyboard went down";
  if (auto other = Keyboard::firstResponder()) return "the keyboard stayed up for " + whoIs(*other);
  return "the keyboard stayed up with nothing being edited";
}

// Readies the entry for the keys as a finger does: taps it unless it is being edited, lets the
// screen answer, and refuses an entry a user could not type into now, saying why.
Result ready(const Entry& entry, const std::string& name, const Driver::Pace& pace) {
  const auto before = shownScreen();
  if (!entry.editing()) {
    bool began = false;
    std::shared_ptr<View> cover;
    if (auto tapped = tapToBegin(entry, name, began, cover); !tapped) return tapped;
    if (!began && cover)
      return Result::failure(name + " is under " + whoIs(*cover) + ", which took the tap and did not begin its editing" +
                             whatTheTapDid(before));
    if (!began) return Result::failure(name + " does not begin editing at a tap" + whatTheTapDid(before));
    if (!turn(pace.afterTap)) return Result::failure("the app did not come to rest after the tap on " + name);
    if (!entry.editing()) {
      return Result::failure(name + " began editing at the tap, but gave it up while the screen answered" +
                             whatTheTapDid(before) + ": " + keyboardSeen());
    }
  }
  if (auto hidden = inSight(*entry.view(), name, before); !hidden) return hidden;
  if (auto blocked = AlertStack::inFront()) return Result::failure("an alert is on screen: " + blocked->renderLine());
  if (auto why = typedOutOfSight(*entry.view()))
    return Result::failure(name + " is being edited, but " + *why + ": a user would type blind");
  return Result::success();
}

KeyboardType keyboardOf(const Entry& entry) { return entry.field ? entry.field->keyboardType() : KeyboardType::Default; }

// The keyboard as a user names it: "the number pad", "the letters keyboard".
std::string theKeyboard(KeyboardType type) {
  std::string keyboard(keyboardTypeName(type));
  return "the " + keyboard + (keyboard.ends_with("pad") ? "" : " keyboard");
}

// A finger types only the keys the entry's keyboard has (a text view's return key gives it a new
// line): a text with a character it lacks is not typed at all, and the failure says which.
Result keysOnTheKeyboard(const Entry& entry, const std::string& name, const std::vector<std::string>& keys) {
  const KeyboardType type = keyboardOf(entry);
  for (const auto& key : keys) {
    if (keyboardHasKey(type, key) || (entry.textView && key == "\n")) continue;
    return Result::failure(name + " is typed on " + theKeyboard(type) + ", which has no key " + quoted(key) + " (it has " +
                           std::string(keyboardKeys(type)) + "): nothing was typed");
  }
  return Result::success();
}

// A pad of digits has no return key: a finger ends its editing some other way, as the screen has it.
Result returnKeyOnTheKeyboard(const Entry& entry, const std::string& name) {
  const KeyboardType type = keyboardOf(entry);
  if (keyboardHasReturnKey(type)) return Result::success();
  return Result::failure(name + " is edited on " + theKeyboard(type) + ", which has no return key (it has " +
                         std::string(keyboardKeys(type)) + "): nothing was pressed");
}

Result typeOnScreen(const std::string& name, const std::string& text, const Driver::Pace& pace) {
  Result result;
  auto entry = locateEntry(name, result);
  if (!entry) return result;
  const auto keys = utf16::characters(text);
  if (auto keyed = keysOnTheKeyboard(*entry, name, keys); !keyed) return keyed;
  if (auto readied = ready(*entry, name, pace); !readied) return readied;
  for (std::size_t typed = 0; typed < keys.size(); ++typed) {
    // A key the app's answer to the one before left nowhere to go (an alert, the editing ended)
    // is not typed: a finger would see that.
    std::string error;
    if (auto alert = AlertStack::inFront())
      error = "an alert came up: " + alert->renderLine();
    else if (!entry->editing())
      error = name + " is no longer being edited";
    if (error.empty() && !entry->key(keys[typed], &error) && error.empty()) error = "the key was refused";
    if (!error.empty()) {
      if (typed == 0) return Result::failure(error);
      return Result::failure(error + " after " + std::to_string(typed) + " of the " + std::to_string(keys.size()) +
                             " keys were typed");
    }
    if (!turn(pace.afterKey)) return Result::failure("the app did not come to rest after a key typed into " + name);
  }
  return Result::success();
}

Result clearOnScreen(const std::string& name, const Driver::Pace& pace) {
  Result result;
  auto entry = locateEntry(name, result);
  if (!entry) return result;
  if (entry->empty()) return Result::success();
  if (auto readied = ready(*entry, name, pace); !readied) return readied;
  std::string error;
  if (entry->textView) {
    if (!entry->textView->deleteAll(&error)) return Result::failure(error);
  } else if (entry->field->clearButtonMode() == TextFieldViewMode::Never || !entry->field->tapClearButton(&error)) {
    error.clear();
    entry->field->setSelectedRange({0, utf16::length(entry->field->text())});
    if (!entry->field->deleteBackward(&error)) return Result::failure(error);
  }
  if (!turn(pace.afterKey)) return Result::failure("the app did not come to rest after " + name + " was cleared");
  return Result::success();
}

// The return key: a text field's asks its delegate, a text view's gives it a new line; a field
// edited on a pad of digits has none.
Result pressReturnOnScreen(const std::string& name, const Driver::Pace& pace) {
  Entry entry;
  if (name.empty()) {
    const auto responder = Keyboard::firstResponder();
    entry = {std::dynamic_pointer_cast<TextField>(responder), std::dynamic_pointer_cast<TextView>(responder)};
    if (!entry.field && !entry.textView) return Result::failure("no text field or text view is being edited");
    if (auto keyed = returnKeyOnTheKeyboard(entry, whoIs(*responder)); !keyed) return keyed;
  } else {
    Result result;
    auto located = locateEntry(name, result);
    if (!located) return result;
    // Refused before the tap, as a text with a key the keyboard lacks is.
    if (auto keyed = returnKeyOnTheKeyboard(*located, name); !keyed) return keyed;
    if (auto readied = ready(*located, name, pace); !readied) return readied;
    entry = *located;
  }
  std::string error;
  if (entry.textView ? !entry.textView->insertText("\n", &error) : !entry.field->pressReturn(&error))
    return Result::failure(error);
  if (!turn(pace.afterKey)) return Result::failure("the app did not come to rest after the return key");
  return Result::success();
}

}  // namespace

}  // namespace driver

using namespace driver;

Driver::Touch Driver::Touch::typingInto(const std::string& key) { return {On::Key, key, isTextEntry}; }

Result Driver::type(const std::string& name, const std::string& text, const Pace& pace) {
  if (auto blocked = reach(Touch::typingInto(name)); !blocked) return blocked;
  std::string note;
  if (auto swiped = scrollToReach(name, isTextEntry, note); !swiped) return swiped;
  return withNote(typeOnScreen(name, text, pace), note);
}

Result Driver::clear(const std::string& name, const Pace& pace) {
  if (auto blocked = reach(Touch::typingInto(name)); !blocked) return blocked;
  std::string note;
  if (auto swiped = scrollToReach(name, isTextEntry, note); !swiped) return swiped;
  return withNote(clearOnScreen(name, pace), note);
}

std::shared_ptr<View> Driver::coverOf(const std::shared_ptr<View>& view) { return view ? driver::coverOf(*view) : nullptr; }

Result Driver::pressReturn(const std::string& name, const Pace& pace) {
  const Touch touch = name.empty() ? Touch{Touch::On::Editing} : Touch::typingInto(name);
  if (auto blocked = reach(touch); !blocked) return blocked;
  std::string note;
  if (!name.empty()) {
    if (auto swiped = scrollToReach(name, isTextEntry, note); !swiped) return swiped;
  }
  return withNote(pressReturnOnScreen(name, pace), note);
}

}  // namespace ui

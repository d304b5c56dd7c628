#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/Forward.h"

namespace vorn {

// What a reply answers: the fields and choices it was asked for, read as they stood when it was
// asked. The reply counts only while each still holds that, never for what the user typed, picked
// or chose meanwhile (a type chosen while the faces of the one before were on their way, a number
// changed while its offer was looked up). A field the reply fills for the user takes it by its own
// rule as well (FilledField.h).
//
//   const auto asked = AskedFields::now({AskedFields::textOf(field), [this] { return choice(); }});
//   reply:  if (asked.stand()) fill the fields;
//
// The readings hold what they read weakly: a field that went reads as empty. Main run loop only.
class AskedFields {
 public:
  using Reading = std::function<platform::Value()>;

  // The readings as they stand now.
  static AskedFields now(std::vector<Reading> readings);
  // A text field's text (empty when it went).
  static Reading textOf(const std::weak_ptr<ui::TextField>& field);
  // A text a screen holds for a choice (the id of a game or a type), empty when it went.
  template <class Screen>
  static Reading textOf(const std::weak_ptr<Screen>& screen, std::string Screen::*member) {
    return [screen, member] {
      auto shown = screen.lock();
      return platform::Value(shown ? (*shown).*member : std::string());
    };
  }

  // Whether every reading still gives what it gave when asked.
  bool stand() const;

 private:
  std::vector<Reading> readings_;
  std::vector<platform::Value> asked_;
};

}  // namespace vorn

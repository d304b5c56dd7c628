#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/Forward.h"

namespace vorn {

// What a reply may fill: the fields and choices it fills, read as they stood when it was asked.
// The reply fills them only while each still holds that, never over what the user typed, picked
// or chose meanwhile (a number typed while the numbers recharged before were on their way, a
// contact typed while the roles were). The rest of the reply (a list offered) still counts.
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

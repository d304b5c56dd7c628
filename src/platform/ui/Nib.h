#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;

// Nibs as a registry of factories: a nib name maps to a function that builds its top-level
// views (given the owner, which the factory may wire up). Registrations live for the whole
// process (tests may unregister what they added). Loading calls awakeFromNib on every view built.
// A factory builds the views as the nib holds them: its buttons with Button::outlet (system
// buttons, titled in the tint colour unless the nib gives a colour).
class Nib {
 public:
  using Factory = std::function<std::vector<std::shared_ptr<View>>(const std::shared_ptr<void>& owner)>;

  static void registerNib(const std::string& name, Factory factory);
  // A nib whose one top-level view is a T made with its default constructor.
  template <class T>
  static void registerView(const std::string& name) {
    registerNib(name, [](const std::shared_ptr<void>&) { return std::vector<std::shared_ptr<View>>{std::make_shared<T>()}; });
  }
  static void unregisterNib(const std::string& name);
  static bool hasNib(const std::string& name);

  // The nib's top-level views; none, with `error` naming the nib, when nobody registered it.
  static std::vector<std::shared_ptr<View>> loadNibNamed(const std::string& name, const std::shared_ptr<void>& owner,
                                                         std::string* error = nullptr);
  // The first top-level view, typed; none when the nib is missing or its first view is no T.
  template <class T>
  static std::shared_ptr<T> loadFirst(const std::string& name, const std::shared_ptr<void>& owner = nullptr,
                                      std::string* error = nullptr) {
    auto views = loadNibNamed(name, owner, error);
    if (views.empty()) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(views.front());
    if (!typed && error) *error = "nib \"" + name + "\" does not start with the expected view";
    return typed;
  }
  // The message of the last failed load.
  static const std::string& lastError();
};

}  // namespace ui

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/ViewController.h"

namespace ui {

// Storyboards as registries of factories: a storyboard name and a scene identifier map to a
// function that makes the scene's controller. Instantiating sets the controller's storyboard
// origin and calls awakeFromNib. Registrations live for the whole process (tests may
// unregister what they added). Asking for a scene nobody registered is a fault of the
// registrations, never a case to pass over: it is returned as no controller and a message naming
// the storyboard and the scene, and the message goes to the log as an error (which fails the
// test that met it). Ask hasScene first where a scene may rightly be absent. A scene's controller
// builds the views the scene lays out as the storyboard would: its buttons with Button::outlet.
class Storyboard {
 public:
  using Factory = std::function<std::shared_ptr<ViewController>()>;

  static void registerScene(const std::string& storyboard, const std::string& identifier, Factory factory);
  template <class T>
  static void registerScene(const std::string& storyboard, const std::string& identifier) {
    registerScene(storyboard, identifier, [] { return std::make_shared<T>(); });
  }
  // A stand-in screen, for tests that open a scene without its own screen: a PlaceholderViewController
  // that reports `className` and keeps whatever properties its opener sets.
  static void registerPlaceholderScene(const std::string& storyboard, const std::string& identifier,
                                       const std::string& className);
  // The scene instantiateInitialViewController makes.
  static void registerInitialScene(const std::string& storyboard, const std::string& identifier);
  static void unregisterScene(const std::string& storyboard, const std::string& identifier);
  static bool hasScene(const std::string& storyboard, const std::string& identifier);
  // Every registered scene as (storyboard, identifier), in order.
  static std::vector<std::pair<std::string, std::string>> registeredScenes();

  // The storyboard of that name (a handle; scenes are looked up when instantiated).
  static std::shared_ptr<Storyboard> storyboardWithName(const std::string& name);

  const std::string& name() const { return name_; }
  std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(const std::string& identifier,
                                                                          std::string* error = nullptr) const;
  std::shared_ptr<ViewController> instantiateInitialViewController(std::string* error = nullptr) const;
  // Typed: none, with a message, when the scene makes a controller of another class; that is a
  // fault of the registrations, so the message goes to the log as an error as well.
  template <class T>
  std::shared_ptr<T> instantiate(const std::string& identifier, std::string* error = nullptr) const {
    auto controller = instantiateViewControllerWithIdentifier(identifier, error);
    if (!controller) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(controller);
    if (!typed) failLoudly(error, "scene \"" + identifier + "\" of storyboard \"" + name_ + "\" is a " + controller->className());
    return typed;
  }

  // The message of the last failed instantiation.
  static const std::string& lastError();

  explicit Storyboard(std::string name) : name_(std::move(name)) {}

 private:
  static void fail(std::string* error, const std::string& message);
  static void failLoudly(std::string* error, const std::string& message);
  std::string name_;
};

// The stand-in screen of registerPlaceholderScene: a plain view, the class name it was
// registered with, and a bag of the properties its opener set.
class PlaceholderViewController : public ViewController {
 public:
  explicit PlaceholderViewController(std::string className) : className_(std::move(className)) {}

  void setValue(const std::string& key, platform::Value value) { values_[key] = std::move(value); }
  platform::Value value(const std::string& key) const;
  const std::map<std::string, platform::Value>& values() const { return values_; }

  std::string className() const override { return className_; }

 private:
  std::string className_;
  std::map<std::string, platform::Value> values_;
};

}  // namespace ui

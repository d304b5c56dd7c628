/*
 * Holds two process-wide maps, one from storyboard and scene identifier to a factory, one from
 * storyboard to its initial identifier. A Storyboard object carries only a name, so scenes
 * registered after it was made are still found. Instantiating looks up the factory, runs it,
 * records the origin and then wakes the controller. Failures are logged and kept in one shared
 * message, which a later success does not clear.
 */
#include "platform/ui/Storyboard.h"

#include <utility>

#include "platform/core/Log.h"

namespace ui {

namespace {

using SceneKey = std::pair<std::string, std::string>;

// A local static is built on first use, so registrations made during static initialization find
// the map ready.
std::map<SceneKey, Storyboard::Factory>& scenes() {
  static std::map<SceneKey, Storyboard::Factory> map;
  return map;
}

std::map<std::string, std::string>& initialScenes() {
  static std::map<std::string, std::string> map;
  return map;
}

std::string& storyboardError() {
  static std::string message;
  return message;
}

}  // namespace

// ---- Storyboard ----

void Storyboard::registerScene(const std::string& storyboard, const std::string& identifier, Factory factory) {
  // Registering the same pair again replaces the earlier factory.
  scenes()[{storyboard, identifier}] = std::move(factory);
}

void Storyboard::registerPlaceholderScene(const std::string& storyboard, const std::string& identifier,
                                          const std::string& className) {
  // The name is captured by value because the factory outlives this call.
  registerScene(storyboard, identifier, [className] { return std::make_shared<PlaceholderViewController>(className); });
}

// The scene need not be registered yet; the identifier is resolved when the initial controller is
// asked for.
void Storyboard::registerInitialScene(const std::string& storyboard, const std::string& identifier) {
  initialScenes()[storyboard] = identifier;
}

void Storyboard::unregisterScene(const std::string& storyboard, const std::string& identifier) {
  scenes().erase({storyboard, identifier});
  auto it = initialScenes().find(storyboard);
  // The initial entry goes only if it names this scene; removing another scene of the storyboard
  // leaves it in place.
  if (it != initialScenes().end() && it->second == identifier) initialScenes().erase(it);
}

bool Storyboard::hasScene(const std::string& storyboard, const std::string& identifier) {
  return scenes().count({storyboard, identifier}) > 0;
}

std::vector<std::pair<std::string, std::string>> Storyboard::registeredScenes() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, factory] : scenes()) out.push_back(key);
  return out;
}

std::shared_ptr<Storyboard> Storyboard::storyboardWithName(const std::string& name) {
  return std::make_shared<Storyboard>(name);
}

void Storyboard::fail(std::string* error, const std::string& message) {
  storyboardError() = message;
  if (error) *error = message;
}

void Storyboard::failLoudly(std::string* error, const std::string& message) {
  fail(error, message);
  platform::logError(message);
}

const std::string& Storyboard::lastError() { return storyboardError(); }

std::shared_ptr<ViewController> Storyboard::instantiateViewControllerWithIdentifier(const std::string& identifier,
                                                                                    std::string* error) const {
  auto it = scenes().find({name_, identifier});
  // A registered but empty factory counts as no scene, since calling an empty std::function
  // throws.
  if (it == scenes().end() || !it->second) {
    failLoudly(error, "storyboard \"" + name_ + "\" has no scene \"" + identifier + "\"");
    return nullptr;
  }
  auto controller = it->second();
  if (!controller) {
    failLoudly(error, "scene \"" + identifier + "\" of storyboard \"" + name_ + "\" made nothing");
    return nullptr;
  }
  // The origin is set before awakeFromNib, so an override can already read it.
  controller->setStoryboardOrigin(name_, identifier);
  controller->awakeFromNib();
  return controller;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController(std::string* error) const {
  auto it = initialScenes().find(name_);
  if (it == initialScenes().end()) {
    failLoudly(error, "storyboard \"" + name_ + "\" has no initial scene");
    return nullptr;
  }
  // An initial identifier with no registered scene fails in this call, with the message naming
  // that identifier.
  return instantiateViewControllerWithIdentifier(it->second, error);
}

platform::Value PlaceholderViewController::value(const std::string& key) const {
  auto it = values_.find(key);
  // A key never set gives a default Value, and the lookup adds no entry.
  return it == values_.end() ? platform::Value() : it->second;
}

}  // namespace ui

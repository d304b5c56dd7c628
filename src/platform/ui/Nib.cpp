/*
 * Keeps one process-wide table from nib name to factory and builds views from it. A load runs the
 * factory with the owner, drops null views and wakes each tree before handing it back. A failed
 * lookup leaves its message in a shared string.
 */
#include "platform/ui/Nib.h"

#include <map>

#include "platform/ui/View.h"

namespace ui {

namespace {

std::map<std::string, Nib::Factory>& nibs() {
  // Built on first use, so static initialisers elsewhere can register nibs in whatever order they
  // run.
  static std::map<std::string, Nib::Factory> map;
  return map;
}

std::string& nibError() {
  static std::string message;
  return message;
}

void awakeTree(View& view) {
  // Children first: a view's awakeFromNib may rely on its outlets being awake.
  auto children = view.subviews();
  for (auto& child : children) awakeTree(*child);
  view.awakeFromNib();
}

}  // namespace

void Nib::registerNib(const std::string& name, Factory factory) { nibs()[name] = std::move(factory); }

void Nib::unregisterNib(const std::string& name) { nibs().erase(name); }

bool Nib::hasNib(const std::string& name) { return nibs().count(name) > 0; }

std::vector<std::shared_ptr<View>> Nib::loadNibNamed(const std::string& name, const std::shared_ptr<void>& owner,
                                                     std::string* error) {
  auto it = nibs().find(name);
  // An empty factory counts as missing, since calling it would throw.
  if (it == nibs().end() || !it->second) {
    nibError() = "no nib named \"" + name + "\"";
    if (error) *error = nibError();
    return {};
  }
  auto views = it->second(owner);
  std::erase(views, nullptr);
  for (auto& v : views) awakeTree(*v);
  return views;
}

const std::string& Nib::lastError() { return nibError(); }

}  // namespace ui

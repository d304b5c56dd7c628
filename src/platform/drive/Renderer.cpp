#include "platform/drive/Renderer.h"

#include <algorithm>
#include <utility>

#include "platform/ui/AlertStack.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Stacking.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// What shows: its alpha on its way in an animation under way, as the screen has it now.
bool shown(const View& v) { return !v.isHidden() && v.presentation().alpha >= 0.01; }

std::string& base() {
  static std::string origin;
  return origin;
}

std::vector<std::string>& otherBases() {
  static std::vector<std::string> origins;
  return origins;
}

// Every address under `origin` shown relative to it.
std::string relativeTo(const std::string& origin, std::string text) {
  if (origin.empty()) return text;
  for (std::size_t at = text.find(origin); at != std::string::npos; at = text.find(origin, at)) {
    // Only the whole origin: "http://127.0.0.1:18080" is not the start of "…:180801".
    const std::size_t end = at + origin.size();
    const char next = end < text.size() ? text[end] : '/';
    if (next == '/' || next == '?' || next == '#' || next == '"' || next == ' ' || next == '\\') {
      const bool bare = end >= text.size() || text[end] != '/';
      text.replace(at, origin.size(), bare ? "/" : "");
    } else {
      at = end;
    }
  }
  return text;
}

}  // namespace

std::vector<std::string> Renderer::renderLines(bool all) {
  Window::layoutAndDisplayAll();
  setListingAll(all);
  std::vector<std::string> lines;
  auto cs = CurrentScreen::capture();
  lines.push_back("screen: " + (cs.controller ? cs.controller->className() : std::string("(none)")));
  if (cs.navigation) {
    auto bar = cs.navigation->navigationBar();
    lines.push_back(viewLine(*bar));
    noteListed(*bar);
  }
  for (const auto& v : cs.screenViews) renderTree(*v, 1, lines);
  if (cs.tabs) {
    lines.push_back(viewLine(*cs.tabs->tabBar()));
    noteListed(*cs.tabs->tabBar());
  }
  // What lies over the screen, bottom to top (Stacking): the views laid on each window, the keyboard
  // and the notices, the alerts, then the views of a window laid over the alerts (a lock) and the
  // alerts its screen raised.
  for (const auto& over : overTheScreen(cs)) {
    switch (over.kind) {
      case Stacking::Item::Kind::Window: {
        const auto& v = over.view;
        ViewDescription d;
        v->describe(d);
        noteListed(*v);
        if (!d.line.empty()) {
          lines.push_back(d.line);
          break;
        }
        std::string header = "over: ";
        if (auto owner = v->viewController()) header += owner->className() + " ";
        lines.push_back(header + viewLine(*v));
        if (d.showSubviews) {
          for (const auto& child : v->subviews()) renderTree(*child, 1, lines);
        }
        break;
      }
      // Of the kind the field being edited asks for.
      case Stacking::Item::Kind::Keyboard: lines.push_back("keyboard: " + std::string(keyboardTypeName(shownKeyboardType()))); break;
      case Stacking::Item::Kind::Notices:
        for (const auto& [id, source] : overlaySources()) source(lines);
        break;
      case Stacking::Item::Kind::Alert: lines.push_back(over.alert->renderLine()); break;
    }
  }
  setListingAll(false);
  for (auto& line : lines) line = relativeAddresses(std::move(line));
  return lines;
}

std::vector<Renderer::Over> Renderer::overTheScreen(const CurrentScreen& cs) {
  std::vector<Over> over;
  for (const auto& item : Stacking::items()) {
    if (item.kind != Stacking::Item::Kind::Window) {
      over.push_back({item.kind, nullptr, item.alert});
      continue;
    }
    for (const auto& v : cs.overViews)
      if (shown(*v) && &v->outermost() == item.window.get()) over.push_back({item.kind, v, nullptr});
  }
  return over;
}

std::vector<const View*> Renderer::listedViews() {
  std::vector<const View*> listed;
  setListed(&listed);
  renderLines(false);
  setListed(nullptr);
  return listed;
}

std::string Renderer::render(bool all) {
  std::string out;
  for (const auto& l : renderLines(all)) out += l + "\n";
  return out;
}

void Renderer::setAddressBase(const std::string& origin) {
  base() = origin;
  while (!base().empty() && base().back() == '/') base().pop_back();
  otherBases().clear();
}

void Renderer::addAddressBase(const std::string& origin) {
  std::string o = origin;
  while (!o.empty() && o.back() == '/') o.pop_back();
  if (!o.empty()) otherBases().push_back(o);
}

const std::string& Renderer::addressBase() { return base(); }

std::string Renderer::relativeAddresses(std::string text) {
  text = relativeTo(base(), std::move(text));
  for (const auto& origin : otherBases()) text = relativeTo(origin, std::move(text));
  return text;
}

}  // namespace ui

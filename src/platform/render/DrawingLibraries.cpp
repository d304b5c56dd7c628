#define VORN_DRAWING_LOADER
#include "platform/render/DrawingLibraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace ui::painting {

namespace {

// By the names the libraries are installed under (their sonames), those that hold the functions;
// each brings what it needs itself.
constexpr const char* kLibraries[] = {"libcairo.so.2",         "libfontconfig.so.1",  "libglib-2.0.so.0",
                                      "libgobject-2.0.so.0",   "libpango-1.0.so.0",   "libpangoft2-1.0.so.0",
                                      "libpangocairo-1.0.so.0"};

struct Loaded {
  DrawingFunctions functions;
  std::string problem;
};

void* lookUp(void* const (&handles)[std::size(kLibraries)], const char* name) {
  for (void* handle : handles)
    if (void* found = dlsym(handle, name)) return found;
  return nullptr;
}

Loaded load() {
  Loaded loaded;
  void* handles[std::size(kLibraries)] = {};
  for (std::size_t i = 0; i < std::size(kLibraries); ++i) {
    // Kept open until the process ends: fonts and surfaces made with them live as long.
    handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
    if (!handles[i]) {
      const char* said = dlerror();
      loaded.problem = std::string("the drawing libraries cannot be loaded: ") + (said ? said : kLibraries[i]) +
                       " (scripts/deps installs them)";
      return loaded;
    }
  }
#define VORN_DRAWING_FIND(name)                                                              \
  loaded.functions.name = reinterpret_cast<decltype(&::name)>(lookUp(handles, #name));        \
  if (!loaded.functions.name && loaded.problem.empty())                                     \
    loaded.problem = "the drawing libraries cannot be loaded: none of them has " #name;
  VORN_DRAWING_FUNCTIONS(VORN_DRAWING_FIND)
#undef VORN_DRAWING_FIND
  return loaded;
}

const Loaded& loaded() {
  static const Loaded* once = new Loaded(load());  // kept until the process ends, as the libraries
  return *once;
}

}  // namespace

std::string drawingLibrariesProblem() { return loaded().problem; }

std::atomic<const DrawingFunctions*> loadedDrawingFunctions{nullptr};

const DrawingFunctions& loadDrawingFunctions() {
  const Loaded& libraries = loaded();
  if (!libraries.problem.empty()) {
    std::fprintf(stderr, "%s\n", libraries.problem.c_str());
    std::abort();
  }
  loadedDrawingFunctions.store(&libraries.functions, std::memory_order_release);
  return libraries.functions;
}

}  // namespace ui::painting

#pragma once

#include <string>

namespace ui {

// A font by name and point size. Nothing is rasterised; text metrics come from a fixed model
// built on top of this.
struct Font {
  std::string name = kSystem;
  double pointSize = 17;

  static constexpr const char* kSystem = "System";
  static constexpr const char* kSystemBold = "System-Bold";

  static Font systemFontOfSize(double size) { return {kSystem, size}; }
  static Font boldSystemFontOfSize(double size) { return {kSystemBold, size}; }
  static Font fontWithName(std::string name, double size) { return {std::move(name), size}; }

  bool isBold() const;
  bool operator==(const Font&) const = default;
};

}  // namespace ui

#pragma once

#include <string>

namespace ui {

// An RGBA colour, components 0-1 (as the platform keeps them). Made from 0-255 values with
// rgb255; compared exactly, so 255,121,32 made twice is the same colour.
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  static Color rgba(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
  static Color rgb255(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
  static Color colorWithWhite(double w, double a = 1.0) { return {w, w, w, a}; }

  static Color clearColor() { return {0, 0, 0, 0}; }
  static Color blackColor() { return {0, 0, 0, 1}; }
  static Color whiteColor() { return {1, 1, 1, 1}; }
  static Color redColor() { return {1, 0, 0, 1}; }
  static Color greenColor() { return {0, 1, 0, 1}; }
  static Color blueColor() { return {0, 0, 1, 1}; }
  static Color grayColor() { return {0.5, 0.5, 0.5, 1}; }
  static Color lightGrayColor() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
  static Color darkGrayColor() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
  static Color orangeColor() { return {1, 0.5, 0, 1}; }

  // Components on 0-255, rounded.
  int red255() const;
  int green255() const;
  int blue255() const;

  bool operator==(const Color&) const = default;
  // "rgba(255,121,32,1)"
  std::string description() const;
};

}  // namespace ui

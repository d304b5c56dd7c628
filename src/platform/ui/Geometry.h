#pragma once

#include <optional>
#include <string>

namespace ui {

// Points, as the phone platform measures the screen (not pixels).
struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
  Rect(Point o, Size s) : origin(o), size(s) {}

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  double minX() const;
  double minY() const;
  double maxX() const;
  double maxY() const;
  double midX() const { return (minX() + maxX()) / 2; }
  double midY() const { return (minY() + maxY()) / 2; }
  Point center() const { return {midX(), midY()}; }
  bool isEmpty() const { return size.width == 0 || size.height == 0; }

  bool contains(Point p) const;
  bool intersects(const Rect& other) const;
  // The part both cover; none when they share no area (touching edges share none).
  std::optional<Rect> intersection(const Rect& other) const;
  Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
  Rect insetBy(double dx, double dy) const;
  Rect inset(const EdgeInsets& insets) const;

  bool operator==(const Rect&) const = default;
};

// A 2-D affine transform, as the platform's: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static AffineTransform makeTranslation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform makeRotation(double radians);
  // This transform, then `other`.
  AffineTransform concat(const AffineTransform& other) const;
  AffineTransform scale(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
  AffineTransform translate(double x, double y) const { return makeTranslation(x, y).concat(*this); }
  AffineTransform rotate(double radians) const { return makeRotation(radians).concat(*this); }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  bool isIdentity() const { return *this == AffineTransform{}; }
  bool operator==(const AffineTransform&) const = default;
};

// "{{x, y}, {w, h}}", as the platform describes a rectangle.
std::string toString(const Rect& r);
std::string toString(const Point& p);
std::string toString(const Size& s);

}  // namespace ui

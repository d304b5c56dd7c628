/*
 * Works out rectangle edges, overlaps and insets, composes transforms and prints geometry as text.
 * The other rectangle functions build on the four edge functions, which put the edges in order, so
 * a negative width or height still gives a usable area. Results of intersection and insets
 * therefore have sizes of zero or more.
 */
#include "platform/ui/Geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Value.h"

namespace ui {

// With x 10 and width -4, minX is 6 and maxX is 10.
double Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
double Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
double Rect::maxX() const { return std::max(origin.x, origin.x + size.width); }
double Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }

// The right and bottom edges are outside, so adjoining rectangles never both contain a point.
bool Rect::contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }

bool Rect::intersects(const Rect& o) const {
  return !isEmpty() && !o.isEmpty() && minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
}

std::optional<Rect> Rect::intersection(const Rect& o) const {
  const double x0 = std::max(minX(), o.minX());
  const double x1 = std::min(maxX(), o.maxX());
  const double y0 = std::max(minY(), o.minY());
  const double y1 = std::min(maxY(), o.maxY());
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::insetBy(double dx, double dy) const {
  // The origin moves by the full inset even when the size stops at zero.
  return {minX() + dx, minY() + dy, std::max(0.0, maxX() - minX() - 2 * dx), std::max(0.0, maxY() - minY() - 2 * dy)};
}

Rect Rect::inset(const EdgeInsets& e) const {
  return {minX() + e.left, minY() + e.top, std::max(0.0, maxX() - minX() - e.left - e.right),
          std::max(0.0, maxY() - minY() - e.top - e.bottom)};
}

AffineTransform AffineTransform::makeRotation(double radians) {
  const double cs = std::cos(radians);
  const double sn = std::sin(radians);
  return {cs, sn, -sn, cs, 0, 0};
}

// Order matters: scaling by 2, then moving by 10, takes x 1 to 12; the reverse gives 22.
AffineTransform AffineTransform::concat(const AffineTransform& o) const {
  return {a * o.a + b * o.c,         a * o.b + b * o.d,         c * o.a + d * o.c,
          c * o.b + d * o.d,         tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

namespace {
std::string n(double v) { return platform::numberDescription(v); }
}  // namespace

std::string toString(const Point& p) { return "{" + n(p.x) + ", " + n(p.y) + "}"; }
std::string toString(const Size& s) { return "{" + n(s.width) + ", " + n(s.height) + "}"; }
std::string toString(const Rect& r) { return "{" + toString(r.origin) + ", " + toString(r.size) + "}"; }

}  // namespace ui

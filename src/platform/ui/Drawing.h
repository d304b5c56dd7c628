#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace ui {

// One recorded drawing step of a view that draws itself.
struct DrawOp {
  std::string kind;  // "fillRect", "strokeRect", "fillEllipse", "strokeEllipse", "line", "text", "image"
  // For "line": origin is the start, origin + size the end, whichever way it runs. A shape's
  // rectangle may have a negative width or height, which reaches left of or above its origin.
  Rect rect;
  std::optional<Color> color;
  double lineWidth = 0;
  std::string text;  // the text of "text", the image's description for "image"
  std::optional<Font> font;
  // "strokeArc", "fillArc": the circle's bounding rect is `rect`; angles in radians, measured
  // as the platform measures them (0 along +x, growing clockwise on screen).
  double startAngle = 0;
  double endAngle = 0;
  bool clockwise = true;
  bool roundCaps = false;
};

// Where drawRect draws: nothing is painted, every call is recorded in order.
class GraphicsContext {
 public:
  void fillRect(const Rect& r, const Color& c);
  void strokeRect(const Rect& r, const Color& c, double width = 1);
  void fillEllipse(const Rect& r, const Color& c);
  void strokeEllipse(const Rect& r, const Color& c, double width = 1);
  void drawLine(Point from, Point to, const Color& c, double width = 1);
  void drawText(const std::string& text, const Rect& r, const Font& font, const Color& c);
  void drawImage(const std::string& imageDescription, const Rect& r);
  void strokeArc(Point center, double radius, double startAngle, double endAngle, bool clockwise, const Color& c,
                 double width = 1, bool roundCaps = false);
  // A filled segment of a circle between the two angles (the chord closes it).
  void fillArc(Point center, double radius, double startAngle, double endAngle, bool clockwise, const Color& c);
  void record(DrawOp op) { ops_.push_back(std::move(op)); }

  const std::vector<DrawOp>& ops() const { return ops_; }
  void clear() { ops_.clear(); }

 private:
  std::vector<DrawOp> ops_;
};

}  // namespace ui

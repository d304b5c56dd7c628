/*
 * Turns drawing calls in points into operations on a cairo context that it uses but does not own.
 * Shapes build a path, set the colour and pen, then fill or stroke, which uses the path up; the
 * colour and line width stay set on the context afterwards. A text goes from StyledText, where
 * each item points to its look, through boxLayout() for its lines and shownLines() for those that
 * fit, to text(), which cuts and aligns them, and drawLine(), which draws runs of one look.
 * Callers must pair save() with restore() and beginGroup() with endGroup().
 */
#include "platform/render/Painter.h"

#include <algorithm>
#include "platform/render/DrawingLibraries.h"
#include <cmath>
#include <numbers>

namespace ui::painting {

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

// For the other modes text() leaves a line that is too wide as it was laid out, and just the box's
// clip hides the excess.
bool truncating(LineBreakMode mode) {
  return mode == LineBreakMode::TruncatingHead || mode == LineBreakMode::TruncatingTail ||
         mode == LineBreakMode::TruncatingMiddle;
}

}  // namespace

// ---- texts with looks ----

StyledText StyledText::plain(std::string_view text, const Font& font, const Color& color) {
  StyledText out;
  out.baseFont = font;
  out.append(text, TextLook{font, color});
  return out;
}

// Font and colour fall back separately, piece by piece. The base font stays the one passed in,
// even when each piece brings its own.
StyledText StyledText::attributed(const AttributedString& text, const Font& font, const Color& color) {
  StyledText out;
  out.baseFont = font;
  for (const auto& piece : text.pieces()) {
    out.append(piece.text, TextLook{piece.font.value_or(font), piece.color.value_or(color)});
  }
  return out;
}

void StyledText::append(std::string_view text, const TextLook& look) {
  if (text.empty()) return;
  looks.push_back(look);
  auto more = TextMetrics::items(text, look.font);
  items.insert(items.end(), more.begin(), more.end());
  // Fills in the new tail alone, so the two lists stay equally long: three items in look 0 and two
  // more in a second look give 0, 0, 0, 1, 1. Empty text returned earlier, so no look is added
  // without items.
  lookOfItem.resize(items.size(), looks.size() - 1);
}

// ---- geometry and shapes ----

Painter::Painter(cairo_t* cr, double scale) : cr_(cr), scale_(scale) {}

void Painter::save() { cairo_save(cr_); }
void Painter::restore() { cairo_restore(cr_); }
void Painter::translate(double x, double y) { cairo_translate(cr_, x, y); }

// Cairo applies the latest call to a point first, so these read backwards: move `about` to the
// origin, transform, move back. With a scale of 2 about (10, 10), the point (12, 10) becomes (2,
// 0), then (4, 0), then (14, 10).
void Painter::transform(const AffineTransform& t, Point about) {
  cairo_translate(cr_, about.x, about.y);
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  cairo_transform(cr_, &m);
  cairo_translate(cr_, -about.x, -about.y);
}

// The new clip is intersected with the current one, so it can only shrink; getting the wider one
// back takes a save() before and a restore() after.
void Painter::clip(const Rect& rect, double radius) {
  roundedRectPath(rect, radius);
  cairo_clip(cr_);
}

bool Painter::touchesClip(const Rect& rect) const {
  double x1, y1, x2, y2;
  cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
  // The clip's extents come in user space as a box around the clip; a rotated view still meets
  // them where it shows.
  return rect.minX() < x2 && rect.maxX() > x1 && rect.minY() < y2 && rect.maxY() > y1;
}

// All four corners are mapped because under a rotation any of them can be the outermost. A 10 x 10
// square at the origin, turned a quarter clockwise, comes out as x -10, y 0, width 10, height 10.
Rect Painter::toDevice(const Rect& rect) const {
  double xs[4] = {rect.minX(), rect.maxX(), rect.minX(), rect.maxX()};
  double ys[4] = {rect.minY(), rect.minY(), rect.maxY(), rect.maxY()};
  double x1 = 1e18, y1 = 1e18, x2 = -1e18, y2 = -1e18;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr_, &xs[i], &ys[i]);
    x1 = std::min(x1, xs[i]);
    y1 = std::min(y1, ys[i]);
    x2 = std::max(x2, xs[i]);
    y2 = std::max(y2, ys[i]);
  }
  return {x1, y1, x2 - x1, y2 - y1};
}

// Both sides are compared as boxes, so under a rotation the result can be larger than what really
// shows.
Rect Painter::shownOnDevice(const Rect& rect) const {
  const Rect box = toDevice(rect);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
  const Rect clip = toDevice({x1, y1, x2 - x1, y2 - y1});
  return box.intersection(clip).value_or(Rect{});
}

Painter::Placement Painter::placement() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// Replaces the whole matrix instead of adding to it. The shift is taken from the translation,
// which is already in device pixels, so no scale applies to it: x0 of 300 with dx of 280 leaves
// 20.
void Painter::setPlacement(const Placement& placed, double dx, double dy) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, placed.xx, placed.yx, placed.xy, placed.yy, placed.x0 - dx, placed.y0 - dy);
  cairo_set_matrix(cr_, &m);
}

void Painter::beginGroup() { cairo_push_group(cr_); }

// The group becomes the source and is painted once, so overlapping shapes inside it do not show
// through each other. Cairo saves its state when a group is pushed and restores it here, which
// undoes clips and transforms made in between.
void Painter::endGroup(double alpha) {
  cairo_pop_group_to_source(cr_);
  cairo_paint_with_alpha(cr_, std::clamp(alpha, 0.0, 1.0));
}

void Painter::setColor(const Color& c) { cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha); }

void Painter::roundedRectPath(const Rect& r, double radius) {
  // Larger radii would make the corner arcs overlap: a 40 x 20 rectangle asked for 50 gets 10, a
  // capsule.
  radius = std::min({radius, r.width() / 2, r.height() / 2});
  cairo_new_path(cr_);
  if (radius <= 0) {
    cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
    return;
  }
  const double pi = std::numbers::pi;
  // Cairo joins each arc to the end of the one before with a straight line, which draws the sides;
  // closing the path adds the top edge. The order of the corners therefore matters.
  cairo_arc(cr_, r.maxX() - radius, r.minY() + radius, radius, -pi / 2, 0);
  cairo_arc(cr_, r.maxX() - radius, r.maxY() - radius, radius, 0, pi / 2);
  cairo_arc(cr_, r.minX() + radius, r.maxY() - radius, radius, pi / 2, pi);
  cairo_arc(cr_, r.minX() + radius, r.minY() + radius, radius, pi, 3 * pi / 2);
  cairo_close_path(cr_);
}

void Painter::fillRect(const Rect& rect, const Color& color, double radius) {
  if (color.alpha <= 0 || rect.width() <= 0 || rect.height() <= 0) return;
  roundedRectPath(rect, radius);
  setColor(color);
  cairo_fill(cr_);
}

void Painter::strokeRect(const Rect& rect, const Color& color, double width, double radius) {
  if (color.alpha <= 0 || width <= 0) return;
  const double half = width / 2;
  // Cairo centres a stroke on its path, so the path moves in by half the width to keep the outer
  // edge on the rectangle. A radius of 8 with a width of 2 runs along 7 and shows 8 outside.
  roundedRectPath(rect.insetBy(half, half), std::max(0.0, radius - half));
  setColor(color);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

// The rectangle must have a size: a scale of zero cannot be inverted and would leave the context
// in an error state that stops further drawing. Both callers check this first.
void Painter::ellipsePath(const Rect& r) {
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_translate(cr_, r.midX(), r.midY());
  cairo_scale(cr_, r.width() / 2, r.height() / 2);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr_);  // the path stays, the scale goes: the stroke keeps its width
}

void Painter::fillEllipse(const Rect& r, const Color& color) {
  if (r.width() <= 0 || r.height() <= 0) return;
  ellipsePath(r);
  setColor(color);
  cairo_fill(cr_);
}

void Painter::strokeEllipse(const Rect& r, const Color& color, double width) {
  if (r.width() <= 0 || r.height() <= 0) return;
  ellipsePath(r);
  setColor(color);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

void Painter::line(Point from, Point to, const Color& color, double width, bool roundCaps) {
  cairo_set_line_cap(cr_, roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  polyline({from, to}, color, width);
  // Back to flat ends, since polyline() sets no cap of its own and would otherwise inherit round
  // ones.
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

void Painter::polyline(const std::vector<Point>& points, const Color& color, double width) {
  if (points.size() < 2) return;
  cairo_new_path(cr_);
  cairo_move_to(cr_, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
  setColor(color);
  cairo_set_line_width(cr_, width);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr_);
}

// Angles are in radians, and the direction decides which part is drawn: from 0 to pi / 2 is the
// lower right quarter clockwise, and the other three quarters counterclockwise.
void Painter::arcPath(Point c, double radius, double start, double end, bool clockwise) {
  cairo_new_path(cr_);
  // Clockwise on screen is the growing direction of cairo's angles (y points down).
  if (clockwise) {
    cairo_arc(cr_, c.x, c.y, radius, start, end);
  } else {
    cairo_arc_negative(cr_, c.x, c.y, radius, start, end);
  }
}

void Painter::arc(Point c, double radius, double start, double end, bool clockwise, const Color& color, double width,
                  bool roundCaps) {
  arcPath(c, radius, start, end, clockwise);
  setColor(color);
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_stroke(cr_);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

void Painter::fillArc(Point c, double radius, double start, double end, bool clockwise, const Color& color) {
  arcPath(c, radius, start, end, clockwise);
  // The path holds the arc without the centre, so closing it draws the chord: the result is a
  // segment, not a pie slice.
  cairo_close_path(cr_);
  setColor(color);
  cairo_fill(cr_);
}

// ---- texts ----

double Painter::textWidth(std::string_view text, const Font& font) { return TextMetrics::layout(text, font, 0).size.width; }

void Painter::textLine(std::string_view text, const Font& font, const Color& color, const Rect& rect,
                       TextAlignment alignment) {
  TextBox box;
  box.rect = rect;
  box.alignment = alignment;
  this->text(StyledText::plain(text, font, color), box);
}

TextLayout Painter::boxLayout(const StyledText& text, const TextBox& box) {
  const bool oneLine = box.numberOfLines == 1;
  const auto wrapMode = box.mode == LineBreakMode::CharWrapping ? LineBreakMode::CharWrapping : LineBreakMode::WordWrapping;
  // A width of 0 means no wrapping, so a single line comes back at its full width and text() can
  // see that it must be cut.
  return TextMetrics::layoutItems(text.items, oneLine ? 0 : box.rect.width(), box.numberOfLines, wrapMode,
                                  box.lineSpacing, TextMetrics::lineHeight(text.baseFont));
}

// Spacing counts only between lines. With lines of 20, spacing of 4 and a box of 50, the heights
// run 20, 44, 68, so two are shown. The small tolerance keeps rounding from dropping a line that
// fits exactly.
std::size_t Painter::shownLines(const TextLayout& layout, const TextBox& box) {
  std::size_t shown = 0;
  double height = 0;
  for (const auto& line : layout.lines) {
    const double next = height + (shown ? box.lineSpacing : 0) + line.height;
    if (shown > 0 && next > box.rect.height() + 1e-6) break;
    height = next;
    ++shown;
  }
  return shown;
}

void Painter::text(const StyledText& text, const TextBox& box) {
  if (text.empty() || box.rect.width() <= 0) return;
  const TextLayout layout = boxLayout(text, box);
  // The lines that fit the box's height (at least one).
  const std::size_t shown = shownLines(layout, box);
  double height = 0;
  for (std::size_t i = 0; i < shown; ++i) height += (i ? box.lineSpacing : 0) + layout.lines[i].height;
  // Lines left out call for an ellipsis on the last one shown, even if that line is narrow enough
  // itself.
  const bool cut = shown < layout.lineCount;

  if (box.clip) {
    save();
    clip(box.rect);
  }
  double y = box.rect.minY();
  // A first line taller than the box makes this negative, so it overflows evenly: 20 in a box of
  // 12 starts 4 above it.
  if (box.vertical == TextBox::Vertical::Center) y += (box.rect.height() - height) / 2;
  for (std::size_t i = 0; i < shown; ++i) {
    const TextLine& line = layout.lines[i];
    std::vector<LineItem> items;
    for (std::size_t k = line.firstItem; k < line.endItem; ++k) {
      items.push_back({text.items[k].text, text.items[k].width, text.lookOfItem[k]});
    }
    // Spaces at the end of a line hang past its edge.
    while (!items.empty() && text.items[line.firstItem + items.size() - 1].space) items.pop_back();
    double width = line.width;
    const bool last = i + 1 == shown;
    if (last && truncating(box.mode) && (cut || width > box.rect.width() + 1e-6) && !items.empty()) {
      // Characters give way to an ellipsis (in the look of the characters beside it) until the
      // line fits: at the end, at the start or in the middle.
      const std::size_t look = box.mode == LineBreakMode::TruncatingHead ? items.front().look : items.back().look;
      const double ellipsis = TextMetrics::advance(0x2026, text.looks[look].font.pointSize);
      // The ellipsis is counted before anything is removed, so the loops make room for it too. Ten
      // characters of 10 and an ellipsis of 10 in a box of 75 start at 110; four go, leaving 70.
      // If even the ellipsis is too wide, it remains alone.
      width += ellipsis;
      const double room = box.rect.width() + 1e-6;
      std::size_t at = 0;  // where the ellipsis goes
      if (box.mode == LineBreakMode::TruncatingHead) {
        while (width > room && !items.empty()) {
          width -= items.front().width;
          items.erase(items.begin());
        }
      } else if (box.mode == LineBreakMode::TruncatingTail) {
        while (width > room && !items.empty()) {
          width -= items.back().width;
          items.pop_back();
        }
        at = items.size();
      } else {
        at = items.size() / 2;
        // Characters go in turn from the left and right of the gap, and `at` follows each removal
        // on the left. Of items 0 to 5 the first to go are 2, then 3, so the outer ones last
        // longest. When one side runs out, the other supplies the rest.
        for (bool left = true; width > room && !items.empty(); left = !left) {
          const std::size_t index = left && at > 0 ? at - 1 : std::min(at, items.size() - 1);
          width -= items[index].width;
          items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
          if (index < at) --at;
        }
      }
      items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), LineItem{kEllipsis, ellipsis, look});
    }
    double x = box.rect.minX();
    // The width here includes the ellipsis and lacks the removed characters, so a cut line is
    // aligned as it shows.
    switch (box.alignment) {
      case TextAlignment::Center: x += (box.rect.width() - width) / 2; break;
      case TextAlignment::Right: x += box.rect.width() - width; break;
      default: break;
    }
    drawLine(text, items, x, y, line.height);
    y += line.height + box.lineSpacing;
  }
  if (box.clip) restore();
}

void Painter::drawLine(const StyledText& text, const std::vector<LineItem>& items, double x, double top,
                       double height) {
  // The characters stand on one baseline: that of the largest font, at the foot of the line.
  double size = 0;
  for (const auto& item : items) {
    const auto& look = text.looks[item.look];
    // Pictures have no say in the baseline; a line of pictures alone leaves the size at 0 and
    // needs none.
    if (!look.image) size = std::max(size, look.font.pointSize);
  }
  double baseline = top;
  if (size > 0) {
    Font largest{Font::kSystem, size};
    const double lineHeight = TextMetrics::lineHeight(largest);
    const double pad = (lineHeight - ascent(largest) - descent(largest)) / 2;
    baseline = top + height - lineHeight + pad + ascent(largest);
  }
  for (std::size_t i = 0; i < items.size();) {
    const auto& look = text.looks[items[i].look];
    if (look.image) {
      const double h = look.imageSize.height;
      double y = top + look.margin.top;
      // Centres the picture together with its margins: a height of 20 with a top margin of 4 in a
      // line of 40 starts at 12.
      if (look.alignment == AttributedLabelAlignment::Center) y = top + (height - h - look.margin.top - look.margin.bottom) / 2 + look.margin.top;
      if (look.alignment == AttributedLabelAlignment::Bottom) y = top + height - look.margin.bottom - h;
      image(*look.image, {x + look.margin.left, y, look.imageSize.width, h}, ContentMode::ScaleToFill);
      x += items[i].width;
      ++i;
      continue;
    }
    // A run of characters in one look.
    std::size_t j = i;
    std::string run;
    // Pairs of byte offset in the run and distance from its left, with a closing pair for the end.
    // Widths 6 and 7 for a one-byte and a two-byte character give (0, 0), (1, 6), (3, 13).
    std::vector<std::pair<std::size_t, double>> advances;
    double runWidth = 0;
    // Runs split by look index, so two appended pieces with equal looks are still drawn
    // separately. The first item matches itself, so the outer loop moves on each time.
    while (j < items.size() && items[j].look == items[i].look) {
      advances.emplace_back(run.size(), runWidth);
      run += items[j].text;
      runWidth += items[j].width;
      ++j;
    }
    advances.emplace_back(run.size(), runWidth);
    drawRun(run, advances, look, x, baseline);
    if (look.underline) line({x, baseline + 1.5}, {x + runWidth, baseline + 1.5}, look.color, 1);
    x += runWidth;
    i = j;
  }
}

}  // namespace ui::painting

/*
 * Draws a string of digits as a noisy PNG. captchaPicture seeds one random generator from the
 * number and the digits, paints a pale ground with thin lines and dots, then sets each digit in a
 * cell of its own with a random height, turn and colour. strokesOf gives a digit as polylines in a
 * unit box, and the drawing loop scales them to pixels. Cairo works straight in the picture's
 * memory, so the surface is finished before the picture is encoded.
 */
#include "sim/CaptchaPicture.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "platform/render/DrawingLibraries.h"
#include "platform/render/Picture.h"

namespace vorn::sim {

namespace {

struct StrokePoint {
  double x, y;
};
using Stroke = std::vector<StrokePoint>;

constexpr double kPi = std::numbers::pi;

// Points of an elliptic arc in the digit's box (0..1 both ways, y downwards), from angle `from` to
// `to` (radians; y downwards, so that growing angles turn clockwise as seen).
Stroke arc(double cx, double cy, double rx, double ry, double from, double to) {
  // Both ends are included, 25 points in all, so an arc of 2 * kPi comes back to its start and
  // closes. With `from` the greater, the points run the other way, as in the 6.
  Stroke points;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = from + (to - from) * i / kSteps;
    points.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
  }
  return points;
}

// Drawn as one line, the end of `first` runs straight to the start of `then`: the 2's arc ends
// near (0.84, 0.44) and goes on to (0.02, 1.0).
Stroke joined(Stroke first, const Stroke& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// Each digit as the strokes a hand draws it with.
std::vector<Stroke> strokesOf(char digit) {
  switch (digit) {
    case '0': return {arc(0.5, 0.5, 0.42, 0.5, 0, 2 * kPi)};
    case '1': return {{{0.22, 0.22}, {0.56, 0.0}, {0.56, 1.0}}};
    case '2': return {joined(arc(0.5, 0.28, 0.42, 0.28, kPi, 2.2 * kPi), {{0.02, 1.0}, {1.0, 1.0}})};
    case '3': return {arc(0.5, 0.26, 0.4, 0.26, 1.1 * kPi, 2.5 * kPi), arc(0.5, 0.74, 0.46, 0.26, 1.5 * kPi, 2.9 * kPi)};
    case '4': return {{{0.72, 1.0}, {0.72, 0.0}, {0.0, 0.68}, {1.0, 0.68}}};
    case '5': return {joined({{0.92, 0.0}, {0.2, 0.0}, {0.12, 0.46}}, arc(0.48, 0.68, 0.44, 0.32, 1.23 * kPi, 2.85 * kPi))};
    case '6': return {arc(0.58, 0.5, 0.44, 0.5, 1.65 * kPi, 0.8 * kPi), arc(0.5, 0.7, 0.42, 0.3, 0, 2 * kPi)};
    case '7': return {{{0.0, 0.0}, {1.0, 0.0}, {0.35, 1.0}}};
    case '8': return {arc(0.5, 0.25, 0.36, 0.25, 0, 2 * kPi), arc(0.5, 0.73, 0.44, 0.27, 0, 2 * kPi)};
    case '9': return {arc(0.5, 0.3, 0.42, 0.3, 0, 2 * kPi), {{0.92, 0.3}, {0.86, 0.76}, {0.5, 1.0}, {0.14, 0.92}}};
    default: return {};
  }
}

// FNV-1a: the picture's seed, the same for the same captcha on every run and machine.
std::uint32_t seedOf(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

}  // namespace

std::string captchaPicture(const std::string& digits, const std::string& number, std::string& error) {
  // Asked before the first cairo call, since nothing below can run without the libraries.
  if (const std::string problem = ui::painting::drawingLibrariesProblem(); !problem.empty()) {
    error = problem;
    return {};
  }
  // The colon keeps number 12 with digits 3 apart from number 1 with digits 23. All randomness
  // comes from this one generator, so a draw added or moved changes whatever is drawn after it.
  std::mt19937 random(seedOf(number + ":" + digits));
  auto between = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };

  ui::Picture picture(kCaptchaPictureWidth, kCaptchaPictureHeight);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.data()), CAIRO_FORMAT_ARGB32,
                                          picture.width(), picture.height(), picture.width() * 4);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.93, 0.92, 0.86);
  cairo_paint(cr);

  // Lines and dots behind the digits, in their colours but thinner.
  for (int i = 0; i < 4; ++i) {
    cairo_set_source_rgb(cr, between(0.3, 0.7), between(0.3, 0.7), between(0.3, 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 0, between(0, kCaptchaPictureHeight));
    cairo_line_to(cr, kCaptchaPictureWidth, between(0, kCaptchaPictureHeight));
    cairo_stroke(cr);
  }
  for (int i = 0; i < 60; ++i) {
    cairo_set_source_rgb(cr, between(0.2, 0.8), between(0.2, 0.8), between(0.2, 0.8));
    cairo_rectangle(cr, between(0, kCaptchaPictureWidth), between(0, kCaptchaPictureHeight), 2, 2);
    cairo_fill(cr);
  }

  // Four digits give cells of 40 pixels with centres at 20, 60, 100 and 140. The 1 for an empty
  // string avoids a division by zero; the loop then draws no digit.
  const double cell = static_cast<double>(kCaptchaPictureWidth) / static_cast<double>(digits.empty() ? 1 : digits.size());
  constexpr double kGlyphWidth = 22, kGlyphHeight = 44;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    cairo_save(cr);
    cairo_translate(cr, cell * (static_cast<double>(i) + 0.5), kCaptchaPictureHeight / 2.0 + between(-6, 6));
    const double turn = between(-0.3, 0.3);
    cairo_matrix_t turned;
    cairo_matrix_init(&turned, std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn), 0, 0);
    cairo_transform(cr, &turned);
    cairo_set_source_rgb(cr, between(0.05, 0.45), between(0.05, 0.45), between(0.05, 0.45));
    cairo_set_line_width(cr, 4.5);
    for (const Stroke& stroke : strokesOf(digits[i])) {
      for (std::size_t p = 0; p < stroke.size(); ++p) {
        // Centred on the origin, x within 11 and y within 22 pixels, so that the turn goes about
        // the digit's middle.
        const double x = (stroke[p].x - 0.5) * kGlyphWidth, y = (stroke[p].y - 0.5) * kGlyphHeight;
        if (p == 0) {
          cairo_move_to(cr, x, y);
        } else {
          cairo_line_to(cr, x, y);
        }
      }
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  // Pending drawing must reach the picture's memory before pngData reads it.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return picture.pngData(&error);
}

}  // namespace vorn::sim

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/View.h"

typedef struct _cairo cairo_t;

namespace ui::painting {

// How one item of a text looks: a character in its font and colour, or a picture (of its size,
// with margins, placed on its line as the attributed label places it).
struct TextLook {
  TextLook() = default;
  TextLook(Font f, Color c) : font(std::move(f)), color(c) {}

  Font font;
  Color color;
  bool underline = false;
  std::shared_ptr<Image> image;
  Size imageSize;
  EdgeInsets margin;
  AttributedLabelAlignment alignment = AttributedLabelAlignment::Top;
};

// A text as the font model lays it out: its items, and for each the look it is drawn with.
struct StyledText {
  std::vector<TextItem> items;
  std::vector<std::size_t> lookOfItem;
  std::vector<TextLook> looks;
  Font baseFont;  // the font of an empty line

  static StyledText plain(std::string_view text, const Font& font, const Color& color);
  // Pieces without a font or colour of their own take these.
  static StyledText attributed(const AttributedString& text, const Font& font, const Color& color);
  void append(std::string_view text, const TextLook& look);
  bool empty() const { return items.empty(); }
};

// Where and how a text is drawn: wrapped at the box's width (on one line when numberOfLines is
// 1), no more lines than fit the box and the line limit, the last one cut as the mode says.
struct TextBox {
  enum class Vertical { Top, Center };
  Rect rect;
  TextAlignment alignment = TextAlignment::Left;
  LineBreakMode mode = LineBreakMode::TruncatingTail;
  int numberOfLines = 1;  // 0: any number
  double lineSpacing = 0;
  Vertical vertical = Vertical::Center;
  bool clip = true;  // nothing drawn outside the box
};

// Draws onto a cairo context in points: the primitives views are drawn with, texts as the font
// model lays them out (drawn with pango, each character in the cell the model gives it, a run
// shown right to left in the order it shows, within its own room), and images
// (decoded from their bytes or the bundle's files no larger than they show on the device, by
// PictureDecoder and within its bounds; a placeholder that names them otherwise, its name left
// out where something is drawn over it). Main run loop only.
class Painter {
 public:
  // The view being drawn, by its number in the order views are drawn, and the areas (in device
  // pixels) where what is drawn over it shows: a placeholder writes its name only where none of
  // them lies.
  struct ViewDrawn {
    std::size_t order = 0;
    std::vector<Rect> covered;
  };
  // A placeholder's name: the number of its view, and where the name goes in device pixels.
  struct NamedPlaceholder {
    std::size_t order = 0;
    Rect device;
  };

  Painter(cairo_t* cr, double scale);

  cairo_t* cairo() const { return cr_; }
  double scale() const { return scale_; }
  // One device pixel, in points.
  double hairline() const { return 1.0 / scale_; }

  void save();
  void restore();
  void translate(double x, double y);
  // The transform applied about a point (a view's anchor).
  void transform(const AffineTransform& t, Point about);
  void clip(const Rect& rect, double radius = 0);
  // Whether anything drawn inside the rectangle would show through the current clip.
  bool touchesClip(const Rect& rect) const;
  // The rectangle in device pixels, as its bounding box.
  Rect toDevice(const Rect& rect) const;
  // The part of the rectangle's box in device pixels that the current clip lets show (empty: none).
  Rect shownOnDevice(const Rect& rect) const;
  // How the current coordinates map to device pixels: what draws something again in its place.
  struct Placement {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
  };
  Placement placement() const;
  // The coordinates `placed` names, with device pixels moved by (-dx, -dy): onto a picture of a
  // part of the device whose top left is (dx, dy).
  void setPlacement(const Placement& placed, double dx = 0, double dy = 0);

  const ViewDrawn& viewDrawn() const { return viewDrawn_; }
  void setViewDrawn(ViewDrawn view) { viewDrawn_ = std::move(view); }
  const std::vector<NamedPlaceholder>& namedPlaceholders() const { return named_; }

  // Everything drawn between begin and end shows at that opacity, as one layer.
  void beginGroup();
  void endGroup(double alpha);

  void fillRect(const Rect& rect, const Color& color, double radius = 0);
  // A border of that width just inside the rectangle.
  void strokeRect(const Rect& rect, const Color& color, double width, double radius = 0);
  void fillEllipse(const Rect& rect, const Color& color);
  void strokeEllipse(const Rect& rect, const Color& color, double width);
  void line(Point from, Point to, const Color& color, double width, bool roundCaps = false);
  void polyline(const std::vector<Point>& points, const Color& color, double width);
  void arc(Point center, double radius, double start, double end, bool clockwise, const Color& color, double width,
           bool roundCaps);
  void fillArc(Point center, double radius, double start, double end, bool clockwise, const Color& color);

  void text(const StyledText& text, const TextBox& box);
  // One line of plain text in the rectangle, centred vertically, cut at the end when too wide.
  void textLine(std::string_view text, const Font& font, const Color& color, const Rect& rect,
                TextAlignment alignment = TextAlignment::Left);
  // The width the font model gives a text on one line.
  static double textWidth(std::string_view text, const Font& font);
  // The layout text() gives a text in the box, and how many of its lines it shows: those that fit
  // the box's height, at least one.
  static TextLayout boxLayout(const StyledText& text, const TextBox& box);
  static std::size_t shownLines(const TextLayout& layout, const TextBox& box);

  // The image in the rectangle as the content mode places it; a template image takes the tint.
  void image(const Image& image, const Rect& rect, ContentMode mode, std::optional<Color> tint = std::nullopt);
  // The size an image shows at: its own, else that of its picture (none for an image of no size
  // without a picture: the view decides).
  static std::optional<Size> shownSize(const Image& image);
  // The decoded pictures kept for the next drawing, by the bytes they take: past the limit (this
  // unless set), the least recently drawn are let go (the one being drawn stays, whatever its
  // size).
  static constexpr std::size_t kDecodedBytes = std::size_t{32} << 20;  // two of the largest
  static std::size_t decodedBytes();
  static void setDecodedBytesLimit(std::size_t bytes);
  void placeholder(const Rect& rect, const std::string& name, std::optional<Color> tint = std::nullopt);

 private:
  // One item of a line as drawn (an ellipsis may stand for some).
  struct LineItem {
    std::string_view text;
    double width = 0;
    std::size_t look = 0;
  };
  void roundedRectPath(const Rect& rect, double radius);
  void ellipsePath(const Rect& rect);
  void arcPath(Point center, double radius, double start, double end, bool clockwise);
  void setColor(const Color& color);
  void drawLine(const StyledText& text, const std::vector<LineItem>& items, double x, double top, double height);
  // Characters in one look, each drawn at the left of its advance (in points) from x.
  void drawRun(std::string_view text, const std::vector<std::pair<std::size_t, double>>& advances, const TextLook& look,
               double x, double baseline);
  static double ascent(const Font& font);
  static double descent(const Font& font);

  cairo_t* cr_;
  double scale_;
  ViewDrawn viewDrawn_;
  std::vector<NamedPlaceholder> named_;
};

}  // namespace ui::painting

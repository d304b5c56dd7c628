// What each kind of view draws between its background and its subviews (and over them).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Text.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/BadgeView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Utf16.h"
#include "platform/ui/WebView.h"

namespace ui::painting {

namespace {

// Multiplies the existing alpha instead of replacing it: a colour at 0.5 dimmed by 0.4 ends at
// 0.2.
Color withAlpha(Color c, double alpha) {
  c.alpha *= alpha;
  return c;
}

// The painter is given only left, centre or right: natural and justified texts are drawn from the
// left.
TextAlignment drawnAlignment(TextAlignment a) {
  return a == TextAlignment::Natural || a == TextAlignment::Justified ? TextAlignment::Left : a;
}

// The origin is zero, not that of the view's bounds, so a scroll offset is not included;
// paintTextView subtracts its own.
Rect localBounds(const View& view) { return {0, 0, view.bounds().width(), view.bounds().height()}; }

// The caret of a field or text view being edited, in its tint.
constexpr double kCaretWidth = 2;

// ---- texts ----

// The text with every font scaled by `factor`.
StyledText scaled(const Label& label, const Color& color, double factor) {
  // Each piece gets an explicit font, its own or the label's, before scaling, so mixed sizes keep
  // their proportions: 20 and 12 at a factor of 0.5 become 10 and 6.
  AttributedString smaller;
  for (const auto& piece : label.attributedText().pieces()) {
    Font f = piece.font.value_or(label.font());
    f.pointSize *= factor;
    smaller.append(piece.text, f, piece.color);
  }
  Font base = label.font();
  base.pointSize *= factor;
  return StyledText::attributed(smaller, base, color);
}

// Whether the text shows whole in the label's box: every line it needs fits the box's height and
// line limit, and none runs past its width.
bool showsWhole(const StyledText& text, const Label& label) {
  TextBox box;
  box.rect = localBounds(label);
  box.mode = label.lineBreakMode();
  box.numberOfLines = label.numberOfLines();
  const TextLayout layout = Painter::boxLayout(text, box);
  // Fewer shown lines than laid out lines means that the box's height or the line limit cuts some
  // off.
  if (Painter::shownLines(layout, box) < layout.lineCount) return false;
  // The small tolerance keeps rounding in the measured widths from failing a line that exactly
  // fills the box.
  return std::all_of(layout.lines.begin(), layout.lines.end(),
                     [&](const TextLine& line) { return line.width <= box.rect.width() + 1e-6; });
}

}  // namespace

// Gives the label's text as it is to be drawn, with its fonts already shrunk where the label asks
// for that. paintLabel draws the result in a box with the same mode and line limit that showsWhole
// tests, so the two must stay alike or a text judged to fit may be cut.
StyledText labelText(const Label& label, const Color& color) {
  StyledText text = StyledText::attributed(label.attributedText(), label.font(), color);
  if (!label.adjustsFontSizeToFitWidth() || text.empty()) return text;
  // A shrinking label gives way down to a fifth of its font's size.
  constexpr double kSmallest = 0.2;
  if (label.numberOfLines() == 1) {
    // Shrunk as a whole until its line fits.
    const Rect r = localBounds(label);
    const double width = TextMetrics::layoutItems(text.items, 0, 1, LineBreakMode::WordWrapping, 0, 0).size.width;
    // One line needs no search, as its width is taken to grow with the font: a text 200 wide in a
    // box of 150 is scaled by 0.75. One 1000 wide in a box of 100 would need 0.1 and stops at 0.2,
    // so it may still be cut.
    if (width > r.width() && width > 0) return scaled(label, color, std::max(kSmallest, r.width() / width));
    return text;
  }
  // Of several lines, as the phone does: shrunk as a whole until its lines fit the box.
  if (showsWhole(text, label)) return text;
  // Bisection between a factor taken to fit and one known not to. The lower bound starts at the
  // smallest allowed size without being tested, so a text too long even for that is still drawn at
  // a fifth.
  double fits = kSmallest;
  double cut = 1;
  // The first factor tried is 0.6. Twelve halvings narrow the range of 0.8 to about 0.0002, at the
  // price of one layout per step.
  for (int step = 0; step < 12; ++step) {
    const double factor = (fits + cut) / 2;
    (showsWhole(scaled(label, color, factor), label) ? fits : cut) = factor;
  }
  // The lower bound is returned, not the last factor tried, because that one may have failed the
  // test.
  return scaled(label, color, fits);
}

namespace {

void paintLabel(Paint& paint, const Label& label) {
  Painter& p = paint.painter;
  const Rect r = localBounds(label);
  // A disabled label passes the grey as its text's base colour in place of its own.
  const Color color = label.isEnabled() ? label.textColor() : look::disabledText();
  StyledText text = labelText(label, color);
  TextBox box;
  box.rect = r;
  box.alignment = drawnAlignment(label.textAlignment());
  box.mode = label.lineBreakMode();
  box.numberOfLines = label.numberOfLines();
  // Only the clipping mode asks the painter to cut the text at the box.
  box.clip = label.lineBreakMode() == LineBreakMode::Clipping;
  p.text(paint.inked(label, std::move(text)), box);
}

// Builds the styled text by hand from the label's runs. Three lists work together: items holds
// what is laid out, looks holds the styles, and lookOfItem gives for each item the index of its
// look. The lists of items and of indexes must end up equally long, since the link pass below
// indexes both with the same number.
void paintAttributedLabel(Paint& paint, const AttributedLabel& label) {
  Painter& p = paint.painter;
  const auto& runs = label.runs();
  StyledText text;
  text.baseFont = label.font();
  text.items = label.layoutItems(runs.size());
  // The looks of the items, run by run, as layoutItems made them.
  for (const auto& run : runs) {
    TextLook look{run.text.font.value_or(label.font()), run.text.color.value_or(label.textColor())};
    // Images and embedded views take one item each, while a text run takes as many as its text
    // splits into. These counts must agree with what layoutItems produced, or later runs would get
    // the wrong look.
    std::size_t count = 1;
    if (run.kind == AttributedLabel::Run::Kind::Text) {
      count = TextMetrics::items(run.text.text, look.font).size();
    } else if (run.kind == AttributedLabel::Run::Kind::Image) {
      look.image = run.image;
      look.imageSize = run.size;
      look.margin = run.margin;
      look.alignment = run.alignment;
    } else {
      look.color = Color::clearColor();  // the view draws itself, as a subview
    }
    text.looks.push_back(look);
    // Growing the list fills the new entries with the index of the look just added: a text of
    // three items followed by an image gives 0, 0, 0, 1. The min keeps the list from outgrowing
    // the items.
    text.lookOfItem.resize(std::min(text.items.size(), text.lookOfItem.size() + count), text.looks.size() - 1);
  }
  text.lookOfItem.resize(text.items.size(), 0);
  // Links in their colour, underlined when the label says so: each item covers one UTF-16 unit,
  // or two for a character beyond the basic plane.
  for (const auto& link : label.links()) {
    // Link ranges count UTF-16 units, not items, so a running unit position is kept beside the
    // item index.
    std::size_t unit = 0;
    for (std::size_t i = 0; i < text.items.size(); ++i) {
      const std::size_t length = text.looks[text.lookOfItem[i]].image ? 1 : platform::text::length(text.items[i].text);
      // The range is half open: a link at location 2 with length 3 covers units 2, 3 and 4. An
      // image inside a link keeps its look.
      if (unit >= link.range.location && unit < link.range.end() && !text.looks[text.lookOfItem[i]].image) {
        TextLook linked = text.looks[text.lookOfItem[i]];
        linked.color = label.linkColor();
        linked.underline = label.underLineForLink();
        // A changed copy is appended, because the run's other items share the original look and
        // would be coloured with it.
        text.looks.push_back(linked);
        text.lookOfItem[i] = text.looks.size() - 1;
      }
      unit += length;
    }
  }
  TextBox box;
  box.rect = localBounds(label);
  box.alignment = drawnAlignment(label.textAlignment());
  box.mode = label.lineBreakMode();
  box.numberOfLines = label.numberOfLines();
  box.lineSpacing = label.lineSpacing();
  box.vertical = TextBox::Vertical::Top;
  box.clip = false;
  p.text(paint.inked(label, std::move(text)), box);
}

// Draws the text shifted by the scroll position, cut to the view, and the caret when the view is
// being edited.
void paintTextView(Paint& paint, const TextView& view) {
  Painter& p = paint.painter;
  const Rect b = view.bounds();
  TextBox box;
  // The bounds' origin is the scroll offset: at an offset of 100 the text starts 100 higher than
  // unscrolled. The box is at least as high as the whole content, so lines further down are laid
  // out too.
  box.rect = {TextView::kLinePadding - b.minX(), TextView::kTextInset - b.minY(),
              std::max(0.0, b.width() - 2 * TextView::kLinePadding), std::max(view.contentHeight(), b.height())};
  box.numberOfLines = 0;
  box.mode = LineBreakMode::WordWrapping;
  box.vertical = TextBox::Vertical::Top;
  box.clip = false;
  p.save();
  // The text box can reach above and below the view, so without this clip scrolled text would show
  // outside it. The restore at the end undoes it after the caret is drawn.
  p.clip(localBounds(view));
  p.text(paint.inked(view, StyledText::plain(view.text(), view.font(), view.textColor())), box);
  if (view.isFirstResponder()) {
    // While it is edited its caret shows as a field's does: at the end of the text, after the
    // last line's characters (spaces too), on the line the view keeps in sight.
    const TextLayout layout = TextMetrics::layout(view.text(), view.font(), box.rect.width());
    double after = 0;
    // With an empty text the caret stays at the left edge of the text area.
    if (!layout.lines.empty() && !view.text().empty()) {
      for (const auto& item : TextMetrics::items(layout.lines.back().text, view.font())) after += item.width;
    }
    // Trailing spaces can add up to more than the line's width, so the caret is held at the right
    // edge.
    const double caret = std::min(box.rect.minX() + after, box.rect.maxX());
    const Rect line = view.caretLineRect();
    // The caret's line comes in content coordinates and needs the same scroll offset taken off as
    // the text.
    const Rect caretRect{caret, line.minY() - b.minY(), kCaretWidth, line.height()};
    p.fillRect(caretRect, view.tintColor());
    paint.placeCaret(view, caretRect);
  }
  p.restore();
}

// ---- controls ----

}  // namespace

// Works out where a button's image and title go, apart from the drawing, so that paintButton can
// place both and also tell which parts of the background they cover. The two stand side by side as
// one group, centred in the content area, and are then shifted by their own insets.
ButtonPlaces buttonPlaces(Button& button) {
  ButtonPlaces places;
  const Rect r = localBounds(button);
  places.content = r.inset(button.contentEdgeInsets());
  const Rect& content = places.content;
  const auto image = button.currentImage();
  const std::string title = button.currentTitle();
  const auto label = button.titleLabel();
  // The image at its size (no larger than the content), a placeholder square beside a title when
  // the image has no picture, or the whole content when it stands alone.
  Size imageSize;
  if (image) {
    if (auto size = Painter::shownSize(*image)) {
      imageSize = *size;
      // The image shrinks to fit but is never enlarged: 40 by 40 in a content area of 100 by 20
      // gets a factor of 0.5 and becomes 20 by 20.
      const double fit = std::min({1.0, content.width() / std::max(imageSize.width, 1e-9),
                                   content.height() / std::max(imageSize.height, 1e-9)});
      imageSize = {imageSize.width * fit, imageSize.height * fit};
    } else if (title.empty()) {
      imageSize = content.size;
    } else {
      const double side = std::min(content.height(), TextMetrics::lineHeight(label->font()) * 1.3);
      imageSize = {side, side};
    }
  }
  double titleWidth = 0;
  if (!title.empty()) {
    // The image takes its width first and the title gets what is left, never less than zero.
    places.titleRoom = std::max(0.0, content.width() - imageSize.width);
    // A single line takes just its own width, while a title of several lines takes all the room.
    // With 100 of content, an image of 20 and a text of 50, the title gets 50 of its 80 and the
    // group is 70 wide.
    titleWidth = label->numberOfLines() == 1 ? std::min(places.titleRoom, Painter::textWidth(title, label->font()))
                                             : places.titleRoom;
  }
  const double total = imageSize.width + titleWidth;
  // A group wider than the content starts at its left edge instead of spilling out evenly on both
  // sides.
  const double left = total > content.width() ? content.minX() : content.midX() - total / 2;
  // Insets move a part by half their difference and do not resize it: a left inset of 10 alone
  // moves it 5 to the right, and equal insets cancel out.
  auto shifted = [](Rect rect, const EdgeInsets& insets) {
    return rect.offsetBy((insets.left - insets.right) / 2, (insets.top - insets.bottom) / 2);
  };
  places.image = shifted({left, content.midY() - imageSize.height / 2, imageSize.width, imageSize.height},
                         button.imageEdgeInsets());
  // The title's box has the full height of the content, unlike the image's, which has the image's
  // own height.
  places.title.rect = shifted({left + imageSize.width, content.minY(), titleWidth, content.height()}, button.titleEdgeInsets());
  places.title.alignment = TextAlignment::Center;
  places.title.mode = label->lineBreakMode();
  places.title.numberOfLines = label->numberOfLines();
  places.title.clip = false;
  return places;
}

namespace {

// Draws from back to front: background image, image, title. The view's background colour is not
// handled here.
void paintButton(Paint& paint, Button& button) {
  Painter& p = paint.painter;
  const Rect r = localBounds(button);
  const auto image = button.currentImage();
  const std::string title = button.currentTitle();
  const auto label = button.titleLabel();
  // A title colour set for the current state wins; otherwise a system button uses its tint and
  // other types use white.
  Color color = button.currentTitleColor().value_or(
      button.buttonType() == ButtonType::System ? button.tintColor() : Color::whiteColor());
  // Only a system button without a title colour of its own turns grey when disabled.
  if (!button.isEnabled() && !button.currentTitleColor() && button.buttonType() == ButtonType::System) {
    color = look::disabledText();
  }
  const ButtonPlaces places = buttonPlaces(button);
  const Rect& imageAt = places.image;
  const TextBox& titleBox = places.title;
  const double titleWidth = titleBox.rect.width();
  if (auto background = button.currentBackgroundImage()) {
    // The title and the image lie over the background: a missing background picture keeps its
    // name off them, as off a view drawn over it.
    Painter::ViewDrawn drawn = p.viewDrawn();
    // The unchanged state is kept aside, so the extra covered areas apply to the background image
    // alone and are gone before the button's own image is drawn.
    const Painter::ViewDrawn outer = drawn;
    if (image && !imageAt.isEmpty()) drawn.covered.push_back(p.toDevice(imageAt));
    if (!title.empty() && titleWidth > 0) {
      // The measuring follows the title's line limit: a single line is measured without a width to
      // wrap at, several lines within the title's box.
      const double lines = TextMetrics::layout(title, label->font(), label->numberOfLines() == 1 ? 0 : titleWidth,
                                               label->numberOfLines())
                               .size.height;
      const Rect& box = titleBox.rect;
      const double height = std::min(box.height(), lines);
      drawn.covered.push_back(p.toDevice({box.minX(), box.midY() - height / 2, box.width(), height}));
    }
    p.setViewDrawn(std::move(drawn));
    p.image(*background, r, ContentMode::ScaleToFill);
    p.setViewDrawn(outer);
  }
  if (image) p.image(*image, imageAt, ContentMode::ScaleToFill, button.tintColor());
  if (!title.empty()) p.text(paint.inked(button, StyledText::plain(title, label->font(), color)), titleBox);
}

// A side view of a text field shows as its mode says.
bool sideViewShows(TextFieldViewMode mode, bool editing) {
  // The remaining mode, never, matches no case and gives false. The same rule serves the left
  // view, the right view and the clear button.
  return mode == TextFieldViewMode::Always || (mode == TextFieldViewMode::WhileEditing && editing) ||
         (mode == TextFieldViewMode::UnlessEditing && !editing);
}

// The border, side views and clear button are drawn first, each narrowing the span from left to
// right; what remains is the text's area. The text is then masked or replaced by the placeholder,
// scrolled if it is too long while edited, and the caret is drawn last.
void paintTextField(Paint& paint, TextField& field) {
  Painter& p = paint.painter;
  const Rect r = localBounds(field);
  double inset = 0;
  switch (field.borderStyle()) {
    case TextBorderStyle::RoundedRect:
      // The white is only a default; a background colour set on the field is left visible.
      if (!field.backgroundColor()) p.fillRect(r, Color::whiteColor(), 5);
      p.strokeRect(r, Color::rgb255(204, 204, 204), 0.5, 5);
      inset = 7;
      break;
    case TextBorderStyle::Line:
      p.strokeRect(r, Color::blackColor(), 1);
      inset = 2;
      break;
    case TextBorderStyle::Bezel:
      p.strokeRect(r, Color::rgb255(150, 150, 150), 1);
      inset = 2;
      break;
    case TextBorderStyle::None:
      break;
  }
  const bool editing = field.isEditing();
  double left = inset;
  double right = r.width() - inset;
  if (field.leftView() && sideViewShows(field.leftViewMode(), editing)) {
    const Size s = field.leftView()->bounds().size;
    // Side views sit at the field's outer edge at their own size, centred in height, without the
    // border's inset.
    paintTreeAt(paint, *field.leftView(), {0, (r.height() - s.height) / 2, s.width, s.height});
    // The wider of the border's inset and the side view counts, not their sum.
    left = std::max(left, s.width);
  }
  // A right view that shows takes the place of the clear button. One hidden by its mode leaves
  // room for the button, provided there is text to clear.
  if (field.rightView() && sideViewShows(field.rightViewMode(), editing)) {
    const Size s = field.rightView()->bounds().size;
    paintTreeAt(paint, *field.rightView(), {r.width() - s.width, (r.height() - s.height) / 2, s.width, s.height});
    right = std::min(right, r.width() - s.width);
  } else if (!field.text().empty() && sideViewShows(field.clearButtonMode(), editing)) {
    // The clear button: a grey disc with a cross.
    const double d = 14;
    // In a rounded field 200 wide the text's limit is 193, so the disc spans 177 to 191 and the
    // text then ends at 173.
    const Rect disc{right - d - 2, (r.height() - d) / 2, d, d};
    p.fillEllipse(disc, Color::rgb255(178, 178, 178));
    const double k = 3.5;
    p.line({disc.midX() - k, disc.midY() - k}, {disc.midX() + k, disc.midY() + k}, Color::whiteColor(), 1.5);
    p.line({disc.midX() - k, disc.midY() + k}, {disc.midX() + k, disc.midY() - k}, Color::whiteColor(), 1.5);
    right = disc.minX() - 4;
  }
  // Wide side views can meet or cross; the width then becomes zero, not negative.
  const Rect area{left, 0, std::max(0.0, right - left), r.height()};
  std::string shown = field.text();
  Color color = field.textColor();
  if (field.isSecureTextEntry()) {
    shown.clear();
    // One mark for each character, not for each byte or UTF-16 unit, so the masked length is what
    // the user typed.
    for (std::size_t i = 0, n = utf16::characters(field.text()).size(); i < n; ++i) shown += "\xE2\x80\xA2";
  }
  // Tested after masking, which is sound because a text with characters gives at least one mark.
  // The placeholder itself is never masked.
  if (shown.empty()) {
    shown = field.placeholder();
    color = Color::rgb255(199, 199, 205);
  }
  const double width = Painter::textWidth(shown, field.font());
  TextBox box;
  box.rect = area;
  box.alignment = drawnAlignment(field.textAlignment());
  box.mode = LineBreakMode::Clipping;
  // While editing, the caret shows inside the text's area: a text longer than the area scrolls
  // so that its end shows while the caret is there, and the part up to the caret when the caret
  // lies further in, as the phone scrolls a field's text to keep the caret in view.
  const double room = std::max(0.0, area.width() - kCaretWidth);
  // The width is that of the shown text; checking the field's own text keeps a long placeholder
  // from scrolling.
  const bool scrolls = editing && !field.text().empty() && width > room;
  double caret = area.minX();
  if (editing && !field.text().empty()) {
    // The selection counts UTF-16 units. For a masked field the part before the caret is masked as
    // well, since the marks differ in width from the real characters.
    std::string before = utf16::prefix(field.text(), field.selectedRange().location);
    if (field.isSecureTextEntry()) {
      const std::size_t count = utf16::characters(before).size();
      before.clear();
      for (std::size_t i = 0; i < count; ++i) before += "\xE2\x80\xA2";
    }
    const double upToCaret = Painter::textWidth(before, field.font());
    if (scrolls) {
      // First the end of the text is lined up with the room. With an area from 0, a room of 98 and
      // a text 150 wide, it starts at -52 and a caret at the end lands on 98. A caret 30 into the
      // text would land on -22, so the start moves to -30 and the caret to 0.
      double start = area.minX() + room - width;
      if (start + upToCaret < area.minX()) start = area.minX() - upToCaret;
      box.rect = {start, 0, width, r.height()};
      // The box is exactly the text's width and already in position, so the field's own alignment
      // must not move it again.
      box.alignment = TextAlignment::Left;
      caret = start + upToCaret;
    } else {
      // Repeats where the alignment puts a text that fits, so the caret follows the drawn
      // characters.
      const double start = box.alignment == TextAlignment::Center
                               ? area.midX() - width / 2
                               : (box.alignment == TextAlignment::Right ? area.maxX() - width : area.minX());
      caret = start + upToCaret;
    }
  } else if (editing) {
    // An empty field puts the caret where typing would begin, regardless of the placeholder's
    // width.
    caret = box.alignment == TextAlignment::Center ? area.midX()
                                                   : (box.alignment == TextAlignment::Right ? area.maxX() : area.minX());
  }
  if (scrolls) {
    p.save();
    // Scrolled text is wider than its area and would otherwise run over the side views and the
    // border.
    p.clip(area);
  }
  p.text(paint.inked(field, StyledText::plain(shown, field.font(), color)), box);
  if (scrolls) p.restore();
  if (editing) {
    // A right aligned caret would start at the area's edge and is moved in by its own width. The
    // inner max keeps the limits in order, as std::clamp requires, when the area is narrower than
    // the caret.
    caret = std::clamp(caret, area.minX(), std::max(area.minX(), area.maxX() - kCaretWidth));
    const double h = TextMetrics::lineHeight(field.font());
    const Rect caretRect{caret, (r.height() - h) / 2, kCaretWidth, h};
    p.fillRect(caretRect, field.tintColor());
    // The same rectangle that was filled is reported to the paint state, so the recorded caret
    // matches the visible one.
    paint.placeCaret(field, caretRect);
  }
}

void paintImageView(Painter& p, const ImageView& view) {
  // A highlighted view without a highlighted image keeps showing its normal one.
  auto shown = view.isHighlighted() && view.highlightedImage() ? view.highlightedImage() : view.image();
  // An animation is drawn as its first picture, which takes precedence over both still images.
  if (view.isAnimating() && !view.animationImages().empty()) shown = view.animationImages().front();
  if (shown) p.image(*shown, localBounds(view), view.contentMode(), view.tintColor());
}

void paintPageControl(Painter& p, const PageControl& control) {
  const long pages = control.numberOfPages();
  // Zero pages draw nothing; a single page draws its dot unless the control hides it.
  if (pages <= 0 || (pages == 1 && control.hidesForSinglePage())) return;
  const Rect r = localBounds(control);
  const double step = 16;
  const double d = 7;
  // Each dot of 7 sits in the middle of a step of 16. Three pages around a middle of 100 start at
  // 80.5, 96.5 and 112.5, which leaves the row centred.
  double x = r.midX() - step * static_cast<double>(pages) / 2 + (step - d) / 2;
  for (long i = 0; i < pages; ++i, x += step) {
    const Color c = i == control.currentPage() ? control.currentPageIndicatorTintColor().value_or(Color::whiteColor())
                                               : control.pageIndicatorTintColor().value_or(Color::colorWithWhite(1, 0.35));
    p.fillEllipse({x, r.midY() - d / 2, d, d}, c);
  }
}

void paintProgressView(Painter& p, const ProgressView& view) {
  const Rect r = localBounds(view);
  // The bar is at most 2 high and centred, however tall the view is.
  const double h = std::min(r.height(), 2.0);
  const Rect track{0, (r.height() - h) / 2, r.width(), h};
  p.fillRect(track, view.trackTintColor().value_or(Color::rgb255(183, 183, 183)));
  // Drawn over the track from the left: a progress of 0.25 on a width of 200 fills 50.
  p.fillRect({0, track.minY(), r.width() * view.progress(), h}, view.progressTintColor().value_or(view.tintColor()));
}

void paintSwitch(Painter& p, const Switch& control) {
  const Rect r = localBounds(control);
  const double radius = r.height() / 2;
  if (control.isOn()) {
    p.fillRect(r, control.onTintColor().value_or(Color::rgb255(76, 217, 100)), radius);
  } else {
    p.fillRect(r, Color::whiteColor(), radius);
    p.strokeRect(r, Color::rgb255(229, 229, 234), 1.5, radius);
  }
  // The knob leaves 1 free all round: in a switch of 51 by 31 it is 29 across and starts at 21
  // when on and at 1 when off.
  const double d = r.height() - 2;
  const Rect knob{control.isOn() ? r.maxX() - d - 1 : 1, 1, d, d};
  // The shadow is the same disc moved down by 1, drawn first so that the knob covers all but its
  // lower rim.
  p.fillEllipse(knob.offsetBy(0, 1), Color::rgba(0, 0, 0, 0.12));
  p.fillEllipse(knob, Color::whiteColor());
}

void paintSegmentedControl(Paint& paint, const SegmentedControl& control) {
  Painter& p = paint.painter;
  const Rect r = localBounds(control);
  const long count = control.numberOfSegments();
  const Color tint = control.tintColor();
  // The width below is divided by the count, so a control without segments leaves here.
  if (count <= 0) return;
  const double width = r.width() / static_cast<double>(count);
  for (long i = 0; i < count; ++i) {
    const Rect segment{width * static_cast<double>(i), 0, width, r.height()};
    const bool selected = i == control.selectedSegmentIndex();
    if (selected) {
      p.save();
      // The rounded clip keeps the fill of the first or last segment inside the control's corners.
      p.clip(r, 4);
      p.fillRect(segment, tint);
      p.restore();
    }
    // The lines stand between segments only; the outer edges belong to the border drawn at the
    // end.
    if (i > 0) p.line({segment.minX(), 0}, {segment.minX(), r.height()}, tint, 1);
    Color ink = selected ? Color::whiteColor() : control.titleColor();
    // Either the segment or the whole control being disabled dims the title, and both together dim
    // it just once.
    if (!control.isEnabledForSegmentAtIndex(i) || !control.isEnabled()) ink = withAlpha(ink, 0.4);
    const std::string title = control.titleForSegmentAtIndex(i);
    const Font font = control.titleFont();
    const Rect at = segment.insetBy(3, 0);
    paint.ownText(&control, "the segment's title " + std::to_string(i), title, font, at,
                  [title, font, ink, at](Painter& into) { into.textLine(title, font, ink, at, TextAlignment::Center); });
  }
  p.strokeRect(r, tint, 1, 4);
}

// Draws a still spinner that fits the smaller side of the rectangle. At 37 by 37 the spokes run
// from 9.25 to 18.5 from the centre and are 3.7 thick.
void paintSpinner(Painter& p, const Rect& r, const Color& color) {
  const Point c = r.center();
  const double outer = std::min(r.width(), r.height()) / 2;
  const double inner = outer * 0.5;
  const double width = std::max(1.0, outer * 0.2);
  for (int i = 0; i < 12; ++i) {
    // The first spoke points straight up and each further one turns by 30 degrees.
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 6;
    // The alpha rises from 0.25 at the first spoke to 1 at the twelfth, multiplied into the
    // colour's own.
    const Color spoke = withAlpha(color, 0.25 + 0.75 * (i / 11.0));
    p.line({c.x + std::cos(angle) * inner, c.y + std::sin(angle) * inner},
           {c.x + std::cos(angle) * outer, c.y + std::sin(angle) * outer}, spoke, width, true);
  }
}

void paintActivityIndicator(Painter& p, const ActivityIndicator& view) {
  // A stopped indicator that does not hide is still drawn, looking the same as a running one.
  if (!view.isAnimating() && view.hidesWhenStopped()) return;
  Color c = view.style() == ActivityIndicatorStyle::Gray ? Color::grayColor() : Color::whiteColor();
  paintSpinner(p, localBounds(view), view.color().value_or(c));
}

void paintBadge(Paint& paint, const BadgeView& badge) {
  const Rect r = localBounds(badge);
  // A radius of half the height gives a pill, or a circle when the badge is square.
  paint.painter.fillRect(r, badge.badgeColor(), r.height() / 2);
  const std::string text = badge.text();
  const Font font = badge.font();
  const Color ink = badge.textColor();
  paint.ownText(&badge, "the badge's text", text, font, r,
                [text, font, ink, r](Painter& into) { into.textLine(text, font, ink, r, TextAlignment::Center); });
}

// The rows around the selection, fainter the farther they lie from it: a row's title, or the
// view it was given, drawn as views are, centred in its row and kept inside it.
void paintPicker(Paint& paint, PickerView& picker) {
  Painter& p = paint.painter;
  const Rect r = localBounds(picker);
  const auto wheels = picker.shownWheels();
  if (wheels.empty()) return;
  // The components side by side, centred when together they are narrower than the wheel.
  double total = 0;
  for (const auto& wheel : wheels) total += wheel.rowSize.width;
  // Components wider together than the picker start at its left edge and are cut on the right by
  // the clip.
  double x = std::max(0.0, (r.width() - total) / 2);
  p.save();
  p.clip(r);
  for (const auto& wheel : wheels) {
    const double width = wheel.rowSize.width;
    const double height = wheel.rowSize.height;
    // The top of the selected row, which lies across the picker's middle; the other rows are
    // placed from it.
    const double middle = r.midY() - height / 2;
    for (const auto& [index, title] : wheel.titles) {
      // Signed distance from the selection: -1 is the row just above, 1 the one just below.
      const long away = index - wheel.selected;
      if (std::labs(away) > look::kWheelRowsAround) continue;
      const Rect at{x, middle + height * static_cast<double>(away), width, height};
      // The selected row is drawn at full strength, the next ones at 0.35 and those two away at
      // 0.25.
      const double fade = away == 0 ? 1 : 0.45 - 0.1 * static_cast<double>(std::labs(away));
      // A row with a view draws that instead of its title; an entry holding null falls back to the
      // title.
      if (auto view = wheel.views.find(index); view != wheel.views.end() && view->second) {
        // The view is the row's text: left out with the wheel's text (a colour of the measure's
        // own cannot be given to a view the app made, which shows as it is).
        if (&picker == paint.textOf && !paint.textColour) continue;
        const Size size = view->second->bounds().size;
        p.save();
        // A view taller or wider than its row must not reach into the neighbouring rows.
        p.clip(at);
        // The group lets the fade apply to the view as a whole, so its overlapping parts do not
        // show through one another.
        if (away != 0) p.beginGroup();
        paintTreeAt(paint, *view->second,
                    {at.midX() - size.width / 2, at.midY() - size.height / 2, size.width, size.height});
        if (away != 0) p.endGroup(fade);
        p.restore();
        continue;
      }
      const Color ink = away == 0 ? Color::blackColor() : Color::colorWithWhite(0, fade);
      p.textLine(title, look::wheelTitleFont(away == 0), paint.inked(picker, ink), at.insetBy(4, 0), TextAlignment::Center);
    }
    // Each component draws its own pair of lines, above and below the selected row and only as
    // wide as itself.
    p.line({x, middle}, {x + width, middle}, look::separator(), p.hairline());
    p.line({x, middle + height}, {x + width, middle + height}, look::separator(), p.hairline());
    x += width;
  }
  p.restore();
}

// Measures the indicator and both texts first, sizes the dark box around them, then draws from top
// to bottom. The positions must add up the same heights and gaps as the box's height, or the
// contents would leave the box.
void paintOverlay(Paint& paint, ProgressOverlay& overlay) {
  Painter& p = paint.painter;
  const Rect r = localBounds(overlay);
  if (overlay.dimBackground()) p.fillRect(r, Color::rgba(0, 0, 0, 0.5));
  const auto state = overlay.sharedState();
  const auto mode = overlay.mode();
  const Font labelFont = Font::boldSystemFontOfSize(16);
  const Font detailsFont = Font::boldSystemFontOfSize(12);
  // Two margins lie inside the box and two outside it: with a margin of 20 on a width of 320, the
  // texts wrap at 240.
  const double room = r.width() - 4 * overlay.margin();
  // The box holds the indicator (a spinner, a pie, a mark, the custom view) above the texts.
  Size indicator{37, 37};
  if (mode == ProgressOverlayMode::Text) indicator = {0, 0};
  if (mode == ProgressOverlayMode::CustomView && overlay.customView()) indicator = overlay.customView()->bounds().size;
  const auto labelSize = TextMetrics::layout(overlay.labelText(), labelFont, room, 0).size;
  const auto detailsSize = TextMetrics::layout(overlay.detailsLabelText(), detailsFont, room, 0).size;
  const double gap = 4;
  double width = std::max({indicator.width, labelSize.width, detailsSize.width}) + 2 * overlay.margin();
  double height = indicator.height + labelSize.height + detailsSize.height + 2 * overlay.margin();
  // A gap is counted only where there is something to separate.
  if (indicator.height > 0 && labelSize.height > 0) height += gap;
  if (detailsSize.height > 0) height += gap;
  // With a margin of 20, the indicator of 37 and a label 40 wide and 19 high, the content asks for
  // 80 by 100, and the box becomes 100 by 100. Only the width is raised, so long texts still give
  // a box wider than it is high.
  width = std::max(width, height);  // square at least
  const Rect box{r.midX() + overlay.xOffset() - width / 2, r.midY() + overlay.yOffset() - height / 2, width, height};
  p.fillRect(box, Color::rgba(0, 0, 0, 0.8), 10);
  double y = box.minY() + overlay.margin();
  const Rect mark{box.midX() - indicator.width / 2, y, indicator.width, indicator.height};
  const Color white = Color::whiteColor();
  // The order decides which indicator wins: a custom view over the success and error marks, and
  // those over the spinner or progress of the mode.
  if (mode == ProgressOverlayMode::CustomView && overlay.customView()) {
    paintTreeAt(paint, *overlay.customView(), mark);
  } else if (state == ProgressOverlay::SharedState::Success) {
    p.polyline({{mark.minX() + 7, mark.midY()}, {mark.midX() - 3, mark.maxY() - 9}, {mark.maxX() - 5, mark.minY() + 8}},
               white, 3);
  } else if (state == ProgressOverlay::SharedState::Error) {
    p.line({mark.minX() + 8, mark.minY() + 8}, {mark.maxX() - 8, mark.maxY() - 8}, white, 3);
    p.line({mark.minX() + 8, mark.maxY() - 8}, {mark.maxX() - 8, mark.minY() + 8}, white, 3);
  } else if (mode == ProgressOverlayMode::Indeterminate) {
    paintSpinner(p, mark, white);
  } else if (mode == ProgressOverlayMode::Determinate || mode == ProgressOverlayMode::AnnularDeterminate) {
    const Point c = mark.center();
    p.strokeEllipse(mark.insetBy(1, 1), white, 2);
    // Progress starts at the top and runs clockwise: 0.25 ends at angle 0, pointing right.
    const double end = -std::numbers::pi / 2 + overlay.progress() * 2 * std::numbers::pi;
    if (mode == ProgressOverlayMode::Determinate) {
      // Without progress only the ring shows and no pie is drawn.
      if (overlay.progress() > 0) {
        p.fillArc(c, indicator.width / 2 - 4, -std::numbers::pi / 2, end, true, white);
        p.fillRect({c.x - 0.5, c.y - 0.5, 1, 1}, white);
      }
    } else {
      p.arc(c, indicator.width / 2 - 1, -std::numbers::pi / 2, end, true, white, 2, true);
    }
  }
  // Moves past the indicator with the same condition for the gap as the height above.
  y += indicator.height + (indicator.height > 0 && labelSize.height > 0 ? gap : 0);
  TextBox box2;
  box2.numberOfLines = 0;
  box2.alignment = TextAlignment::Center;
  box2.mode = LineBreakMode::WordWrapping;
  box2.vertical = TextBox::Vertical::Top;
  box2.clip = false;
  // The drawing function takes copies of the box and the text. The box's rectangle is changed for
  // the details afterwards, and a reference would draw the label in the wrong place.
  const auto line = [&](const std::string& what, const std::string& text, const Font& font) {
    const StyledText styled = StyledText::plain(text, font, white);
    paint.ownText(&overlay, what, text, font, box2.rect, [styled, box2](Painter& into) { into.text(styled, box2); });
  };
  box2.rect = {box.minX(), y, box.width(), labelSize.height};
  line("the overlay's text", overlay.labelText(), labelFont);
  // Without a label this gap is the one between the indicator and the details, so the sum still
  // agrees with the box's height.
  y += labelSize.height + gap;
  box2.rect = {box.minX(), y, box.width(), detailsSize.height};
  line("the overlay's details", overlay.detailsLabelText(), detailsFont);
}

// ---- tables ----

void paintCellUnder(Paint& paint, TableViewCell& cell) {
  // Drawn from paintContent, so the marking of a chosen row lies below the cell's subviews; the
  // accessory and the separator come later, from paintCellOver.
  const bool chosen = cell.isSelected() || cell.isHighlighted();
  if (!chosen || cell.selectionStyle() == TableViewCellSelectionStyle::None) return;
  if (auto view = cell.selectedBackgroundView()) {
    // The cell's own background view is stretched over the whole cell and replaces the standard
    // colour.
    paintTreeAt(paint, *view, localBounds(cell));
  } else {
    paint.painter.fillRect(localBounds(cell), look::selectedRow());
  }
}

void paintCellOver(Painter& p, TableViewCell& cell) {
  const Rect r = localBounds(cell);
  // An accessory view or an open delete button takes the place of the drawn symbol.
  if (!cell.accessoryView() && !cell.showingDeleteConfirmation()) {
    // The symbols are placed from 15 inside the right edge: in a cell 320 wide that is 305, and
    // the arrow spans 297 to 303.5.
    const double x = r.maxX() - 15;
    const double y = r.midY();
    switch (cell.accessoryType()) {
      case TableViewCellAccessoryType::DisclosureIndicator:
        p.polyline({{x - 8, y - 6.5}, {x - 1.5, y}, {x - 8, y + 6.5}}, Color::rgb255(199, 199, 204), 2);
        break;
      case TableViewCellAccessoryType::Checkmark:
        p.polyline({{x - 14, y}, {x - 9, y + 5}, {x, y - 6}}, cell.tintColor(), 2);
        break;
      case TableViewCellAccessoryType::DetailButton:
      case TableViewCellAccessoryType::DetailDisclosureButton: {
        const Rect disc{x - 22, y - 11, 22, 22};
        p.strokeEllipse(disc, cell.tintColor(), 1);
        p.textLine("i", Font::systemFontOfSize(15), cell.tintColor(), disc, TextAlignment::Center);
        break;
      }
      default:
        break;
    }
  }
  auto table = cell.tableView();
  // A cell outside a table has no separator style or colour to follow and draws no line.
  if (!table || table->separatorStyle() == TableViewCellSeparatorStyle::None) return;
  // The cell's own inset, unless the table changed its own from the platform's.
  const EdgeInsets defaultInset{0, 15, 0, 0};
  const EdgeInsets inset = table->separatorInset() != defaultInset ? table->separatorInset() : cell.separatorInset();
  const double h = p.hairline();
  // The line lies inside the cell at its bottom edge: 320 wide with a left inset of 15 gives a
  // line of 305. Insets larger than the cell give a width of zero.
  p.fillRect({inset.left, r.height() - h, std::max(0.0, r.width() - inset.left - inset.right), h},
             table->separatorColor().value_or(look::separator()));
}

void paintTableBackground(Painter& p, const TableView& table) {
  // A colour or background view of the table's own must not be painted over by the default for its
  // style.
  if (table.backgroundColor() || table.backgroundView()) return;
  p.fillRect(localBounds(table), table.style() == TableViewStyle::Grouped ? look::groupedBackground() : Color::whiteColor());
}

// A table's section index as the phone draws it: its titles down the right edge of what the table
// shows, over the rows, on the index background, centred in the height the table's insets leave.
void paintSectionIndex(Paint& paint, const TableView& table) {
  const auto& titles = table.sectionIndexTitles();
  if (titles.empty()) return;
  Painter& p = paint.painter;
  const Rect r = localBounds(table);
  const Font font = Font::boldSystemFontOfSize(11);
  double widest = 0;
  for (const auto& title : titles) widest = std::max(widest, TextMetrics::sizeWithFont(title, font).width);
  // The strip is at least 15 wide: a widest title of 8 gives 14 and is raised to 15, while one of
  // 12 gives 18.
  const double width = std::max(15.0, widest + 6);
  const EdgeInsets inset = table.contentInset();
  const Rect strip{r.maxX() - width, inset.top, width, std::max(0.0, r.height() - inset.top - inset.bottom)};
  if (auto background = table.sectionIndexBackgroundColor(); background && background->alpha > 0) {
    // Taking the next number in the drawing order ranks this background after whatever was
    // numbered before it; the recorded area below relies on that.
    const std::size_t order = paint.drawn++;
    p.fillRect(strip, *background);
    // What it covers of the rows, it hides where it is opaque, as any view over them does.
    const Rect device = p.shownOnDevice(strip);
    if (!device.isEmpty())
      paint.shown.push_back({order, device, &table, background->alpha >= 0.999 ? Paint::Shown::Lays::Fill : Paint::Shown::Lays::Tint});
  }
  const double count = static_cast<double>(titles.size());
  // Titles stand a line height apart while they fit. With a line height of 13, 30 titles in a
  // strip of 300 move together to 10 each. The count is at least one here.
  const double step = std::min(TextMetrics::lineHeight(font), strip.height() / count);
  const Color ink = table.sectionIndexColor().value_or(table.tintColor());
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // The block of titles is centred: its top lies half of the total height above the strip's
    // middle.
    const Rect at{strip.minX(), strip.midY() - step * count / 2 + step * static_cast<double>(i), width, step};
    const std::string title = titles[i];
    paint.ownText(&table, "the section index's title " + std::to_string(i), title, font, at,
                  [title, font, ink, at](Painter& into) { into.textLine(title, font, ink, at, TextAlignment::Center); });
  }
}

void paintSectionView(Painter& p, const TableViewHeaderFooterView& view) {
  if (view.backgroundColor()) return;
  // Only a view lying directly in a plain table gets the bar colour; in a grouped table, or under
  // another parent, it stays bare.
  auto table = std::dynamic_pointer_cast<TableView>(view.superview());
  if (table && table->style() == TableViewStyle::Plain) p.fillRect(localBounds(view), look::barBackground());
}

// Only the title is drawn, and an empty one leaves the control without any mark.
void paintRefresh(Paint& paint, const RefreshComponent& control) {
  const std::string title = control.shownTitle();
  const Font font = Font::systemFontOfSize(13);
  const Rect r = localBounds(control);
  if (!title.empty())
    paint.ownText(&control, "the refresh control's title", title, font, r,
                  [title, font, r](Painter& into) { into.textLine(title, font, look::secondaryText(), r, TextAlignment::Center); });
}

void paintWebView(Painter& p, const WebView& view) {
  // The page itself is not rendered here: the view gets a white ground, unless it has its own
  // colour, and two lines of text.
  if (!view.backgroundColor()) p.fillRect(localBounds(view), Color::whiteColor());
  // What the page is: its title and address, as a browser's place holder shows them.
  const Rect r = localBounds(view).insetBy(10, 10);
  p.textLine(view.pageTitle(), Font::boldSystemFontOfSize(14), Color::darkGrayColor(), {r.minX(), r.minY(), r.width(), 20});
  p.textLine(view.pageURL(), Font::systemFontOfSize(11), look::secondaryText(), {r.minX(), r.minY() + 20, r.width(), 16});
}

}  // namespace

// Picks the painter by the view's class. The first cast that succeeds ends the call, so a class
// derived from one tested earlier is drawn as that earlier kind; a new kind must stand before its
// bases. A view matching none adds nothing here.
void paintContent(Paint& paint, View& view) {
  Painter& p = paint.painter;
  if (auto* label = dynamic_cast<Label*>(&view)) return paintLabel(paint, *label);
  if (auto* button = dynamic_cast<Button*>(&view)) return paintButton(paint, *button);
  if (auto* image = dynamic_cast<ImageView*>(&view)) return paintImageView(p, *image);
  if (auto* cell = dynamic_cast<TableViewCell*>(&view)) return paintCellUnder(paint, *cell);
  if (auto* field = dynamic_cast<TextField*>(&view)) return paintTextField(paint, *field);
  if (auto* attributed = dynamic_cast<AttributedLabel*>(&view)) return paintAttributedLabel(paint, *attributed);
  if (auto* table = dynamic_cast<TableView*>(&view)) return paintTableBackground(p, *table);
  if (auto* text = dynamic_cast<TextView*>(&view)) return paintTextView(paint, *text);
  if (auto* section = dynamic_cast<TableViewHeaderFooterView*>(&view)) return paintSectionView(p, *section);
  if (auto* bar = dynamic_cast<NavigationBar*>(&view)) return paintNavigationBar(paint, *bar);
  if (auto* bar = dynamic_cast<TabBar*>(&view)) return paintTabBar(paint, *bar);
  if (auto* pages = dynamic_cast<PageControl*>(&view)) return paintPageControl(p, *pages);
  if (auto* progress = dynamic_cast<ProgressView*>(&view)) return paintProgressView(p, *progress);
  if (auto* toggle = dynamic_cast<Switch*>(&view)) return paintSwitch(p, *toggle);
  if (auto* segments = dynamic_cast<SegmentedControl*>(&view)) return paintSegmentedControl(paint, *segments);
  if (auto* spinner = dynamic_cast<ActivityIndicator*>(&view)) return paintActivityIndicator(p, *spinner);
  if (auto* badge = dynamic_cast<BadgeView*>(&view)) return paintBadge(paint, *badge);
  if (auto* picker = dynamic_cast<PickerView*>(&view)) return paintPicker(paint, *picker);
  if (auto* overlay = dynamic_cast<ProgressOverlay*>(&view)) return paintOverlay(paint, *overlay);
  if (auto* refresh = dynamic_cast<RefreshComponent*>(&view)) return paintRefresh(paint, *refresh);
  if (auto* web = dynamic_cast<WebView*>(&view)) return paintWebView(p, *web);
}

// The counterpart to paintContent for what must lie on top of the subviews: a cell's accessory and
// separator, and a table's index over its rows.
void paintOver(Paint& paint, View& view) {
  if (auto* cell = dynamic_cast<TableViewCell*>(&view)) paintCellOver(paint.painter, *cell);
  if (auto* table = dynamic_cast<TableView*>(&view)) paintSectionIndex(paint, *table);
}

// True only for the custom view of an overlay, which paintOverlay already paints inside its box;
// painting it again with the subviews would show it twice.
bool drawnByParent(const View& parent, const View& child) {
  auto* overlay = dynamic_cast<const ProgressOverlay*>(&parent);
  return overlay && overlay->customView().get() == &child;
}

// Tells whether the view itself leaves a visible trace, leaving its subviews aside. The tests
// common to all views come first, then each kind's content. The conditions mirror the painters
// above, so a change in what a painter skips belongs here as well.
bool showsSomething(View& view) {
  if (view.backgroundColor() && view.backgroundColor()->alpha > 0) return true;
  if (view.borderWidth() > 0 && view.borderColor()) return true;
  if (!view.drawing().ops().empty()) return true;
  if (auto* label = dynamic_cast<Label*>(&view)) return !label->text().empty();
  if (auto* attributed = dynamic_cast<AttributedLabel*>(&view)) return !attributed->runs().empty();
  if (auto* button = dynamic_cast<Button*>(&view))
    return !button->currentTitle().empty() || button->currentImage() || button->currentBackgroundImage();
  // Either image is enough, whether or not the view is highlighted at the moment.
  if (auto* image = dynamic_cast<ImageView*>(&view)) return image->image() || image->highlightedImage();
  if (auto* spinner = dynamic_cast<ActivityIndicator*>(&view)) return spinner->isAnimating() || !spinner->hidesWhenStopped();
  // More than one page shows whatever the hiding flag says; otherwise the flag alone decides.
  if (auto* pages = dynamic_cast<PageControl*>(&view)) return pages->numberOfPages() > 1 || !pages->hidesForSinglePage();
  if (auto* refresh = dynamic_cast<RefreshComponent*>(&view)) return !refresh->shownTitle().empty();
  // The accessory and the separator do not count here, only the marking of a chosen row.
  if (auto* cell = dynamic_cast<TableViewCell*>(&view)) return cell->isSelected() || cell->isHighlighted();
  // The other kinds draw a look of their own (a field, a list, a bar, a switch, a wheel, …); a
  // plain view shows nothing but its background.
  return dynamic_cast<TextField*>(&view) || dynamic_cast<TextView*>(&view) || dynamic_cast<TableView*>(&view) ||
         dynamic_cast<NavigationBar*>(&view) || dynamic_cast<TabBar*>(&view) || dynamic_cast<ProgressView*>(&view) ||
         dynamic_cast<Switch*>(&view) || dynamic_cast<SegmentedControl*>(&view) || dynamic_cast<BadgeView*>(&view) ||
         dynamic_cast<PickerView*>(&view) || dynamic_cast<ProgressOverlay*>(&view) || dynamic_cast<WebView*>(&view) ||
         dynamic_cast<TableViewHeaderFooterView*>(&view);
}

// Sorts a view by how it hides what lies beneath: Fill for an area taken as covered, Tint for a
// see-through colour, Marks for single strokes or texts. The alpha passed in scales only the
// background colour; the kinds tested by class count as Fill whatever it is.
Paint::Shown::Lays laysOver(View& view, double alpha) {
  using Lays = Paint::Shown::Lays;
  // The two alphas multiply: a colour of 0.95 in a view at 0.9 gives 0.855, which is below the
  // limit and so not opaque.
  const double fill = view.backgroundColor() ? view.backgroundColor()->alpha * alpha : 0;
  // Less than this much of a colour lets what lies beneath show through.
  constexpr double kOpaque = 0.9;
  if (fill >= kOpaque) return Lays::Fill;
  // An image counts as covering its whole view, without regard to transparent parts or to how it
  // is fitted.
  if (auto* image = dynamic_cast<ImageView*>(&view); image && (image->image() || image->highlightedImage())) return Lays::Fill;
  if (auto* button = dynamic_cast<Button*>(&view); button && button->currentBackgroundImage()) return Lays::Fill;
  if (auto* cell = dynamic_cast<TableViewCell*>(&view); cell && (cell->isSelected() || cell->isHighlighted())) return Lays::Fill;
  // The kinds whose own look fills their area (a wheel draws only its rows; an overlay is put over
  // the screen whole, its box where it shows).
  if (dynamic_cast<NavigationBar*>(&view) || dynamic_cast<TabBar*>(&view) || dynamic_cast<ProgressView*>(&view) ||
      dynamic_cast<Switch*>(&view) || dynamic_cast<SegmentedControl*>(&view) || dynamic_cast<BadgeView*>(&view) ||
      dynamic_cast<WebView*>(&view) || dynamic_cast<ProgressOverlay*>(&view))
    return Lays::Fill;
  // Matches paintSectionView, which fills these views only in a plain table; elsewhere the
  // background colour decides.
  if (dynamic_cast<TableViewHeaderFooterView*>(&view)) {
    auto table = std::dynamic_pointer_cast<TableView>(view.superview());
    if (table && table->style() == TableViewStyle::Plain) return Lays::Fill;
  }
  return fill > 0 ? Lays::Tint : Lays::Marks;
}

}  // namespace ui::painting

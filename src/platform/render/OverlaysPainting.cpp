// What lies over every window: the toast, then the alerts and action sheets, last shown on top.
#include <algorithm>
#include <string>

#include "platform/render/ViewPainting.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertLayout.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Toast.h"

namespace ui::painting {

namespace {

const Color kDim = Color::rgba(0, 0, 0, 0.4);
const Color kPanel = Color::rgba(0.97, 0.97, 0.97, 1);
const Color kLine = Color::rgba(0, 0, 0, 0.2);
const Color kBlue = Color::rgba(0, 122 / 255.0, 1.0);

TextBox wrapped(const Rect& rect) {
  TextBox box;
  box.rect = rect;
  box.alignment = TextAlignment::Center;
  box.mode = LineBreakMode::WordWrapping;
  box.numberOfLines = 0;
  box.vertical = TextBox::Vertical::Top;
  box.clip = false;
  return box;
}

// A button of an alert or sheet, with the hairlines that part it from its neighbours.
void paintAlertButton(Paint& paint, const AlertBase& alert, const AlertLayout::Button& b, const std::string& what,
                      const std::string& title, const Color& ink, const Rect& titleRect) {
  Painter& p = paint.painter;
  const double hair = p.hairline();
  if (b.lineAbove) p.fillRect({b.rect.minX(), b.rect.minY(), b.rect.width(), hair}, kLine);
  if (b.lineLeft) p.fillRect({b.rect.minX(), b.rect.minY(), hair, b.rect.height()}, kLine);
  const Font font = b.font;
  paint.ownText(&alert, what + "'s button " + std::to_string(b.index), title, font, titleRect,
                [title, font, ink, titleRect](Painter& into) { into.textLine(title, font, ink, titleRect, TextAlignment::Center); });
}

// A title or message of an alert or sheet, wrapped in its rectangle.
void paintAlertText(Paint& paint, const AlertBase& alert, const std::string& what, const AlertLayout::Text& part,
                    const Color& ink) {
  const StyledText text = StyledText::plain(part.text, part.font, ink);
  const TextBox box = wrapped(part.rect);
  paint.ownText(&alert, what, part.text, part.font, part.rect, [text, box](Painter& into) { into.text(text, box); });
}

// What scrolls shows only inside its area; nothing is cut where all of it shows.
class ScrolledPart {
 public:
  ScrolledPart(Painter& p, const AlertLayout& layout) : p_(p), clipped_(layout.scrolls()) {
    if (!clipped_) return;
    p_.save();
    p_.clip(layout.scrollArea);
  }
  ~ScrolledPart() {
    if (clipped_) p_.restore();
  }
  ScrolledPart(const ScrolledPart&) = delete;
  ScrolledPart& operator=(const ScrolledPart&) = delete;

 private:
  Painter& p_;
  bool clipped_;
};

// The alert where its layout puts it: title and message (scrolled as far as the user scrolled
// them) over its buttons.
void paintAlertView(Paint& paint, const AlertView& alert, const AlertLayout& layout) {
  Painter& p = paint.painter;
  p.fillRect(layout.box, kPanel, 13);
  const auto paintButtons = [&](bool scrolling) {
    for (const auto& b : layout.buttons) {
      if (b.scrolls == scrolling)
        paintAlertButton(paint, alert, b, "the alert", alert.buttonTitleAtIndex(b.index), kBlue, b.rect.insetBy(8, 0));
    }
  };
  {
    ScrolledPart scrolled(p, layout);
    paintAlertText(paint, alert, "the alert's title", layout.title, Color::blackColor());
    paintAlertText(paint, alert, "the alert's message", layout.message, Color::blackColor());
    paintButtons(true);
  }
  paintButtons(false);
}

// The sheet at the foot of the screen: its title and choices in one panel, the cancel button in
// one of its own under it.
void paintActionSheet(Paint& paint, const ActionSheet& sheet, const AlertLayout& layout) {
  Painter& p = paint.painter;
  if (!layout.cancelBox.isEmpty()) p.fillRect(layout.cancelBox, Color::whiteColor(), 13);
  if (!layout.box.isEmpty()) {
    p.fillRect(layout.box, kPanel, 13);
    const auto paintTitle = [&] { paintAlertText(paint, sheet, "the action sheet's title", layout.title, Color::rgb255(143, 143, 143)); };
    if (!layout.title.scrolls) paintTitle();
    ScrolledPart scrolled(p, layout);
    if (layout.title.scrolls) paintTitle();
    for (const auto& b : layout.buttons) {
      if (!b.scrolls) continue;
      const Color ink = b.index == sheet.destructiveButtonIndex() ? Color::rgb255(255, 59, 48) : kBlue;
      paintAlertButton(paint, sheet, b, "the action sheet", sheet.buttonTitleAtIndex(b.index), ink, b.rect.insetBy(8, 0));
    }
  }
  for (const auto& b : layout.buttons) {
    if (!b.scrolls) paintAlertButton(paint, sheet, b, "the action sheet", sheet.buttonTitleAtIndex(b.index), kBlue, b.rect);
  }
}

// A panel drawn over the windows, in the order of what is drawn: what lies under it does not show.
void notePanel(Paint& paint, const Rect& panel, const View* view) {
  const std::size_t order = paint.drawn++;
  if (!panel.isEmpty()) paint.shown.push_back({order, paint.painter.toDevice(panel), view});
}

}  // namespace

void paintAlert(Paint& paint, const AlertBase& alert, const Rect& screen) {
  Painter& p = paint.painter;
  p.fillRect(screen, kDim);
  const AlertLayout layout = AlertLayout::of(alert, screen);
  notePanel(paint, layout.box, &alert);
  notePanel(paint, layout.cancelBox, &alert);
  if (auto* view = dynamic_cast<const AlertView*>(&alert)) paintAlertView(paint, *view, layout);
  if (auto* sheet = dynamic_cast<const ActionSheet*>(&alert)) paintActionSheet(paint, *sheet, layout);
}

void paintToast(Paint& paint, const ToastOptions& toast, const Rect& screen) {
  Painter& p = paint.painter;
  const ToastLayout layout = toastLayout(toast, screen);
  if (toast.backgroundColor.alpha > 0) notePanel(paint, layout.strip, nullptr);
  p.fillRect(layout.strip, toast.backgroundColor);
  const auto line = [&paint](const std::string& what, const std::string& text, const Font& font, const Color& ink,
                             const Rect& rect, TextAlignment alignment) {
    paint.ownText(nullptr, what, text, font, rect,
                  [text, font, ink, rect, alignment](Painter& into) { into.textLine(text, font, ink, rect, alignment); });
  };
  line("the toast's text", toast.text, toast.font, toast.textColor, layout.text, toast.textAlignment);
  if (!toast.subtitleText.empty())
    line("the toast's subtitle", toast.subtitleText, toast.subtitleFont, toast.subtitleTextColor, layout.subtitle,
         toast.subtitleTextAlignment);
}

}  // namespace ui::painting

// A text from outside (an offer's title, a pushed message, a chat line), whatever its bytes: laid
// out by the font model and drawn by the painter in every kind of view that draws a text, wrapped
// and on one line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/ImageContext.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace {

// A view that draws the text itself.
class Writing : public ui::View {
 public:
  Writing(const ui::Rect& frame, std::string text) : ui::View(frame), text_(std::move(text)) { setNeedsDisplay(); }
  void drawRect(const ui::Rect&, ui::GraphicsContext& context) override {
    context.drawText(text_, {0, 0, 200, 40}, ui::Font::systemFontOfSize(13), ui::Color::blackColor());
  }

 private:
  std::string text_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ui::Font font = ui::Font::systemFontOfSize(15);
  const ui::TextLayout layout = ui::TextMetrics::layout(text, font, 120);
  if (layout.lineCount < layout.lines.size()) __builtin_trap();
  if (!text.empty() && layout.size.height <= 0) __builtin_trap();  // a text takes a line at least
  if (ui::TextMetrics::boundingSize(text, font, {120, 0}, 2).height > 2 * ui::TextMetrics::lineHeight(font) + 1e-6)
    __builtin_trap();

  auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 200});
  root->setBackgroundColor(ui::Color::whiteColor());
  auto wrapped = std::make_shared<ui::Label>(ui::Rect{0, 0, 120, 60});
  wrapped->setNumberOfLines(0);
  wrapped->setText(text);
  auto oneLine = std::make_shared<ui::Label>(ui::Rect{130, 0, 90, 20});
  oneLine->setLineBreakMode(ui::LineBreakMode::TruncatingMiddle);
  oneLine->setText(text);
  auto attributed = std::make_shared<ui::AttributedLabel>(ui::Rect{0, 60, 320, 30});
  attributed->setText(text);
  auto button = std::make_shared<ui::Button>(ui::Rect{0, 90, 100, 30});
  button->setTitle(text);
  auto field = std::make_shared<ui::TextField>(ui::Rect{100, 90, 220, 30});
  field->setText(text);
  auto view = std::make_shared<ui::TextView>(ui::Rect{0, 120, 320, 40});
  view->setText(text);
  auto drawn = std::make_shared<Writing>(ui::Rect{0, 160, 320, 40}, text);
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{wrapped, oneLine, attributed, button, field, view, drawn})
    root->addSubview(v);
  ui::ImageContext context({320, 200}, 1);
  context.renderView(*root);
  if (context.picture().width() != 320 || context.picture().height() != 200) __builtin_trap();
  return 0;
}

// Texts from outside are drawn whatever they hold, and every character the machine's fonts have is
// drawn with its glyph.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Bundle.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureFont.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"
#include "support/GlyphInk.h"

namespace {

// Dark pixels in the rectangle: where characters were drawn on white.
int glyphInk(const ui::Picture& p, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t v = p.pixel(x, y);
      count += ((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF) < 3 * 128;
    }
  }
  return count;
}

// A view that draws a text of its own.
class Writing : public ui::View {
 public:
  Writing(const ui::Rect& frame, std::string text) : ui::View(frame), text_(std::move(text)) { setNeedsDisplay(); }
  void drawRect(const ui::Rect&, ui::GraphicsContext& context) override {
    context.drawText(text_, {0, 0, bounds().width(), bounds().height()}, ui::Font::systemFontOfSize(14),
                     ui::Color::blackColor());
  }

 private:
  std::string text_;
};

class TextDrawingTest : public vorn::test::AppTest {};

TEST_F(TextDrawingTest, ACharacterOnlyTheSystemsFontsHaveIsDrawnWithItsGlyphNotABox) {
  ASSERT_EQ(ui::pictureFontProblem(), "");
  // 20 points a wide character, 10 a narrow one, at two pixels a point: 你 takes pixels 0-40, the
  // character 40-60, 好 60-100; the line is 48 pixels high.
  const auto paint = [](const std::string& text) {
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 50, 24});
    label->setBackgroundColor(ui::Color::whiteColor());
    label->setFont(ui::Font::systemFontOfSize(20));
    label->setText(text);
    return ui::ScreenPainter::paintView(*label, 2);
  };
  // Dots in the middle of their cells, which neither the picture font nor the emoji font has: the
  // box that names a missing character stands as a frame along the cell's edges.
  for (const char* character : {"\u2219", "\u205A", "\u2058"}) {
    SCOPED_TRACE(character);
    const ui::Picture p = paint(std::string("你") + character + "好");
    const int middle = glyphInk(p, 44, 8, 56, 40);
    const int edges = glyphInk(p, 40, 0, 43, 48) + glyphInk(p, 57, 0, 60, 48) + glyphInk(p, 40, 0, 60, 4) +
                      glyphInk(p, 40, 44, 60, 48);
    EXPECT_GT(middle, 8) << "its glyph (fonts-dejavu-core has it; scripts/deps installs it)";
    EXPECT_EQ(edges, 0) << "no box around it";
  }
}

// A label of 20 points at two pixels a point, on a transparent ground: each of the characters
// here is one em wide, 40 pixels, and 48 high.
ui::Picture paintedInFont(const char* font, const std::string& text) {
  auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 60, 24});
  label->setFont(ui::Font::fontWithName(font, 20));
  label->setText(text);
  return ui::ScreenPainter::paintView(*label, 2);
}

// The pixels of two pictures of one size that differ in [x0, x1) of every row.
int differingIn(const ui::Picture& a, const ui::Picture& b, int x0, int x1) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = x0; x < x1; ++x) count += a.pixel(x, y) != b.pixel(x, y);
  }
  return count;
}

TEST_F(TextDrawingTest, ATextInAFontTheBundleBringsIsDrawnWithItsGlyphsAndOtherFontsAsBefore) {
  ASSERT_EQ(ui::pictureFontProblem(), "");
  // The app's icon font has the four icons, and nothing else: 你 and 好 come from the picture font.
  for (const char* icon : {"\uE600", "\uE601", "\uE602", "\uE603"}) {
    SCOPED_TRACE(icon);
    const std::string text = std::string("你") + icon + "好";
    const ui::Picture boxed = paintedInFont("System", text);
    const ui::Picture drawn = paintedInFont("iconfont", text);
    EXPECT_LT(vorn::test::solidInk(boxed, 40, 0, 80, 48), 20) << "the picture font has no such glyph: a box";
    EXPECT_GT(vorn::test::solidInk(drawn, 40, 0, 80, 48), 60) << "the icon font's solid glyph";
    EXPECT_EQ(differingIn(boxed, drawn, 0, 40) + differingIn(boxed, drawn, 80, 120), 0) << "你 and 好 as before";
  }
  // A font the bundle does not bring is drawn in the picture font, whatever it names, and the
  // bundle's font stands in for no other: a character only it has shows as the box.
  for (const char* font : {"HelveticaNeue-Light", "IconFont", "iconfont-Regular"}) {
    SCOPED_TRACE(font);
    const std::string text = "你\uE603a";
    EXPECT_EQ(ui::comparePictures(paintedInFont(font, text), paintedInFont("System", text), 0).differing, 0u);
  }
}

TEST_F(TextDrawingTest, TheBundlesFontsAreTheFilesItsInfoListsAndOneItLacksIsAnError) {
  ASSERT_EQ(ui::pictureFontProblem(), "");
  const auto iconFont = platform::Bundle::main()->pathForResource("fonts/iconfont", "ttf");
  ASSERT_TRUE(iconFont) << "the app's icon font";
  const auto makeBundle = [&](const std::string& name, const std::string& fonts) {
    const auto root = home() / name;
    std::filesystem::create_directories(root / "fonts");
    std::filesystem::copy_file(*iconFont, root / "fonts" / "iconfont.ttf");
    EXPECT_TRUE(platform::writeFileAtomically(root / "Info.plist",
                                              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + fonts + "</dict></plist>"));
    return root;
  };
  const std::string text = "你\uE603好";
  const ui::Picture boxed = paintedInFont("System", text);

  // It holds the font but does not list it: the font is not the app's.
  platform::Bundle::setResourcesPath(makeBundle("unlisted", ""));
  EXPECT_EQ(ui::comparePictures(paintedInFont("iconfont", text), boxed, 0).differing, 0u);

  // It lists it, one it does not hold and a file that is no font.
  platform::Bundle::setResourcesPath(makeBundle("listed",
                                                "<key>UIAppFonts</key><array><string>fonts/missing.ttf</string>"
                                                "<string>Info.plist</string><string>fonts/iconfont.ttf</string></array>"));
  const ui::Picture drawn = paintedInFont("iconfont", text);
  EXPECT_GT(vorn::test::solidInk(drawn, 40, 0, 80, 48), 60);
  EXPECT_EQ(platform::takeLoggedErrors(),
            (std::vector<std::string>{"the font \"fonts/missing.ttf\" the bundle lists is not in it",
                                      "the font \"Info.plist\" of the bundle cannot be read"}));
}

TEST_F(TextDrawingTest, ControlCharactersAndBrokenBytesInATextAreDrawnAndMeasured) {
  ASSERT_EQ(ui::pictureFontProblem(), "");
  const std::string cases[] = {
      std::string("标题\0结尾", 13),
      std::string("\0", 1),
      "a\x01\x02\x07\x08\x0B\x0C\x1B\x1F\x7F" "b",
      "C1 \xC2\x80\xC2\x85\xC2\x9F end",
      "lone \xED\xA0\x80 surrogate \xED\xBF\xBF",
      "broken \xFF\xFE \xC3 \xE4\xB8 \xF0\x9F\x98 bytes \xC0\xAF \xF5\x80\x80\x80",
      "tab\tand\rreturn\r\nand\nnewline",
      "noncharacters \xEF\xBF\xBE\xEF\xBF\xBF\xEF\xB7\x90\xF4\x8F\xBF\xBF",
      "marks \xCC\x81\xE2\x80\x8B\xE2\x80\x8D\xEF\xB8\x8F\xE2\x80\xAE reversed",
      std::string("\0\xF0\x9F\x98\x8A\0\xE2\x88\x99\0", 10),
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    // The measures the layout takes of it.
    const ui::Font font = ui::Font::systemFontOfSize(14);
    EXPECT_GE(ui::TextMetrics::sizeWithFont(text, font).width, 0);
    EXPECT_GE(ui::TextMetrics::numberOfLines(text, font, 60), 1u);

    // On a screen of every kind of view that draws a text, an alert and a toast over it.
    auto controller = std::make_shared<ui::ViewController>();
    auto window = ui::Window::makeKeyWindowWithRoot(controller);
    auto root = controller->view();
    root->setBackgroundColor(ui::Color::whiteColor());
    auto label = std::make_shared<ui::Label>(ui::Rect{10, 80, 120, 60});
    label->setNumberOfLines(0);
    label->setText(text);
    auto oneLine = std::make_shared<ui::Label>(ui::Rect{140, 80, 60, 20});
    oneLine->setText(text + text + text);
    auto attributed = std::make_shared<ui::AttributedLabel>(ui::Rect{10, 150, 300, 40});
    attributed->setText(text);
    auto button = std::make_shared<ui::Button>(ui::Rect{10, 200, 150, 40});
    button->setTitle(text);
    auto field = std::make_shared<ui::TextField>(ui::Rect{10, 250, 300, 30});
    field->setText(text);
    auto placeholder = std::make_shared<ui::TextField>(ui::Rect{10, 290, 300, 30});
    placeholder->setPlaceholder(text);
    auto view = std::make_shared<ui::TextView>(ui::Rect{10, 330, 300, 60});
    view->setText(text);
    auto drawn = std::make_shared<Writing>(ui::Rect{10, 400, 300, 40}, text);
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{label, oneLine, attributed, button, field, placeholder, view, drawn})
      root->addSubview(v);
    controller->navigationItem()->setTitle(text);
    ui::ToastOptions toast = ui::Toast::defaultOptions();
    toast.text = text;
    toast.subtitleText = text;
    ui::Toast::showNotification(toast);
    auto alert = ui::AlertView::make(text, text, nullptr, text);
    alert->show();
    runPending();
    const ui::Picture shot = ui::ScreenPainter::paintScreen({2, false});
    EXPECT_EQ(shot.width(), 640);
  }
}

// A text from outside that carries direction controls (an override in a seller's name) reorders
// its own characters as the phone does, each in a cell of its own, and nothing beyond its own text:
// it draws as the reordered characters would without the controls, which take no room, and the
// piece after it, and the label beside it, stay as they are.
TEST_F(TextDrawingTest, DirectionControlsReorderOnlyTheirOwnTextAndTakeNoRoom) {
  ASSERT_EQ(ui::pictureFontProblem(), "");
  struct Case {
    std::vector<std::string> pieces;
    std::vector<std::string> asShown;  // the same pieces as they show, without the controls
  };
  const Case cases[] = {
      // An override to the end of the name, which mirrors its brackets as it turns them round.
      {{"卖家\u202E星月（旗舰店）"}, {"卖家（店舰旗）月星"}},
      {{"\u202Eshop 2026"}, {"6202 pohs"}},
      // An override ended within the name, an embedding and an isolate of left-to-right text.
      {{"A\u202EBC\u202CD 星月"}, {"ACBD 星月"}},
      {{"\u202B星月\u202C店", "\u2067星月\u2069店"}, {"星月店", "星月店"}},
      // The override of one piece ends with it: the next piece keeps its order.
      {{"店\u202E星月", "（好评）"}, {"店月星", "（好评）"}},
  };
  const ui::Font font = ui::Font::systemFontOfSize(14);
  const auto paint = [&](const std::vector<std::string>& pieces) {
    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 60});
    root->setBackgroundColor(ui::Color::whiteColor());
    ui::AttributedString text;
    for (const auto& piece : pieces) text.append(piece);
    auto label = std::make_shared<ui::Label>(ui::Rect{10, 5, 280, 20});
    label->setFont(font);
    label->setAttributedText(text);
    auto beside = std::make_shared<ui::Label>(ui::Rect{10, 30, 280, 20});
    beside->setFont(font);
    beside->setText("（旗舰店）12");
    root->addSubview(label);
    root->addSubview(beside);
    return ui::ScreenPainter::paintView(*root);
  };
  for (const auto& c : cases) {
    std::string joined, shown;
    for (const auto& piece : c.pieces) joined += piece;
    for (const auto& piece : c.asShown) shown += piece;
    SCOPED_TRACE(testing::PrintToString(joined));
    EXPECT_EQ(ui::TextMetrics::sizeWithFont(joined, font).width, ui::TextMetrics::sizeWithFont(shown, font).width);
    const auto drawn = paint(c.pieces);
    const auto expected = paint(c.asShown);
    const auto difference = ui::comparePictures(drawn, expected, 24);
    EXPECT_EQ(difference.differing, 0u) << difference.describe(24);
    EXPECT_GT(glyphInk(drawn, 0, 0, 300, 60), 100);
  }
}

}  // namespace

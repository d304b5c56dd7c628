#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

class AttributedLabel;

// Where a picture or view sits on its line.
enum class AttributedLabelAlignment { Top = 0, Center = 1, Bottom = 2 };

class AttributedLabelDelegate {
 public:
  virtual ~AttributedLabelDelegate() = default;
  // A user's tap on a link, with the data the link was added with.
  virtual void clickedOnLink(AttributedLabel& label, const std::string& linkData) {}
};

// The attributed label facility: text in runs of their own font and colour, pictures and views
// in the flow of the text, and links that call the delegate when tapped. Its size comes from
// the fixed font model (a picture or view counts as a character of its size and margins).
// Appended views become its subviews. Pictures show in the text as [picture NAME].
class AttributedLabel : public View {
 public:
  explicit AttributedLabel(const Rect& frame = {});

  const Font& font() const { return font_; }
  void setFont(const Font& font) { font_ = font; }
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color) { textColor_ = color; }
  const Color& linkColor() const { return linkColor_; }
  void setLinkColor(const Color& color) { linkColor_ = color; }
  bool underLineForLink() const { return underline_; }
  void setUnderLineForLink(bool underline) { underline_ = underline; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }
  double lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(double spacing) { lineSpacing_ = spacing; }
  double paragraphSpacing() const { return paragraphSpacing_; }
  void setParagraphSpacing(double spacing) { paragraphSpacing_ = spacing; }
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines) { numberOfLines_ = lines; }
  bool autoDetectLinks() const { return autoDetectLinks_; }
  void setAutoDetectLinks(bool detect) { autoDetectLinks_ = detect; }
  std::shared_ptr<AttributedLabelDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<AttributedLabelDelegate>& delegate) { delegate_ = delegate; }

  // Replaces the whole content (pictures, views and links go).
  void setText(const std::string& text);
  void setAttributedText(const AttributedString& text);
  // Appends a run in the label's font and colour (or those given).
  void appendText(const std::string& text);
  void appendAttributedText(const AttributedString& text);
  // A picture no larger than maxSize (none: its own size), with a margin around it; one whose size
  // is not known here (a picture named from the bundle) takes maxSize.
  void appendImage(const std::shared_ptr<Image>& image, Size maxSize = {}, EdgeInsets margin = {},
                   AttributedLabelAlignment alignment = AttributedLabelAlignment::Top);
  void appendView(const std::shared_ptr<View>& view, EdgeInsets margin = {},
                  AttributedLabelAlignment alignment = AttributedLabelAlignment::Top);
  // A link over a UTF-16 range of the text (pictures and views count one unit each).
  void addCustomLink(const std::string& linkData, Range range);

  // The text, a picture or view being U+FFFC.
  std::string text() const;
  // The text runs (pictures and views left out).
  AttributedString attributedText() const;
  struct Link {
    std::string data;
    Range range;
    std::string text;
  };
  std::vector<Link> links() const;
  // A user's tap on the link whose text or data is `key`.
  bool tapLink(const std::string& key, std::string* error = nullptr);

  Size sizeThatFits(Size size) const override;
  void layoutSubviews() override;
  void describe(ViewDescription& d) const override;
  std::string shownTitle() const override;

  // What it holds, in order: runs of text, pictures and views.
  struct Run {
    enum class Kind { Text, Image, View } kind = Kind::Text;
    AttributedString::Piece text;
    std::shared_ptr<Image> image;
    std::shared_ptr<View> view;
    Size size;
    EdgeInsets margin;
    AttributedLabelAlignment alignment = AttributedLabelAlignment::Top;
  };
  const std::vector<Run>& runs() const { return runs_; }
  // The items the layout places for the first `upTo` runs (a run of text gives one a character,
  // a picture or view one of its size with its margins).
  std::vector<TextItem> layoutItems(std::size_t upTo) const;

 private:
  std::vector<Run> runs_;
  std::vector<std::pair<std::string, Range>> links_;
  Font font_ = Font::systemFontOfSize(15);
  Color textColor_ = Color::blackColor();
  Color linkColor_ = Color::blueColor();
  bool underline_ = true;
  TextAlignment alignment_ = TextAlignment::Left;
  LineBreakMode lineBreakMode_ = LineBreakMode::WordWrapping;
  double lineSpacing_ = 0;
  double paragraphSpacing_ = 0;
  int numberOfLines_ = 0;
  bool autoDetectLinks_ = true;
  std::weak_ptr<AttributedLabelDelegate> delegate_;
};

}  // namespace ui

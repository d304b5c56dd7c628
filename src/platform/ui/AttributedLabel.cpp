/*
 * Keeps mixed content as one ordered list of runs, with links held apart as ranges over the
 * flattened text. The append methods add to the list. layoutItems turns a leading part of it into
 * measurable items, which both the sizing and the placing of embedded views hand to TextMetrics.
 * Replacing the text drops runs and links together, since a range means nothing without the text
 * it was counted in.
 */
#include "platform/ui/AttributedLabel.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace ui {

namespace {

// Three bytes in UTF-8 but one UTF-16 unit, so after "Hi" and a picture the next text starts at
// link position 3.
const char* const kObjectReplacement = "\xEF\xBF\xBC";  // U+FFFC

}  // namespace

AttributedLabel::AttributedLabel(const Rect& frame) : View(frame) {}

void AttributedLabel::setText(const std::string& text) {
  // Embedded views are also subviews, so they must be detached before the runs that name them go.
  for (auto& run : runs_) {
    if (run.view) run.view->removeFromSuperview();
  }
  runs_.clear();
  links_.clear();
  appendText(text);
}

void AttributedLabel::setAttributedText(const AttributedString& text) {
  setText("");
  appendAttributedText(text);
}

void AttributedLabel::appendText(const std::string& text) {
  if (text.empty()) return;
  Run run;
  // No font is stored, so layoutItems falls back on the label's font at the time of layout, and a
  // later setFont still reaches this run.
  run.text = {text, std::nullopt, std::nullopt};
  runs_.push_back(std::move(run));
  setNeedsLayout();
}

void AttributedLabel::appendAttributedText(const AttributedString& text) {
  for (const auto& piece : text.pieces()) {
    Run run;
    run.text = piece;
    runs_.push_back(std::move(run));
  }
  setNeedsLayout();
}

void AttributedLabel::appendImage(const std::shared_ptr<Image>& image, Size maxSize, EdgeInsets margin,
                                  AttributedLabelAlignment alignment) {
  if (!image) return;
  Size size = image->size();
  // A picture known by its name alone (one of the bundle's, or one missing) has no size here: it
  // takes the size it is given, as an image view draws such a picture over its frame.
  if ((size.width <= 0 || size.height <= 0) && maxSize.width > 0 && maxSize.height > 0) size = maxSize;
  // A maxSize with either side zero sets no limit. A 200 by 100 picture in 50 by 50 gets scale
  // min(0.25, 0.5) and becomes 50 by 25; smaller pictures are not enlarged.
  if (maxSize.width > 0 && maxSize.height > 0 && (size.width > maxSize.width || size.height > maxSize.height)) {
    // Scaled down to fit, keeping its proportions.
    const double scale =
        std::min(maxSize.width / std::max(size.width, 1e-9), maxSize.height / std::max(size.height, 1e-9));
    size = {size.width * scale, size.height * scale};
  }
  Run run;
  run.kind = Run::Kind::Image;
  run.image = image;
  run.size = size;
  run.margin = margin;
  run.alignment = alignment;
  runs_.push_back(std::move(run));
  setNeedsLayout();
}

void AttributedLabel::appendView(const std::shared_ptr<View>& view, EdgeInsets margin,
                                 AttributedLabelAlignment alignment) {
  if (!view) return;
  Run run;
  run.kind = Run::Kind::View;
  run.view = view;
  // The size is taken once, here; layoutSubviews gives the view this size again whatever its
  // bounds have become since.
  run.size = view->bounds().size;
  run.margin = margin;
  run.alignment = alignment;
  runs_.push_back(std::move(run));
  addSubview(view);
  setNeedsLayout();
}

void AttributedLabel::addCustomLink(const std::string& linkData, Range range) {
  // Checked against the text held now, so the text must be appended before its link; a range
  // reaching past the end is dropped silently.
  if (range.end() > platform::text::length(text())) return;
  links_.emplace_back(linkData, range);
}

std::string AttributedLabel::text() const {
  std::string out;
  for (const auto& run : runs_) out += run.kind == Run::Kind::Text ? run.text.text : std::string(kObjectReplacement);
  return out;
}

AttributedString AttributedLabel::attributedText() const {
  AttributedString out;
  for (const auto& run : runs_) {
    // Leaves no placeholder for pictures and views, so link ranges, which count them, don't index
    // into this result.
    if (run.kind == Run::Kind::Text) out.append(run.text.text, run.text.font, run.text.color);
  }
  return out;
}

std::vector<AttributedLabel::Link> AttributedLabel::links() const {
  std::vector<Link> out;
  const std::string all = text();
  // The link's text is cut out on each call; appending only adds at the end, so ranges already
  // stored keep their place.
  for (const auto& [data, range] : links_) out.push_back({data, range, platform::text::substring(all, range)});
  return out;
}

bool AttributedLabel::tapLink(const std::string& key, std::string* error) {
  // Holds the label for the whole call, as the delegate may let go of the last other reference to
  // it.
  auto keep = weak_from_this().lock();
  for (const auto& link : links()) {
    // The first link added that matches by text or by data wins.
    if (link.text != key && link.data != key) continue;
    std::string why;
    if (!isVisibleOnScreen()) {
      if (error) *error = (name().empty() ? className() : name()) + " is not shown";
      return false;
    }
    if (auto d = delegate_.lock()) d->clickedOnLink(*this, link.data);
    return true;
  }
  if (error) *error = (name().empty() ? className() : name()) + " has no link \"" + key + "\"";
  return false;
}

std::vector<TextItem> AttributedLabel::layoutItems(std::size_t upTo) const {
  std::vector<TextItem> items;
  // A larger upTo is cut to the number of runs.
  for (std::size_t i = 0; i < std::min(upTo, runs_.size()); ++i) {
    const auto& run = runs_[i];
    if (run.kind == Run::Kind::Text) {
      auto more = TextMetrics::items(run.text.text, run.text.font.value_or(font_));
      items.insert(items.end(), more.begin(), more.end());
    } else {
      TextItem item;
      item.text = run.kind == Run::Kind::Image ? "[picture " + run.image->description() + "]" : kObjectReplacement;
      item.width = run.size.width + run.margin.left + run.margin.right;
      item.height = run.size.height + run.margin.top + run.margin.bottom;
      item.object = true;
      items.push_back(std::move(item));
    }
  }
  return items;
}

Size AttributedLabel::sizeThatFits(Size size) const {
  return TextMetrics::layoutItems(layoutItems(runs_.size()), size.width, numberOfLines_, lineBreakMode_, lineSpacing_,
                                  TextMetrics::lineHeight(font_))
      .size;
}

void AttributedLabel::layoutSubviews() {
  // Each view sits where the text before it ends: laid out with the view as the last item.
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const auto& run = runs_[i];
    if (run.kind != Run::Kind::View) continue;
    auto upTo = TextMetrics::layoutItems(layoutItems(i + 1), bounds().width(), 0, lineBreakMode_, lineSpacing_,
                                         TextMetrics::lineHeight(font_));
    if (upTo.lines.empty()) continue;
    const auto& line = upTo.lines.back();
    const double itemWidth = run.size.width + run.margin.left + run.margin.right;
    // The view's item ends the last line, so its left edge is the line's width less the item's.
    // With a line of 130 and a view of 20 with margins of 5, x is 130 - 30 + 5 = 105.
    const double x = line.width - itemWidth + run.margin.left;
    const double y = upTo.size.height - line.height + run.margin.top;
    // This overrides any frame the app gave the view itself.
    run.view->setFrame({x, y, run.size.width, run.size.height});
  }
}

void AttributedLabel::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "AttributedLabel";
  std::string shown;
  for (const auto& run : runs_) {
    // Embedded views add nothing to this text, while pictures show by description.
    if (run.kind == Run::Kind::Text) shown += run.text.text;
    if (run.kind == Run::Kind::Image) shown += "[picture " + run.image->description() + "]";
  }
  d.text = shown;
  for (const auto& link : links()) d.details.push_back("link " + quoted(link.text));
}

std::string AttributedLabel::shownTitle() const {
  std::string shown;
  for (const auto& run : runs_) {
    if (run.kind == Run::Kind::Text) shown += run.text.text;
  }
  return shown;
}

}  // namespace ui

/*
 * Builds one panel with two alternative contents, a table of footprints and a scrolling card, and
 * animates it in and out. Showing stores the type, and hiding later reads it to pick the matching
 * animation. The history loads itself when shown, while the card has to be filled through one of
 * the two config methods. Hiding runs in two stages, first the panel and then the backdrop, and
 * the callbacks fire after both. Child views are held weakly because the view tree owns them, so
 * they are locked before use.
 */
#include "storefront/detail/CommodityAccessoryView.h"

#include <algorithm>

#include "foundation/HandleHelp.h"
#include "foundation/records/RecordLists.h"
#include "platform/core/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "search/records/DataSearchModel.h"
#include "storefront/CollectionListCell.h"
#include "storefront/records/CollectionModel.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

ui::Size screenSize() { return ui::Screen::mainScreen().bounds().size; }

const ui::Color kGrey74 = ui::Color::rgb255(74, 74, 74);

}  // namespace

CommodityAccessoryView::CommodityAccessoryView(const ui::Rect& frame) : ui::View(frame) {}

void CommodityAccessoryView::awakeFromNib() {
  ui::View::awakeFromNib();
  // A second call would add another set of subviews and point the weak members at the new ones,
  // leaving the old set on screen.
  if (built_) return;
  built_ = true;
  const ui::Size screen = screenSize();
  setBackgroundColor(ui::Color::whiteColor());

  // Title and button are laid out within 85 % of the screen width, the width of the centred cards,
  // so they also fit the full-width sheet. On a 400 wide screen the title spans 15 to 275 and the
  // button 280 to 330.
  auto title = std::make_shared<ui::Label>(ui::Rect{15, 0, screen.width * 0.85 - 80, 44});
  title->setName("accessoryViewTitle");
  title->setFont(ui::Font::boldSystemFontOfSize(16));
  title->setTextColor(kGrey74);
  addSubview(title);
  accessoryViewTitle = title;
  auto close = std::make_shared<ui::Button>(ui::Rect{screen.width * 0.85 - 60, 0, 50, 44});
  close->setName("closeAccessoryView");
  close->setTitle("关闭");
  close->setTitleColor(kGrey74);
  close->addTarget(this, &CommodityAccessoryView::closeAccessoryView, ui::ControlEvent::TouchUpInside);
  addSubview(close);
  auto line = std::make_shared<ui::View>(ui::Rect{0, 44, screen.width, separateLineH});
  line->setName("separateLine");
  line->setBackgroundColor(ui::Color::rgb255(215, 217, 215));
  addSubview(line);

  // This height is provisional, since layoutSubviews fits the table to the panel. The table and
  // the card below share the same area, and showRole decides which one is seen.
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, kListTop, screen.width, screen.height * 0.7 - kListTop});
  table->setName("tableView");
  addSubview(table);
  tableView = table;
  // shared_from_this needs a panel already held by a shared_ptr, which is why the views are built
  // here and not in the constructor.
  auto self = std::static_pointer_cast<CommodityAccessoryView>(shared_from_this());
  table->setDataSource(self);
  table->setDelegate(self);
  table->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, screen.width, 0.1}));

  // The height is what remains of a type 1 or 2 panel under the title: on an 800 high screen, 440
  // less 44.5 gives 395.5.
  auto card = std::make_shared<ui::View>(ui::Rect{0, kListTop, screen.width * 0.85, screen.height * 0.55 - kListTop});
  card->setName("signInfoView");
  addSubview(card);
  signInfoView = card;
  auto scroller = std::make_shared<ui::ScrollView>(card->bounds());
  scroller->setName("signInfoScrollView");
  scroller->setBounces(false);
  card->addSubview(scroller);
  signInfoScrollView = scroller;
}

// ---- history

void CommodityAccessoryView::layoutSubviews() {
  ui::View::layoutSubviews();
  // The history fills the sheet below its title, whatever height the detail gives the sheet.
  if (auto table = tableView.lock()) {
    // The clamp keeps the height from going negative while the panel is lower than kListTop, as
    // with the default empty frame.
    table->setFrame({0, kListTop, bounds().width(), std::max(0.0, bounds().height() - kListTop)});
  }
}

// Replaces dataSource with the stored footprints and reloads the table. An answer that is not an
// array keeps the earlier rows. The reload stands after the query, not in its callback, so it
// relies on the store answering before the call returns.
void CommodityAccessoryView::configCommodityFootmark() {
  auto self = std::static_pointer_cast<CommodityAccessoryView>(shared_from_this());
  DBManger::shareDBManager()->getZujiListWithCategoryId({2, 4, 6, 8}, [self](platform::Value rows) {
    if (!rows.isArray()) return;
    self->dataSource = recordsFromArray<CollectionModel>(rows);
    for (const auto& record : self->dataSource) {
      // Each record's content is turned into an offer once here; the cell, the row height and the
      // selection then all read detailModel.
      auto offer = std::make_shared<DataSearchModel>();
      offer->setValuesForKeysWithDictionary(record->contentObject());
      record->detailModel = offer;
    }
  });
  if (auto table = tableView.lock()) table->reloadData();
}

long CommodityAccessoryView::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataSource.size()); }

std::shared_ptr<ui::TableViewCell> CommodityAccessoryView::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  ui::IndexPath indexPath) {
  auto cell = CollectionListCell::dequeueOrLoad(table);
  if (!cell) return std::make_shared<ui::TableViewCell>();
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // A row beyond dataSource, or an empty record, leaves the cell without an offer instead of
  // reading out of range.
  if (row < dataSource.size() && dataSource[row]) cell->setDetailModel(dataSource[row]->detailModel);
  return cell;
}

double CommodityAccessoryView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  // The same guard as for the cell, with null standing for a missing offer.
  const DataSearchModel* offer = row < dataSource.size() && dataSource[row] ? dataSource[row]->detailModel.get() : nullptr;
  return CollectionListCell::heightForDetailModel(offer, kRowHeight);
}

// Closes the panel first and reports the chosen offer once the backdrop has gone. On this path
// closeAccessoryViewSuccess is not called, so the owner hears of the closing only through
// reloadCommodityDetail.
void CommodityAccessoryView::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= dataSource.size() || !dataSource[row]) return;
  // The offer is held on its own, so it outlives a reload of dataSource during the animation.
  auto offer = dataSource[row]->detailModel;
  std::weak_ptr<CommodityAccessoryView> weak = std::static_pointer_cast<CommodityAccessoryView>(shared_from_this());
  hiddenAccessoryViewWithSuperView(superview(), [weak, offer] {
    auto self = weak.lock();
    if (self && self->reloadCommodityDetail) self->reloadCommodityDetail(offer);
  });
}

// ---- cards

std::shared_ptr<ui::Label> CommodityAccessoryView::creatLabelWithFrame(const ui::Rect& frame,
                                                                       const ui::Color& textColor,
                                                                       const std::string& text) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setTextAlignment(ui::TextAlignment::Left);
  // Zero lifts the line limit, so that long texts wrap. The font size below must stay equal to the
  // 14 passed to textHeightFromString, or the measured heights no longer fit the text.
  label->setNumberOfLines(0);
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setTextColor(textColor);
  label->setText(text);
  return label;
}

void CommodityAccessoryView::configAccessoryViewWithSignArray(const DataSignsModel::List& signs) {
  configCommoditySignArray(signs);
}

// Rebuilds the card from scratch, because the seller's description uses the same scroller.
// Headings and explanations are stacked by a running y.
void CommodityAccessoryView::configCommoditySignArray(const DataSignsModel::List& signs) {
  auto scroller = signInfoScrollView.lock();
  if (!scroller) return;
  while (!scroller->subviews().empty()) scroller->subviews().back()->removeFromSuperview();
  const double cardWidth = screenSize().width * 0.85;
  const double width = cardWidth - 30;
  double y = 20;
  for (std::size_t i = 0; i < signs.size(); ++i) {
    // A null sign or a missing field counts as empty text. Its labels are still made, so the
    // number in a label's name remains the sign's index in the list.
    const std::string key = signs[i] ? signs[i]->Key.value_or("") : "";
    const std::string value = signs[i] ? signs[i]->Value.value_or("") : "";
    const double keyHeight = HandleHelp::textHeightFromString(key, width, 14);
    auto heading = creatLabelWithFrame(ui::Rect{15, y, width, keyHeight}, ui::Color::rgba(1, 0.4, 0), key);
    heading->setName("signKey" + std::to_string(i));
    scroller->addSubview(heading);
    // With a key 17 high and a value 34 high, the first heading sits at 20, its explanation at 45
    // and the next heading at 99.
    y += keyHeight + 8;
    const double valueHeight = HandleHelp::textHeightFromString(value, width, 14);
    auto explanation = creatLabelWithFrame(ui::Rect{15, y, width, valueHeight}, kGrey74, value);
    explanation->setName("signValue" + std::to_string(i));
    scroller->addSubview(explanation);
    y += valueHeight + 20;
  }
  // y already includes the gap of 20 after the last explanation, which serves as the bottom
  // margin. An empty list gives a height of 20.
  scroller->setContentSize(ui::Size{cardWidth, y});
}

// Takes the card over from the guarantee texts, removing whatever labels they left.
void CommodityAccessoryView::configAccessoryViewWithSellerDescribe(const std::string& describe) {
  auto scroller = signInfoScrollView.lock();
  if (!scroller) return;
  while (!scroller->subviews().empty()) scroller->subviews().back()->removeFromSuperview();
  const ui::Size screen = screenSize();
  // A read-only text view: a description longer than the card scrolls inside it.
  const ui::Rect frame{15, 10, screen.width * 0.85 - 30, screen.height * (65.0 / 142.0)};
  // On an 800 high screen the text view ends at about 376, within the card's 395.5, so the outer
  // scroller has nothing to scroll vertically.
  auto text = std::make_shared<ui::TextView>(frame);
  text->setName("sellerDescribeText");
  text->setEditable(false);
  text->setFont(ui::Font::systemFontOfSize(17));
  text->setTextColor(ui::Color::rgb255(37, 37, 37));
  text->setText(describe);
  scroller->addSubview(text);
  // The card reaches the whole text view, whatever the guarantee card left it.
  scroller->setContentSize(ui::Size{screen.width * 0.85, frame.maxY()});
  // A long guarantee list may have been left scrolled down, which would put the text view out of
  // sight.
  scroller->setContentOffset({0, 0});
}

// ---- showing and closing

void CommodityAccessoryView::showRole(const char* title, bool history) {
  if (auto label = accessoryViewTitle.lock()) label->setText(title);
  // The table and the card overlap, so exactly one of them is shown.
  if (auto table = tableView.lock()) table->setHidden(!history);
  if (auto card = signInfoView.lock()) card->setHidden(history);
}

// Brings the panel up for the given type. Types other than 0, 1 and 2 only unhide it and store the
// number, leaving title, frame and content as they were.
void CommodityAccessoryView::showAccessoryViewWithType(long long showType, const std::shared_ptr<ui::View>& superView) {
  setHidden(false);
  type = showType;
  const ui::Size screen = screenSize();
  if (showType == 0) {
    configCommodityFootmark();
    showRole("历史记录", true);
    // The same panel may have been a rounded card before.
    setCornerRadius(0);
    const double w = superView ? superView->bounds().width() : screen.width;
    const double h = superView ? superView->bounds().height() : screen.height;
    // Starts just below the visible area and slides up. In a superview 700 high the sheet is 490
    // high and moves from y 700 to 210, where its bottom meets the superview's.
    setFrame(ui::Rect{0, h, w, h * 0.7});
    auto self = shared_from_this();
    ui::View::animateWithDuration(kAnimationSeconds, [self, w, h] { self->setFrame(ui::Rect{0, h * 0.3, w, h * 0.7}); });
  } else if (showType == 1 || showType == 2) {
    showRole(showType == 1 ? "帐号保障服务" : "商品描述", false);
    setCornerRadius(8);
    setClipsToBounds(true);
    setFrame(ui::Rect{0, 0, screen.width * 0.85, screen.height * 0.55});
    // In the middle of what the detail shows between its bars.
    if (superView) {
      setCenter(superView->bounds().center());
    } else if (auto window = ui::Window::keyWindow()) {
      setCenter(window->center());
    }
    // Frame and centre are set at full size before the shrink, so growing back to the identity
    // transform ends exactly there.
    setTransform(ui::AffineTransform::makeScale(0.1, 0.1));
    auto self = shared_from_this();
    ui::View::animateWithDuration(kAnimationSeconds, 0, ui::AnimationOption::CurveEaseOut,
                                  [self] { self->setTransform(ui::AffineTransform::identity()); });
  }
}

void CommodityAccessoryView::hiddenAccessoryViewWithSuperView(const std::shared_ptr<ui::View>& superView,
                                                              std::function<void()> complete) {
  // The closures hold the panel strongly, which keeps it alive until both animations are over,
  // even if its owner lets go meanwhile.
  auto self = std::static_pointer_cast<CommodityAccessoryView>(shared_from_this());
  auto fadeBackdrop = [self, complete = std::move(complete)](bool) { self->hiddenAccessoryBottomViewComplete(complete); };
  if (type == 0) {
    const ui::Size screen = screenSize();
    const double w = superView ? superView->bounds().width() : screen.width;
    const double h = superView ? superView->bounds().height() : screen.height;
    // Slides back to the frame from which showing type 0 starts.
    ui::View::animateWithDuration(
        kAnimationSeconds, [self, w, h] { self->setFrame(ui::Rect{0, h, w, h * 0.7}); },
        [self, fadeBackdrop](bool finished) {
          self->setHidden(true);
          fadeBackdrop(finished);
        });
  } else {
    ui::View::animateWithDuration(
        kAnimationSeconds, 0, ui::AnimationOption::CurveEaseIn,
        [self] {
          self->setTransform(ui::AffineTransform::makeScale(0.1, 0.1));
          self->setAlpha(0);
        },
        [self, fadeBackdrop](bool finished) {
          self->setHidden(true);
          // Undone only once the panel is hidden, so the jump isn't seen. Showing never resets the
          // alpha, and the history sheet sets no transform, so without this the next one would
          // stay shrunken and transparent.
          self->setTransform(ui::AffineTransform::identity());
          self->setAlpha(1);
          fadeBackdrop(finished);
        });
  }
}

// Second stage of hiding. Without a backdrop there is nothing to fade, and complete runs at once;
// an empty complete is allowed.
void CommodityAccessoryView::hiddenAccessoryBottomViewComplete(std::function<void()> complete) {
  auto backdrop = accessoryBottomView.lock();
  if (!backdrop) {
    if (complete) complete();
    return;
  }
  ui::View::animateWithDuration(
      kAnimationSeconds, [backdrop] { backdrop->setAlpha(0); },
      [backdrop, complete = std::move(complete)](bool) {
        // The backdrop gets its dimming back while going hidden, so showing it again needs no
        // alpha change. complete comes last, since a callback that brings the backdrop back would
        // otherwise have it hidden again.
        backdrop->setAlpha(0.5);
        backdrop->setHidden(true);
        if (complete) complete();
      });
}

// Runs the same two-stage hiding as a row selection, but reports through
// closeAccessoryViewSuccess. The weak reference keeps the closure itself from owning the panel.
void CommodityAccessoryView::closeAccessoryView(ui::View&) {
  std::weak_ptr<CommodityAccessoryView> weak = std::static_pointer_cast<CommodityAccessoryView>(shared_from_this());
  hiddenAccessoryViewWithSuperView(superview(), [weak] {
    auto self = weak.lock();
    if (self && self->closeAccessoryViewSuccess) self->closeAccessoryViewSuccess();
  });
}

}  // namespace vorn

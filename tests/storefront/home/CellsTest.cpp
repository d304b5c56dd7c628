/*
 * Checks the home page's rows one cell at a time, without the screen around them. A module is
 * written as JSON, turned into a model, wrapped in a cell config and made into a cell for the
 * fixture's table; the test then reads the cell's content view or taps what it finds there. Cells
 * made through cellFor() share one listener as delegate, so their reported taps land in a single
 * list in order. The screen width is shared state that the layout depends on, so a test sets it
 * before building a cell and TearDown() resets it.
 */
#include <gtest/gtest.h>

#include "HomeTest.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/CustomImageView.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/BadgeView.h"
#include "platform/ui/Button.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "storefront/home/CycleScrollVeiwCell.h"
#include "storefront/home/IndexButtonViewCell.h"
#include "storefront/home/IndexCellConfig.h"
#include "storefront/home/IndexImageViewCell.h"
#include "storefront/home/IndexModuleDataModel.h"

namespace vorn::test {
namespace {

using platform::Json;

// Hears the rows' taps, and what the analytics service had been told by then.
class TapListener : public IndexBaseCellDelegate {
 public:
  std::vector<std::string> heard;
  // The suffix is the last analytics event recorded before this call, so the text proves that
  // counting came before reporting: "E1 after scollerRoad1". With no event recorded yet, the bare
  // id is kept.
  void eventByClickWithModel(const std::shared_ptr<IndexElementDataModel>& model) override {
    const auto events = platform::outside::LocalAnalytics::shared()->eventIds();
    heard.push_back(model->CommodityId.stringValue() + (events.empty() ? "" : " after " + events.back()));
  }
};

class CellsTest : public HomeTest {
 protected:
  // A width set by one test would otherwise change the frames that the next one measures.
  void TearDown() override {
    ui::Screen::mainScreen().reset();
    HomeTest::TearDown();
  }
  static std::shared_ptr<IndexModuleDataModel> moduleOf(const Json& dictionary) {
    auto model = std::make_shared<IndexModuleDataModel>();
    model->setValuesForKeysWithDictionary(dictionary);
    return model;
  }
  // Elements with these offer ids (so that a tap names its element) and pictures.
  static Json elements(std::size_t count, const char* picture = "index_entry_goods") {
    Json list = Json::array();
    // Ids count from 1 while views are indexed from 0, so the view at index 2 answers with "E3".
    for (std::size_t i = 0; i < count; ++i)
      list.push_back({{"CommodityId", "E" + std::to_string(i + 1)}, {"PicUrl", picture}, {"Action", 134}});
    return list;
  }
  // The row's cell as the home table makes it, with the listener as its delegate.
  template <class Cell>
  std::shared_ptr<Cell> cellFor(const char* className, const Json& dictionary) {
    // The cell is made from its class name, not constructed directly, so the cast below also
    // checks that the name leads to the expected class.
    auto config = IndexCellConfig::cellConfigWithClassName(className, IndexCellConfig::kLayoutShowInfo,
                                                           moduleOf(dictionary), 0, 0);
    auto cell = std::dynamic_pointer_cast<Cell>(config->cellOfCellConfigWithTableView(*table, config->model, false));
    // A fatal assertion cannot be used in a function that returns a value. A failure is only
    // recorded here and null is returned, so callers assert the result before using it.
    EXPECT_NE(cell, nullptr);
    if (cell) {
      EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
      cell->delegate = listener;
    }
    return cell;
  }
  // Looks at direct children only and keeps their order, which lets the tests treat an index in
  // the result as the element's position in the module.
  template <class V>
  static std::vector<std::shared_ptr<V>> subviewsOf(ui::View& view) {
    std::vector<std::shared_ptr<V>> out;
    for (const auto& sub : view.subviews())
      if (auto typed = std::dynamic_pointer_cast<V>(sub)) out.push_back(typed);
    return out;
  }

  std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>();
  std::shared_ptr<TapListener> listener = std::make_shared<TapListener>();
};

TEST_F(CellsTest, ElementsShareTheScreenWidthWithTheModulesGapBetweenThem) {
  struct Case {
    double screen;
    std::size_t count;
    double gap;
    std::vector<double> xs;
    double width;
  };
  // The gaps are taken off the width first and the rest is divided evenly: (320 - 3 * 5) / 4 =
  // 76.25, so each element starts 76.25 + 5 = 81.25 after the one before. A single element has no
  // gap beside it and fills the row, even though the module names a gap of 5.
  const Case cases[] = {
      {320, 4, 5, {0, 81.25, 162.5, 243.75}, 76.25},
      {320, 1, 5, {0}, 320},
      {375, 2, 0, {0, 187.5}, 187.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " on " + std::to_string(c.screen));
    ui::Screen::mainScreen().setWidth(c.screen);
    const Json dictionary = module(102, elements(c.count), 0, c.gap, 320, 100);
    auto buttons = cellFor<IndexButtonViewCell>("IndexButtonViewCell", dictionary);
    auto pictures = cellFor<IndexImageViewCell>("IndexImageViewCell", dictionary);
    ASSERT_TRUE(buttons && pictures);
    // Module sizes are stated for a screen 320 wide and grow with the real one: at 375 a height of
    // 100 becomes 117.1875.
    const double height = c.screen / 320 * 100;
    EXPECT_DOUBLE_EQ(buttons->cellHeight, height);
    const auto shownButtons = subviewsOf<ui::Button>(*buttons->contentView());
    const auto shownPictures = subviewsOf<CustomImageView>(*pictures->contentView());
    ASSERT_EQ(shownButtons.size(), c.count);
    ASSERT_EQ(shownPictures.size(), c.count);
    for (std::size_t i = 0; i < c.count; ++i) {
      const ui::Rect expected{c.xs[i], 0, c.width, height};
      EXPECT_EQ(shownButtons[i]->frame(), expected);
      EXPECT_EQ(shownPictures[i]->frame(), expected);
      // Tags start at 1, one more than the element's index.
      EXPECT_EQ(shownButtons[i]->tag(), static_cast<long>(i) + 1);
      EXPECT_EQ(shownButtons[i]->backgroundColor(), ui::Color::whiteColor());
    }
  }
}

TEST_F(CellsTest, ATappedElementIsReportedToTheDelegate) {
  auto buttons = cellFor<IndexButtonViewCell>("IndexButtonViewCell", module(102, elements(4)));
  auto pictures = cellFor<IndexImageViewCell>("IndexImageViewCell", module(103, elements(3)));
  ASSERT_TRUE(buttons && pictures);
  // Index 2 is the third button, hence "E3". The picture below is tapped by calling its action
  // with itself as the argument, and index 1 gives "E2". Neither text has a suffix, because no
  // analytics event was recorded before these taps.
  subviewsOf<ui::Button>(*buttons->contentView())[2]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  auto picture = subviewsOf<CustomImageView>(*pictures->contentView())[1];
  picture->action(*picture);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"E3", "E2"}));

  // A banner tap is counted as "scollerRoad" and the page's number before it is reported.
  auto banner = cellFor<CycleScrollVeiwCell>("CycleScrollVeiwCell", module(101, elements(3)));
  ASSERT_TRUE(banner);
  listener->heard.clear();
  banner->didClickPage(*banner->cycleScrollView, 0);
  banner->didClickPage(*banner->cycleScrollView, 2);
  banner->didClickPage(*banner->cycleScrollView, 3);  // no such page
  // Pages are passed counting from 0 but counted from 1, so page 2 gives "scollerRoad3". Page 3 is
  // past the last of three elements and must leave no entry.
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"E1 after scollerRoad1", "E3 after scollerRoad3"}));
  // Without a delegate nothing is counted.
  banner->delegate.reset();
  // Page 1 exists, so only the missing delegate can explain why "scollerRoad2" is absent below.
  // The same list shows that the page out of range was not counted either.
  banner->didClickPage(*banner->cycleScrollView, 1);
  EXPECT_EQ(platform::outside::LocalAnalytics::shared()->eventIds(),
            (std::vector<std::string>{"scollerRoad1", "scollerRoad3"}));
}

TEST_F(CellsTest, APictureTextIsARemoteAddressOnlyWithHttpElseAPictureOfTheApp) {
  const std::string remote = "http://pictures.test/banner.png";
  // Only this address gets a response, and it has to be in place before a cell asks for the
  // picture.
  ui::RemoteImages::setResponse(remote, ui::RemoteImages::pngBytes(8, 4));
  struct Case {
    std::string picUrl;
    std::string shown;  // what the picture shows: a resource name, the address it came from, or ""
  };
  const Case cases[] = {
      {"index_card_sign", "index_card_sign"},
      {remote, remote},
      {"https://pictures.test/banner.png", ""},  // names no picture of the app
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picUrl);
    Json element = {{"PicUrl", c.picUrl}};
    auto pictures = cellFor<IndexImageViewCell>("IndexImageViewCell", module(103, Json::array({element})));
    auto buttons = cellFor<IndexButtonViewCell>("IndexButtonViewCell", module(102, Json::array({element})));
    ASSERT_TRUE(pictures && buttons);
    // The fetched picture arrives through queued work, so the images are read only after that has
    // run.
    runPending();
    // A picture that came from an address is told by its source, one of the app by its name, and
    // no picture at all by an empty text.
    const auto shownOf = [](const std::shared_ptr<ui::Image>& image) {
      return !image ? std::string() : image->source().empty() ? image->name() : image->source();
    };
    EXPECT_EQ(shownOf(subviewsOf<CustomImageView>(*pictures->contentView())[0]->image()), c.shown);
    EXPECT_EQ(shownOf(subviewsOf<ui::Button>(*buttons->contentView())[0]->imageForState(ui::ControlStates::Normal)),
              c.shown);
  }
  // Only the http address was fetched.
  ASSERT_FALSE(ui::RemoteImages::fetched().empty());
  // An empty list would pass this loop unchecked, which is why the assertion before it is needed.
  for (const auto& fetched : ui::RemoteImages::fetched()) EXPECT_EQ(fetched, remote);
}

TEST_F(CellsTest, OnlyAQuestionnaireElementWithNewQuestionnairesCarriesTheBadge) {
  struct Case {
    int action;
    bool isNew;
    bool badge;
  };
  // Both conditions are needed: action 140 without the flag gets no badge, and neither does the
  // flag on action 131.
  const Case cases[] = {{140, true, true}, {140, false, false}, {131, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.action) + (c.isNew ? " new" : ""));
    // The local variable hides the fixture's module(), so the call has to be qualified. cellFor()
    // does not fit here, since it builds its own model and the flag must be set on the model
    // before the cell is laid out.
    auto module = moduleOf(HomeTest::module(103, Json::array({{{"Action", c.action}}, {{"Action", 133}}}), 0, 10));
    module->Element[0]->isNewQuestion = c.isNew;
    auto config = IndexCellConfig::cellConfigWithClassName("IndexImageViewCell", "layoutShowInfo:", module, 0, 0);
    auto cell = std::dynamic_pointer_cast<IndexImageViewCell>(config->cellOfCellConfigWithTableView(*table, module, false));
    ASSERT_NE(cell, nullptr);
    const auto pictures = subviewsOf<CustomImageView>(*cell->contentView());
    ASSERT_EQ(pictures.size(), 2u);
    const auto badges = subviewsOf<ui::BadgeView>(*pictures[0]);
    // Fatal, because the badge is read by index further down.
    ASSERT_EQ(badges.size(), c.badge ? 1u : 0u);
    EXPECT_TRUE(subviewsOf<ui::BadgeView>(*pictures[1]).empty());
    if (!c.badge) continue;
    const auto& badge = badges[0];
    EXPECT_EQ(badge->text(), "New");
    EXPECT_EQ(badge->font().pointSize, 8);
    // Against the picture's right edge, then 22 points to the left and 5 down.
    EXPECT_DOUBLE_EQ(badge->frame().x() + badge->frame().width(), pictures[0]->bounds().width() - 22);
    EXPECT_DOUBLE_EQ(badge->frame().y(), 5);
  }
}

TEST_F(CellsTest, AReusedRowKeepsNothingOfItsLastModule) {
  auto cell = cellFor<IndexButtonViewCell>("IndexButtonViewCell", module(102, elements(4), 0, 0, 320, 100, "#FF0000"));
  ASSERT_NE(cell, nullptr);
  // Lays out the same cell a second time. The four old buttons must be removed, or five would be
  // counted, and a text that is no colour must give a clear background instead of leaving the
  // earlier red.
  cell->layoutShowInfo(moduleOf(module(102, elements(1), 0, 0, 320, 50, "not a colour")));
  EXPECT_EQ(subviewsOf<ui::Button>(*cell->contentView()).size(), 1u);
  EXPECT_DOUBLE_EQ(cell->cellHeight, 50);
  EXPECT_EQ(cell->contentView()->backgroundColor(), ui::Color::clearColor());
  cell->layoutShowInfo(moduleOf(module(102)));
  EXPECT_TRUE(subviewsOf<ui::Button>(*cell->contentView()).empty());
}

TEST_F(CellsTest, TheBannerShowsOnePagePerElementAndStopsWhenReleased) {
  auto cell = cellFor<CycleScrollVeiwCell>(
      "CycleScrollVeiwCell",
      module(101, Json::array({{{"PicUrl", "index_banner_default"}}, {{"PicUrl", ""}}}), 0, 0, 320, 120));
  ASSERT_NE(cell, nullptr);
  // Releasing the banner clears the cell's own pointer, so the test keeps its own reference, and
  // one to the timer, to examine both afterwards.
  auto banner = cell->cycleScrollView;
  EXPECT_EQ(banner->frame(), (ui::Rect{0, 0, 320, 120}));
  EXPECT_EQ(banner->numberOfPages(), 2);
  // The cell's image is the picture of the page built last: the first page here, and the second
  // once pageAtIndex(1) has been called.
  EXPECT_EQ(cell->image->image()->name(), "index_banner_default");
  // A page without a picture is white.
  auto blank = cell->pageAtIndex(1);
  EXPECT_EQ(blank->backgroundColor(), ui::Color::whiteColor());
  EXPECT_EQ(cell->image, blank);
  auto timer = banner->animationTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isValid());
  // Release has to stop the timer, detach the data source and drop the banner; each is checked
  // separately.
  cell->releaseCycleView();
  EXPECT_FALSE(timer->isValid());
  EXPECT_EQ(banner->dataSource(), nullptr);
  EXPECT_EQ(cell->cycleScrollView, nullptr);
}

}  // namespace
}  // namespace vorn::test

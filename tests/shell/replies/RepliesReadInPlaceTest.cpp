#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/app/GlobalCoordinator.h"
#include "messages/screens/MessageViewController.h"
#include "order/follow/detail/OrderDetailViewController.h"
#include "order/follow/list/OrderListView.h"
#include "order/follow/list/OrderViewController.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/JsonDocument.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "search/records/DataSearchModel.h"
#include "search/records/SearchDataModel.h"
#include "search/results/SearchController.h"
#include "search/results/SearchDetailViewController.h"
#include "shell/ShellScenes.h"
#include "storefront/detail/CommodityDetailViewController.h"
#include "support/ScreenTest.h"

namespace vorn::test {
namespace {

// A reply is read into a flat document and read where it lies: the screens that show a reply
// build none of the JSON library's trees of it on the way (the document counts those it builds).
class RepliesReadInPlaceTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerAllScenes();
    logIn();
  }

  template <class T>
  std::shared_ptr<T> scene(const char* storyboard, const char* identifier) {
    auto screen = ui::Storyboard::storyboardWithName(storyboard)->instantiate<T>(identifier);
    EXPECT_TRUE(screen) << ui::Storyboard::lastError();
    return screen;
  }

  // The trees documents built while `show` shows a screen and its replies arrive.
  template <class Show>
  static std::uint64_t treesBuiltWhile(Show show) {
    const auto before = platform::JsonDocument::treesBuilt();
    show();
    return platform::JsonDocument::treesBuilt() - before;
  }
  std::uint64_t treesBuiltPresenting(const std::shared_ptr<ui::ViewController>& screen) {
    return treesBuiltWhile([&] {
      present(screen);
      settle();
    });
  }
  void dismiss() {
    home->dismissViewControllerAnimated(false);
    settle();
  }
};

TEST_F(RepliesReadInPlaceTest, TheGoodsDetailOfEachKindOfOfferBuildsNoTree) {
  struct Case {
    const char* offer;
    int mode;
  };
  // A guarantee offer with pictures and signs, an account offer with screenshot groups and
  // properties, a consignment gold offer.
  const Case cases[] = {{"YX26010024", 1}, {"YX26010003", 5}, {"YX26010004", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offer);
    auto screen = scene<CommodityDetailViewController>("Main", "CommodityDetailViewController");
    ASSERT_TRUE(screen);
    auto offer = std::make_shared<DataSearchModel>();
    offer->Id = c.offer;
    offer->ServiceType = c.mode;
    screen->setDetailModel(offer);
    EXPECT_EQ(treesBuiltPresenting(screen), 0u);
    EXPECT_FALSE(screen->dataArray.empty()) << "the detail shows its rows";
    dismiss();
  }
}

TEST_F(RepliesReadInPlaceTest, TheOrderDetailOfEachKindOfOrderBuildsNoTree) {
  // Paid (with its pictures), a complete point-card order, an account order.
  const std::pair<const char*, int> cases[] = {{"DD2601150002", 1}, {"DK2601150003", 1}, {"ZH2601150004", 5}};
  for (const auto& [order, serviceType] : cases) {
    SCOPED_TRACE(order);
    auto screen = scene<OrderDetailViewController>("Order", "OrderDetailViewController");
    ASSERT_TRUE(screen);
    auto row = std::make_shared<OrderListDataModel>();
    row->Id = order;
    row->ServiceType = serviceType;
    screen->setListModel(row);
    EXPECT_EQ(treesBuiltPresenting(screen), 0u);
    EXPECT_EQ(screen->ContentView->superview(), screen->view()) << "the detail shows its content";
    dismiss();
  }
}

TEST_F(RepliesReadInPlaceTest, TheOrderListBuildsNoTree) {
  auto screen = scene<OrderViewController>("Order", "OrderViewController");
  ASSERT_TRUE(screen);
  screen->setOrderType(1);
  EXPECT_EQ(treesBuiltPresenting(screen), 0u);
  EXPECT_FALSE(screen->listOfGroup(1)->dataArray.empty()) << "the list shows its orders";
}

TEST_F(RepliesReadInPlaceTest, TheSearchResultListBuildsNoTree) {
  auto search = scene<SearchController>("Search", "SearchController");
  ASSERT_TRUE(search);
  present(search);
  settle();
  auto list = scene<SearchDetailViewController>("Search", "SearchDetailViewController");
  ASSERT_TRUE(list);
  auto criteria = std::make_shared<SearchDataModel>();
  criteria->setKeyword("极品");
  criteria->setBasicType(14);
  list->setSearchModel(criteria);
  list->setIsSearch(true);
  EXPECT_EQ(treesBuiltWhile([&] {
              flow()->pushViewController(list, false);
              settle();
            }),
            0u);
  EXPECT_FALSE(list->dataArr.empty()) << "the list shows its offers";
}

// The centre itself reads the chat service's answers (the conversations and the messages waiting);
// the messages it lists come from the polls, read into the store: personal messages, broadcasts
// and the articles of a news push.
TEST_F(RepliesReadInPlaceTest, TheMessageCentreAndThePollsItShowsBuildNoTree) {
  auto centre = scene<MessageViewController>("Messages", "MessageViewController");
  ASSERT_TRUE(centre);
  EXPECT_EQ(treesBuiltPresenting(centre), 0u);
  const auto shownBefore = centre->dataArray.size();
  // Becoming active (or a push) fetches the personal messages and the broadcasts.
  EXPECT_EQ(treesBuiltWhile([&] {
              GlobalCoordinator::sharedInstance()->ReceiveRemoteNotification(platform::Value());
              settle();
            }),
            0u);
  EXPECT_GT(centre->dataArray.size(), shownBefore) << "the centre shows the messages that came";
}

}  // namespace
}  // namespace vorn::test

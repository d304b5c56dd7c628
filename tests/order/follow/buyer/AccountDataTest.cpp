/*
 * Tests the request for a bought account's data by itself, then the screen that shows that data,
 * both against the local marketplace. The request test feeds canned replies through one helper and
 * compares the resulting rows as pairs of title and content. The screen tests open an order and go
 * on to its table, the picture browser and the share sheet of the save button. The login has to
 * come before the screen opens, because the request carries the user's id. Tests that need
 * deciphered rows are skipped where DES is not available.
 */
#include "foundation/HandleHelp.h"
#include "order/follow/OrderFollowTest.h"
#include "order/follow/buyer/NetIDBuyerReginfoModel.h"
#include "order/follow/buyer/OrderExtractAccountInfoController.h"
#include "order/follow/buyer/OrderExtractIDInfoCell.h"
#include "order/follow/detail/OrderPictureBrowser.h"
#include "platform/core/DeploySettings.h"
#include "platform/crypto/Crypto.h"
#include "foundation/app/GlobalCoordinator.h"
#include "platform/drive/Driver.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "storefront/records/DataTCImagePathModel.h"

namespace vorn::test {
namespace {

using platform::Json;

constexpr const char* kMethod = "zamet.trade.id.buyerviewreginfo.get";

class AccountDataTest : public OrderFollowTest {
 protected:
  // The rows become JSON text, enciphered under the key from the deploy settings, so the request
  // has real ciphertext to decipher. A failed encipherment gives an empty text here and shows up
  // later, when the rows are compared.
  static std::string enciphered(const Json& rows) {
    return HandleHelp::encryptionStr(rows.dump(), platform::DeploySettings::shared()->string("accountDataKey")).value_or("");
  }
  // The canned reply is registered before the request runs, and it is tied to the method name, so
  // the order id ZH1 need not match anything in the reply.
  std::shared_ptr<NetIDBuyerReginfoModel> load(const Json& reply) {
    answer(kMethod, reply);
    auto request = NetRestDoBaseModel::create<NetIDBuyerReginfoModel>();
    run(request, NetIDBuyerReginfoModel::getIDReginfoParaInfoWithOrderId("ZH1"));
    return request;
  }
  static std::vector<std::pair<std::string, std::string>> rows(const NetIDBuyerReginfoModel& request) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& row : request.EncRegInfoArray) out.emplace_back(row->Key, row->Value + row->imageUrl);
    return out;
  }
  // The order id is set before the screen is presented, since showing the screen starts the load;
  // settling then lets the reply fill the table.
  std::shared_ptr<OrderExtractAccountInfoController> open(const std::string& orderId) {
    auto screen = ui::Storyboard::storyboardWithName("Order")->instantiate<OrderExtractAccountInfoController>(
        "OrderExtractAccountInfoController");
    EXPECT_TRUE(screen) << ui::Storyboard::lastError();
    screen->orderId = orderId;
    present(screen);
    settle();
    return screen;
  }
};

TEST_F(AccountDataTest, RowsFromTheEncipheredDataAndTheSellersFields) {
  if (!platform::crypto::desAvailable()) GTEST_SKIP() << "no DES here";
  using Rows = std::vector<std::pair<std::string, std::string>>;
  // An IsSucceed of 1 means failure. The server's message is empty, so the request puts in its
  // own, and the SellerQQ that came along makes no row.
  auto refused = load({{"IsSucceed", 1}, {"ErrorMessage", ""}, {"SellerQQ", "1"}});
  EXPECT_FALSE(refused->succeeded());
  EXPECT_EQ(refused->ErrorMessage.stringValue(), "帐号资料获取失败");
  EXPECT_TRUE(refused->EncRegInfoArray.empty());

  const Json two = Json::array({{{"Key", "游戏帐号"}, {"Value", "abc"}}, {{"Key", "密保问题"}, {"Value", ""}}});
  // Empty values make no row: the second enciphered row and the empty SellerTel both drop out,
  // leaving one deciphered row followed by the seller's QQ.
  auto plain = load({{"EncRegInfo", enciphered(two)}, {"SellerQQ", "12345"}, {"SellerTel", ""}});
  EXPECT_TRUE(plain->succeeded());  // no IsSucceed counts as success
  EXPECT_EQ(rows(*plain), (Rows{{"游戏帐号", "abc"}, {"卖家QQ号", "12345"}}));

  // Data that cannot be deciphered costs its own rows and nothing more; the two picture fields
  // beside it still become rows.
  auto garbled = load({{"IsSucceed", 0}, {"EncRegInfo", "00FFzz"}, {"GamePasspodImageUrl", "http://p/1.png"},
                       {"SellerIdCardImageUrl", "http://p/2.png"}});
  EXPECT_EQ(rows(*garbled), (Rows{{"密保卡", "http://p/1.png"}, {"卖家身份证", "http://p/2.png"}}));
  for (const auto& row : garbled->EncRegInfoArray)
    EXPECT_EQ(row->imageUrlList, (std::vector<std::string>{"http://p/1.png", "http://p/2.png"}));
}

TEST_F(AccountDataTest, TheBuyerReadsHisAccountFromTheMarketplaceAndSavesIt) {
  if (!platform::crypto::desAvailable()) GTEST_SKIP() << "no DES here";
  logIn();
  auto screen = open("ZH2601150004");
  EXPECT_EQ(screen->title(), "帐号资料");
  std::vector<std::string> titles;
  for (const auto& row : screen->dataSource) titles.push_back(row->Key);
  EXPECT_EQ(titles, (std::vector<std::string>{"游戏帐号", "游戏密码", "密保卡", "卖家QQ号", "卖家手机号", "卖家身份证"}));
  // The UserId is that of the logged-in user, not something the screen was given.
  EXPECT_EQ(received(kMethod).back(), Json({{"OrderId", "ZH2601150004"}, {"UserId", "10001"}}));

  // A tap on the ID card opens the browser on its second page.
  std::vector<long long> pages;
  OrderPictureBrowser::setOpener([&](const OrderPictureBrowser::Pictures& pictures, long long page,
                                     OrderPictureBrowser::PageReport) {
    EXPECT_EQ(pictures.size(), 2u);
    pages.push_back(page);
  });
  auto table = screen->tableView.lock();
  // Rows 5 and 2 are the two picture rows among the six. Tapping the later one first shows that
  // the page follows the picture and not the order of taps: row 5 gives page 1, row 2 gives page
  // 0.
  for (long row : {5L, 2L}) {
    // The row is scrolled into view first, so that the table has a cell for it to hand out.
    table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0), ui::TableViewScrollPosition::None, false);
    auto cell = std::dynamic_pointer_cast<OrderExtractIDInfoCell>(table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0)));
    ASSERT_TRUE(cell);
    cell->tapImageRespond(*cell->describeImage.lock());
  }
  EXPECT_EQ(pages, (std::vector<long long>{1, 0}));

  // Taken after the scrolling above: drawing a picture of all the rows must leave the table where
  // the buyer had it.
  const ui::Point before = table->contentOffset();
  screen->saveNativeButton.lock()->tap();
  runPending();
  auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(flow()->presentedViewController());
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->activityItems().size(), 1u) << "the picture is the sheet's only item";
  std::vector<ui::IndexPath> all;
  for (long row = 0; row < 6; ++row) all.push_back(ui::IndexPath::indexPathForRow(row, 0));
  // The height covers all six rows, including those outside the visible part of the table.
  EXPECT_EQ(sheet->activityItems()[0]->size().height, screen->tableViewAllHeightForCellIndexPaths(all));
  EXPECT_EQ(table->contentOffset().y, before.y);
}

// 保存到相册 shows the system's sheet over the data, with its save and its cancel; either closes
// it and leaves the buyer on the account data, which is the current screen again, and the save
// leaves the picture in the album.
TEST_F(AccountDataTest, TheSheetOfTheSaveOffersSaveAndCancelAndBothLeadBackToTheData) {
  if (!platform::crypto::desAvailable()) GTEST_SKIP() << "no DES here";
  logIn();
  auto screen = open("ZH2601150004");
  auto coordinator = GlobalCoordinator::sharedInstance();
  // The saved count is the album's total after the choice, so the order of the cases matters:
  // cancel runs first and finds 0, then the save makes it 1.
  struct Case {
    const char* choice;
    std::size_t saved;
  };
  for (const Case c : {Case{"取消", 0}, Case{"存储图像", 1}}) {
    SCOPED_TRACE(c.choice);
    // Cleared in each round, so that the list below holds the event of this round's tap alone.
    platform::outside::LocalAnalytics::shared()->clear();
    ASSERT_TRUE(ui::Driver::tap("saveNativeButton").ok);
    finishAnimations();
    auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(flow()->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(ui::CurrentScreen::capture().controller, sheet);
    EXPECT_EQ(coordinator->currentController.lock(), sheet) << "the sheet, once shown, is the current screen";
    EXPECT_FALSE(ui::ProgressOverlay::overlayForView(screen->view())) << "the overlay hides once the sheet shows";
    EXPECT_EQ(platform::outside::LocalAnalytics::shared()->eventIds(),
              std::vector<std::string>{"kUMUserAccountInfoSavePhotoAlbum"});
    // Both controls are looked up before one is tapped, because either tap closes the sheet.
    for (const char* control : {"存储图像", "取消"}) {
      std::string why;
      EXPECT_TRUE(ui::Driver::findOnScreen(control, &why)) << control << ": " << why;
    }

    ASSERT_TRUE(ui::Driver::tap(c.choice).ok);
    finishAnimations();
    EXPECT_FALSE(flow()->presentedViewController()) << "the sheet has gone";
    EXPECT_EQ(flow()->topViewController(), screen);
    EXPECT_EQ(ui::CurrentScreen::capture().controller, screen) << "back on the account data";
    EXPECT_EQ(coordinator->currentController.lock(), screen) << "which is the current screen again";
    ASSERT_EQ(ui::PhotoLibrary::savedImages().size(), c.saved);
    if (c.saved) {
      // The local pointer keeps the closed sheet alive, so the album's picture can be compared
      // with the very object it offered.
      EXPECT_EQ(ui::PhotoLibrary::savedImages().back(), sheet->activityItems()[0]);
    }
  }
}

// The order belongs to user 10001, so the marketplace refuses 10002. With no rows to draw, the
// save button opens no sheet.
TEST_F(AccountDataTest, SomebodyElsesAccountIsRefusedAndNothingIsSaved) {
  logIn("10002");
  auto screen = open("ZH2601150004");
  EXPECT_EQ(warning(), "无权查看该订单的帐号资料");
  EXPECT_TRUE(screen->dataSource.empty());
  screen->saveNativeButton.lock()->tap();
  runPending();
  EXPECT_FALSE(flow()->presentedViewController());
}

}  // namespace
}  // namespace vorn::test

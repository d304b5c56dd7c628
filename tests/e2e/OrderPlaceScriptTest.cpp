// The order placement roads as vorn scripts (scripts/buy-role.vorn, scan.vorn, scan-web.vorn), run by
// the vorn program against the local marketplace of the test; the test reads what each `show`
// printed and what the marketplace stored.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "RunningAppTest.h"
#include "ScreenText.h"
#include "VornProgram.h"
#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/HomeMethods.h"
#include "sim/methods/PayCodes.h"
#include "sim/methods/ReceiverInfoMethods.h"
#include "support/AppTest.h"
#include "support/qr/QRPictures.h"

namespace vorn::test {
namespace {

using nlohmann::json;

class OrderPlaceScriptTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    auto base = marketplace.start(0);
    ASSERT_TRUE(base) << marketplace.lastError();
    base_ = *base;
  }
  // Runs the script in `folder`; the screens it showed. What vorn says on the way is `notes` alone.
  std::vector<std::string> runScript(const std::string& name, const std::filesystem::path& folder,
                                     const std::string& notes = "") {
    const VornRun run = runVornScript(std::string(VORN_SCRIPTS) + "/scripts/" + name, home(), base_,
                                      marketplace.certificateAuthorities(), folder);
    out = run.out;
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, notes);
    return screens(out);
  }

  sim::Marketplace marketplace;
  std::string base_;
  std::string out;
};

TEST_F(OrderPlaceScriptTest, AGuaranteeOfferAskingRoleFieldsIsBoughtThroughTheRoleEditor) {
  const auto shown = runScript("buy-role.vorn", home());
  ASSERT_EQ(shown.size(), 5u) << out;
  // The form: no role saved for the place, the prompt.
  EXPECT_TRUE(has(shown[0], "screen: OrderFillViewController")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Label promptLabel \"填写收货信息\"")) << shown[0];
  // The editor asks the offer's five fields, the QQ number and the phone, and nothing else.
  EXPECT_TRUE(has(shown[1], "screen: WriteInfoController")) << shown[1];
  for (const char* row : {"InfoCell1", "BattleNetIdCell", "BattleNickNameCell", "RoleReputationCell", "InfoCell2", "InfoCell5",
                          "InfoCell6"})
    EXPECT_TRUE(has(shown[1], std::string("] ") + row + "\n")) << row << "\n" << shown[1];
  EXPECT_FALSE(has(shown[1], "InfoCell3")) << shown[1];
  EXPECT_FALSE(has(shown[1], "InfoCell4")) << shown[1];
  // A field missing: refused.
  EXPECT_TRUE(has(shown[2], "screen: WriteInfoController")) << shown[2];
  EXPECT_TRUE(has(shown[2], "warning: \"请完善信息\"")) << shown[2];
  // The role fills the form; the insurance is added to the total.
  EXPECT_TRUE(has(shown[3], "screen: OrderFillViewController")) << shown[3];
  EXPECT_TRUE(has(shown[3], "Label lineReceivingRole \"角色：风之子\"")) << shown[3];
  EXPECT_TRUE(has(shown[3], "Label lineBattleNickName \"战网昵称：风\"")) << shown[3];
  EXPECT_TRUE(has(shown[3], "Label contactLabel \"手机:13800000001  QQ:12345\"")) << shown[3];
  EXPECT_TRUE(has(shown[3], "Label totalPriceLabel \"2014.94\"")) << shown[3];
  // The created order opens to be paid.
  EXPECT_TRUE(has(shown[4], "screen: PaymentViewController")) << shown[4];

  json roles, order;
  marketplace.withState([&](sim::MarketplaceState& state) {
    roles = sim::roles::rolesOf(state, "10001");
    for (const auto& entry : state.collection("orders"))
      if (entry.value("BizOfferId", "") == "YX26010016") order = entry;
  });
  ASSERT_FALSE(roles.empty());
  EXPECT_EQ(roles.back()["ReceivingRole"], "风之子");
  EXPECT_EQ(roles.back()["RoleReputation"], "崇敬");
  EXPECT_EQ(roles.back()["ServiceId"], "1010201");
  ASSERT_TRUE(order.is_object()) << "the order was created";
  EXPECT_EQ(order["BuyerId"], "10001");
  EXPECT_EQ(order["BuyerGameRole"], "风之子");
  EXPECT_EQ(order["Passport"], "wind#5173");
  EXPECT_EQ(order["NickName"], "风");
  EXPECT_EQ(order["RoleGrade"], "90");
  EXPECT_EQ(order["TotalPrice"], "2014.94");
}

TEST_F(OrderPlaceScriptTest, ScannedPicturesLeadWhereTheyShould) {
  const std::string unsupported =
      "vorn: an alert came up (alert BUTTON answers it): \"\" \"抱歉，暂不支持非Vorn支付二维码\" [确定]\n";
  const auto shown = runScript("scan.vorn", home(),
                               "vorn: an alert came up (alert BUTTON answers it): \"提示\" \"没有摄像头或摄像头不可用\" [确定]\n" +
                                   unsupported + unsupported);
  ASSERT_EQ(shown.size(), 6u) << out;
  // The scan button without a camera.
  EXPECT_TRUE(has(shown[0], "screen: IndexStartViewController")) << shown[0];
  EXPECT_TRUE(has(shown[0], "alert: \"提示\" \"没有摄像头或摄像头不可用\" [确定]")) << shown[0];
  // Its scanner.
  EXPECT_TRUE(has(shown[1], "screen: QRViewController\nnav: \"扫一扫\"")) << shown[1];
  EXPECT_TRUE(has(shown[1], "Label iconLabel \"对准二维码进行扫描\"")) << shown[1];
  EXPECT_TRUE(has(shown[2], "alert: \"\" \"抱歉，暂不支持非Vorn支付二维码\" [确定]")) << shown[2];
  EXPECT_TRUE(has(shown[3], "alert: \"\" \"抱歉，暂不支持非Vorn支付二维码\" [确定]")) << shown[3];
  EXPECT_TRUE(has(shown[4], "screen: QRViewController")) << shown[4];
  EXPECT_FALSE(has(shown[4], "alert:")) << "a picture without a code changes nothing\n" << shown[4];
  // The order's payment code opens the order to pay by itself.
  EXPECT_TRUE(has(shown[5], "screen: PaymentViewController")) << shown[5];
}

TEST_F(OrderPlaceScriptTest, TheHomeScannerEntryRefusesWithoutACameraAndOpensTheScannedOrder) {
  // A home page that offers the scanner as action 146 in place of its news entry.
  marketplace.withState([](sim::MarketplaceState& state) {
    json layout = json::parse(slurp(std::string(VORN_SIM_DATA) + "/homelayout.json"));
    layout["BizResult"][1]["Element"][3] = {{"Action", 146}, {"PicUrl", "index_entry_news"}};
    sim::home::setLayout(state, layout);
  });
  const auto folder = home() / "pictures";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(writeFile(folder / "order.png", qrPicturePng(sim::paycodes::linkOf("DD2601150001", 1))));
  const auto script = home() / "entry.vorn";
  std::ofstream(script) << "include " << VORN_SCRIPTS << "/scripts/include/first-run.vorn\n"
                        << "include " << VORN_SCRIPTS << "/scripts/include/buyer-login.vorn\n"
                        << "camera none\ntap 扫一扫\nshow\nalert 确定\ncamera on\ntap 扫一扫\nshow\ncamera pictures/order.png\nshow\n";
  const VornRun run = runVornScript(script, home(), base_, marketplace.certificateAuthorities(), folder);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 3u) << run.out;
  EXPECT_TRUE(has(shown[0], "alert: \"提示\" \"没有摄像头或摄像头不可用\" [确定]")) << shown[0];
  EXPECT_TRUE(has(shown[1], "screen: QRViewController")) << shown[1];
  EXPECT_TRUE(has(shown[2], "screen: PaymentViewController")) << shown[2];
}

// The album's photos are the camera's JPEG: a photo of the payment code picked there opens the
// order to pay; one without a code says so.
TEST_F(OrderPlaceScriptTest, AJpegPhotoOfThePaymentCodeFromTheAlbumOpensItsOrderToBePaid) {
  const auto folder = home() / "pictures";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(writeFile(folder / "IMG_0001.JPG", qrPictureJpeg(sim::paycodes::linkOf("DD2601150001", 1))));
  ASSERT_TRUE(writeFile(folder / "IMG_0002.JPG", plainPictureJpeg()));
  const auto script = home() / "album.vorn";
  std::ofstream(script) << "include " << VORN_SCRIPTS << "/scripts/include/first-run.vorn\n"
                        << "include " << VORN_SCRIPTS << "/scripts/include/buyer-login.vorn\n"
                        << "tab 0\ntap QRItem\ntap albumItem\nalbum pictures/IMG_0002.JPG\nshow\nalert 确定\n"
                        << "tap albumItem\nalbum pictures/IMG_0001.JPG\nshow\n";
  const VornRun run = runVornScript(script, home(), base_, marketplace.certificateAuthorities(), folder);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 2u) << run.out;
  EXPECT_TRUE(has(shown[0], "screen: QRViewController")) << shown[0];
  EXPECT_TRUE(has(shown[0], "照片中未识别到二维码")) << shown[0];
  EXPECT_TRUE(has(shown[1], "screen: PaymentViewController")) << shown[1];
}

// A phone's camera writes photos of 48 megapixels and tens of megabytes: one of the payment code
// picked in the album opens the order to pay too.
TEST_F(OrderPlaceScriptTest, AFullResolutionPhotoOfThePaymentCodeFromTheAlbumOpensItsOrderToBePaid) {
  const auto folder = home() / "pictures";
  std::filesystem::create_directories(folder);
  const std::string& photo = phoneShotOfCode(PhoneShot::Photo48, sim::paycodes::linkOf("DD2601150001", 1));
  ASSERT_GT(photo.size(), std::size_t{20} << 20);
  ASSERT_TRUE(writeFile(folder / "IMG_0048.JPG", photo));
  const auto script = home() / "album-48.vorn";
  std::ofstream(script) << "include " << VORN_SCRIPTS << "/scripts/include/first-run.vorn\n"
                        << "include " << VORN_SCRIPTS << "/scripts/include/buyer-login.vorn\n"
                        << "tab 0\ntap QRItem\ntap albumItem\nalbum pictures/IMG_0048.JPG\nshow\n";
  const VornRun run = runVornScript(script, home(), base_, marketplace.certificateAuthorities(), folder);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 1u) << run.out;
  EXPECT_FALSE(has(shown[0], "照片中未识别到二维码")) << shown[0];
  EXPECT_TRUE(has(shown[0], "screen: PaymentViewController")) << shown[0];
}

TEST_F(OrderPlaceScriptTest, APrintedWebPaymentCodeIsLoadedAndOpensItsOrderToBePaid) {
  // The code names the page on the site's own address, which vorn reaches on the running marketplace.
  const auto shown = runScript("scan-web.vorn", home());
  ASSERT_EQ(shown.size(), 1u) << out;
  EXPECT_FALSE(has(shown[0], "抱歉，暂不支持非Vorn支付二维码")) << shown[0];
  EXPECT_TRUE(has(shown[0], "screen: PaymentViewController")) << shown[0];
}

// A marketplace run with --server prints its payment codes (and serves its pages) on its own
// address, not the deployment's: vorn takes them as the marketplace's pages.
TEST_F(OrderPlaceScriptTest, AServersOwnPaymentCodeOpensItsOrderUnderServer) {
  const std::string origin = base_.substr(0, base_.find('/', base_.find("://") + 3));
  ASSERT_NE(origin, "https://127.0.0.1:18080") << "the server runs on an address of its own";
  const auto folder = home() / "pictures";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(writeFile(folder / "own.png", qrPicturePng(sim::paycodes::pageOf(origin, "DD2601150001", 1))));
  const auto script = home() / "own-code.vorn";
  std::ofstream(script) << "include " << VORN_SCRIPTS << "/scripts/include/first-run.vorn\n"
                        << "include " << VORN_SCRIPTS << "/scripts/include/buyer-login.vorn\n"
                        << "tab 0\ncamera on\ntap QRItem\ncamera pictures/own.png\nwait 1\nshow\n";
  const VornRun run = runVornScript(script, home(), base_, marketplace.certificateAuthorities(), folder);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 1u) << run.out;
  EXPECT_FALSE(has(shown[0], "抱歉，暂不支持非Vorn支付二维码")) << shown[0];
  EXPECT_TRUE(has(shown[0], "screen: PaymentViewController")) << shown[0];
}

class MeRolesRoadTest : public RunningAppTest {};

TEST_F(MeRolesRoadTest, TheMeTabsRoleRowOpensTheUsersRoles) {
  launch();
  run("swipe scrollView left; swipe scrollView left; swipe scrollView left; tab 3; login; type userName buyer01; "
      "type userPwd Buyer#2026; tap loginButton; wait 3");
  const std::string list = run("select tableView 0 0; show");
  EXPECT_TRUE(has(list, "screen: OrderFillReceiveInfoController\nnav: \"收货信息\"")) << list;
  EXPECT_TRUE(has(list, "Table tableView 3 rows")) << list;
  EXPECT_TRUE(has(list, "Label lineReceivingRole \"角色：霜月小号\"")) << list;
  EXPECT_FALSE(has(list, "addReceiveButton")) << "nothing is added from the user centre\n" << list;
  EXPECT_TRUE(has(run("swipe tableView 0 0 left; tap 删除; show"), "Table tableView 2 rows"));
  json roles;
  marketplace->withState([&](sim::MarketplaceState& state) { roles = sim::roles::rolesOf(state, "10001"); });
  EXPECT_EQ(roles.size(), 2u);
  EXPECT_TRUE(has(run("tap backImage; show"), "screen: MeInfoCenterController"));
}

}  // namespace
}  // namespace vorn::test

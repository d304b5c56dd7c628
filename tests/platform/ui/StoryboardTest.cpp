/*
 * Checks how screens and views are built from factories registered by name. A test registers a
 * factory under a storyboard and scene name, or under a nib name, asks for it back, and looks at
 * the object made, its wake-up call and what it knows of its origin. Lookups that fail give null
 * or an empty list with a message, and scene failures also go to the error log, which the tests
 * must drain. The registrations are shared by the whole program, so the fixture removes them after
 * each test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"
#include "support/AppTest.h"

namespace {

class LoginScene : public ui::ViewController {
 public:
  bool awoke = false;
  void awakeFromNib() override { awoke = true; }
};

class BackView : public ui::View {
 public:
  bool awoke = false;
  // Weak, so the view does not keep its owner alive: the test must still hold the owner when it
  // locks this.
  std::weak_ptr<void> owner;
  void awakeFromNib() override { awoke = true; }
};

class StoryboardTest : public vorn::test::AppTest {
 protected:
  // Runs after every test, including those that registered none of these names. A test that
  // registers a new name needs it dropped here too, or later tests would find it.
  void TearDown() override {
    ui::Storyboard::unregisterScene("Main", "loginController");
    ui::Storyboard::unregisterScene("LoginAndSign", "LoginSenSMS");
    ui::Nib::unregisterNib("BackButton");
    AppTest::TearDown();
  }
};

TEST_F(StoryboardTest, ScenesComeFromTheirFactoriesAwakeAndKnowWhereTheyCameFrom) {
  ui::Storyboard::registerScene<LoginScene>("Main", "loginController");
  ui::Storyboard::registerInitialScene("Main", "loginController");
  auto main = ui::Storyboard::storyboardWithName("Main");
  auto scene = main->instantiate<LoginScene>("loginController");
  ASSERT_TRUE(scene);
  EXPECT_TRUE(scene->awoke);
  EXPECT_EQ(scene->storyboardName(), "Main");
  EXPECT_EQ(scene->storyboardIdentifier(), "loginController");
  // The first scene is still held here, so a new one cannot reuse its address and compare equal by
  // chance.
  EXPECT_NE(main->instantiate<LoginScene>("loginController"), scene) << "a new screen each time";
  EXPECT_TRUE(std::dynamic_pointer_cast<LoginScene>(main->instantiateInitialViewController()));
}

TEST_F(StoryboardTest, AnUnregisteredSceneIsAnErrorNamingItNotAnException) {
  std::string error;
  auto none = ui::Storyboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("OrderDetail", &error);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(error, "storyboard \"Order\" has no scene \"OrderDetail\"");
  EXPECT_EQ(ui::Storyboard::lastError(), error);
  // A missing scene is a fault of the registrations: it goes to the log, which fails the test
  // that met it, whether or not the caller asked for the message.
  EXPECT_EQ(platform::takeLoggedErrors(), std::vector<std::string>{error});
  // No error string is passed this time, yet both failures are logged. The earlier take emptied
  // the log, so just these two messages remain, in call order.
  EXPECT_EQ(ui::Storyboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("OrderDetail"), nullptr);
  EXPECT_EQ(ui::Storyboard::storyboardWithName("Order")->instantiateInitialViewController(), nullptr);
  EXPECT_EQ(platform::takeLoggedErrors(), (std::vector<std::string>{"storyboard \"Order\" has no scene \"OrderDetail\"",
                                                                    "storyboard \"Order\" has no initial scene"}));

  ui::Storyboard::registerScene<LoginScene>("Main", "loginController");
  // The scene exists but is no Label, so the typed lookup gives null and the message names the
  // class actually built.
  EXPECT_EQ(ui::Storyboard::storyboardWithName("Main")->instantiate<ui::Label>("loginController", &error), nullptr);
  EXPECT_EQ(error, "scene \"loginController\" of storyboard \"Main\" is a LoginScene");
  // A scene of another class is a fault of the registrations: logged as an error as well.
  EXPECT_EQ(platform::takeLoggedErrors(), std::vector<std::string>{error});
}

TEST_F(StoryboardTest, APlaceholderSceneKeepsWhatItsOpenerSets) {
  ui::Storyboard::registerPlaceholderScene("LoginAndSign", "LoginSenSMS", "LoginSenSMSController");
  auto scene = ui::Storyboard::storyboardWithName("LoginAndSign")->instantiate<ui::PlaceholderViewController>("LoginSenSMS");
  ASSERT_TRUE(scene);
  scene->setValue("phoneNum", "138****8000");
  EXPECT_EQ(scene->value("phoneNum").stringValue(), "138****8000");
  // A key that was never set reads as nil.
  EXPECT_TRUE(scene->value("SignNo").isNil());
  EXPECT_EQ(scene->className(), "LoginSenSMSController");
}

TEST_F(StoryboardTest, NibsBuildTheirViewsForTheirOwnerAndWakeThem) {
  // The factory returns the outer view alone and wakes nothing itself; the checks below show that
  // loading wakes the nested view as well.
  ui::Nib::registerNib("BackButton", [](const std::shared_ptr<void>& owner) {
    auto back = std::make_shared<BackView>();
    back->owner = owner;
    back->addSubview(std::make_shared<BackView>());
    return std::vector<std::shared_ptr<ui::View>>{back};
  });
  auto owner = std::make_shared<int>(1);
  auto back = ui::Nib::loadFirst<BackView>("BackButton", owner);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->awoke);
  EXPECT_TRUE(std::static_pointer_cast<BackView>(back->subviews()[0])->awoke);
  EXPECT_EQ(back->owner.lock(), owner);

  std::string error;
  EXPECT_TRUE(ui::Nib::loadNibNamed("Missing", nullptr, &error).empty());
  EXPECT_EQ(error, "no nib named \"Missing\"");
}

TEST_F(StoryboardTest, AControllerWithANibNameTakesItsViewFromTheNib) {
  ui::Nib::registerView<BackView>("BackButton");
  auto controller = std::make_shared<ui::ViewController>("BackButton");
  EXPECT_TRUE(std::dynamic_pointer_cast<BackView>(controller->view()));
}

}  // namespace

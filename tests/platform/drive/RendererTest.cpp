/*
 * Checks the text that Renderer makes of the screen shown, and the Driver calls that act on that
 * screen by name or title. The fixture puts LoginScreen on a navigation stack in the first of four
 * tabs, and each test changes one thing from there. Where a change needs the run loop to take
 * effect, runPending comes before the next look. What the tests then compare is the rendered
 * lines, or the texts and tap counters that LoginScreen keeps public.
 */
#include <gtest/gtest.h>

#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// Its views each stand for one case of the rendering: a placeholder, a secure text, a disabled
// button, a text that needs escaping, and a hidden view.
class LoginScreen : public ui::ViewController, public ui::TextFieldDelegate {
 public:
  std::shared_ptr<ui::TextField> userName = std::make_shared<ui::TextField>(ui::Rect{20, 80, 280, 30});
  std::shared_ptr<ui::TextField> userPwd = std::make_shared<ui::TextField>(ui::Rect{20, 120, 280, 30});
  std::shared_ptr<ui::Button> loginButton = std::make_shared<ui::Button>(ui::Rect{20, 170, 280, 44});
  std::shared_ptr<ui::Label> tip = std::make_shared<ui::Label>(ui::Rect{20, 220, 280, 40});
  std::shared_ptr<ui::Label> hiddenHint = std::make_shared<ui::Label>(ui::Rect{20, 260, 280, 20});
  // Made in viewDidLoad, so it is null until the view has been loaded.
  std::shared_ptr<ui::BarButtonItem> registerItem;
  int registerTaps = 0;
  int loginTaps = 0;

  void viewDidLoad() override {
    setTitle("登录");
    userName->setName("userName");
    userName->setPlaceholder("用户名");
    userName->setDelegate(shared(this));
    userPwd->setName("userPwd");
    userPwd->setSecureTextEntry(true);
    // Six characters, which the rendering must show as six bullets and not as the text.
    userPwd->setText("secret");
    loginButton->setName("loginButton");
    loginButton->setTitle("登录");
    // Stays disabled until the user name is typed into, so a test must type there before it can
    // tap this button.
    loginButton->setEnabled(false);
    loginButton->addTarget(this, &LoginScreen::loginClick, ui::ControlEvent::TouchUpInside);
    tip->setName("tip");
    tip->setText("a \"quoted\"\nline");
    hiddenHint->setText("never shown");
    hiddenHint->setHidden(true);
    // The order here is the order of the lines under "View" in the expected rendering.
    for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{userName, userPwd, loginButton, tip, hiddenHint}) {
      view()->addSubview(v);
    }
    registerItem = ui::BarButtonItem::withTitle("注册", ui::BarButtonItemStyle::Plain);
    // The name differs from the title so that both can be told apart: the bar renders
    // registerItem[注册], and the Driver is asked for the item by either.
    registerItem->setName("registerItem");
    registerItem->setTarget(this, &LoginScreen::registerClick);
    navigationItem()->setRightBarButtonItem(registerItem);
  }
  // Only userName has this delegate, so typing a password would not enable the button. Returning
  // true lets the typed text in.
  bool shouldChangeCharactersInRange(ui::TextField&, ui::Range, const std::string&) override {
    loginButton->setEnabled(true);
    return true;
  }
  void loginClick(ui::Button&) { ++loginTaps; }
  void registerClick() { ++registerTaps; }
};

class RendererTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    login = std::make_shared<LoginScreen>();
    auto home = ui::NavigationController::withRoot(login);
    // Set apart from the screen's own title: the navigation bar reads 登录 while the tab reads 首页.
    home->tabBarItem()->setTitle("首页");
    std::vector<std::shared_ptr<ui::ViewController>> list{home};
    // With home at index 0, these take 1 to 3, so 消息 is the tab that the tests reach as "2".
    for (const char* title : {"分类", "消息", "我的"}) {
      auto tab = std::make_shared<ui::ViewController>();
      tab->setTitle(title);
      list.push_back(tab);
    }
    tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers(list);
    window = ui::Window::makeKeyWindowWithRoot(tabs);
    runPending();
  }
  std::shared_ptr<LoginScreen> login;
  std::shared_ptr<ui::TabBarController> tabs;
  std::shared_ptr<ui::Window> window;
};

TEST_F(RendererTest, RendersTheScreenItsBarsItsShownViewsAndTheAlertOnTop) {
  // A dot on tab 2, where the app puts it: x = ceil(320 * 2.6 * 0.25), y = ceil(49 * 0.1).
  auto dot = std::make_shared<ui::View>(ui::Rect{208, 5, 9, 9});
  dot->setTag(3002);
  // Four tabs share 320 points, 80 each, so tab 2 spans x 160 to 240. The dot at x 208 falls
  // inside it, which is why • follows [消息].
  tabs->tabBar()->addSubview(dot);
  ui::AlertView::make("", "很抱歉", nullptr, "确定")->show();

  // Compared as one whole string, so order, indentation and absence count too: hiddenHint has no
  // line, an empty text or alert title still shows its quotes, and * marks the selected tab.
  EXPECT_EQ(ui::Renderer::render(),
            "screen: LoginScreen\n"
            "nav: \"登录\" right: registerItem[注册]\n"
            "  View\n"
            "    TextField userName \"\" placeholder \"用户名\"\n"
            "    TextField userPwd \"••••••\" secure\n"
            "    Button loginButton \"登录\" disabled\n"
            "    Label tip \"a \\\"quoted\\\"\\nline\"\n"
            "tabs: [首页]* [分类] [消息]• [我的]\n"
            "alert: \"\" \"很抱歉\" [确定]\n");
}

TEST_F(RendererTest, PushedScreenShowsTheBackItemAndHidesTheTabBarWhenItAsks) {
  auto detail = std::make_shared<ui::ViewController>();
  detail->setTitle("详情");
  // This is why the rendering expected below has no "tabs:" line.
  detail->setHidesBottomBarWhenPushed(true);
  login->navigationController()->pushViewController(detail, true);
  runPending();
  EXPECT_EQ(ui::Renderer::render(),
            "screen: ViewController\n"
            "nav: \"详情\" back: [‹ 登录]\n"
            "  View\n");
  ASSERT_TRUE(ui::Driver::back());
  runPending();
  EXPECT_EQ(ui::CurrentScreen::capture().controller, login);

  // A title with a line break stays on the bar's one line, as the back item and as a bar item.
  login->setTitle("登\n录");
  // Given no name, so the bar shows the bare [完\t成]. Both changes come before the push, as the
  // back item takes its title from the screen underneath.
  login->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle("完\t成", ui::BarButtonItemStyle::Plain));
  login->navigationController()->pushViewController(detail, false);
  runPending();
  EXPECT_EQ(ui::Renderer::render(), "screen: ViewController\nnav: \"详情\" back: [‹ 登\\n录]\n  View\n");
  ASSERT_TRUE(ui::Driver::back());
  runPending();
  EXPECT_NE(ui::Renderer::render().find(" right: [完\\t成]\n"), std::string::npos) << ui::Renderer::render();
}

TEST_F(RendererTest, LinesOfOtherFacilitiesAndViewsOnTheWindowComeAfterTheScreen) {
  class WarningBar : public ui::View {
   public:
    // Fills in the whole line itself, so the rendering shows this text in place of a class name
    // and a name.
    void describe(ui::ViewDescription& d) const override { d.line = "warning: \"请输入用户名\""; }
  };
  // Added to the window and not to the screen's view, so its line follows all of the screen's
  // lines.
  window->addSubview(std::make_shared<WarningBar>());
  ui::Renderer::setOverlaySource("test", [](std::vector<std::string>& lines) { lines.push_back("toast: \"登录成功\" \"\""); });
  auto lines = ui::Renderer::renderLines();
  // Removed before the assertions, because a failing ASSERT leaves the test at once and the source
  // would stay registered for later tests.
  ui::Renderer::removeOverlaySource("test");
  // The size is unsigned: with fewer than two lines, size() - 2 below would wrap round to a huge
  // index.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "warning: \"请输入用户名\"");
  EXPECT_EQ(lines.back(), "toast: \"登录成功\" \"\"");
}

TEST_F(RendererTest, AKeyWindowWithoutAScreenShowsOverTheMainWindowsScreen) {
  auto popover = std::make_shared<ui::Window>();
  popover->setWindowLevel(ui::kWindowLevelAlert);
  auto panel = std::make_shared<ui::Label>(ui::Rect{0, 0, 100, 30});
  panel->setName("popoverText");
  panel->setText("选择");
  popover->addSubview(panel);
  // The popover is now the key window but has no root controller, so the rendering still starts
  // from LoginScreen and adds the label as an "over:" line.
  popover->makeKeyAndVisible();
  auto lines = ui::Renderer::renderLines();
  EXPECT_EQ(lines.front(), "screen: LoginScreen");
  EXPECT_EQ(lines.back(), "over: Label popoverText \"选择\"");
  popover->setHidden(true);
  EXPECT_EQ(ui::Renderer::renderLines().back(), "tabs: [首页]* [分类] [消息] [我的]");
}

TEST_F(RendererTest, DriverFindsViewsByNameOrShownTitleAndNamesWhatItCannotFind) {
  EXPECT_FALSE(ui::Driver::tap("loginButton")) << "disabled";
  // The typing asks the field's delegate, which enables loginButton; without it the tap on 登录
  // below would fail as the one above did.
  ASSERT_TRUE(ui::Driver::type("userName", "zhang"));
  EXPECT_EQ(login->userName->text(), "zhang");
  ASSERT_TRUE(ui::Driver::tap("登录"));
  EXPECT_EQ(login->loginTaps, 1);
  ASSERT_TRUE(ui::Driver::tap("注册"));
  // The same item as 注册, now by its name, hence two taps counted.
  ASSERT_TRUE(ui::Driver::tap("registerItem"));
  EXPECT_EQ(login->registerTaps, 2);
  ASSERT_TRUE(ui::Driver::clear("userName"));
  EXPECT_EQ(login->userName->text(), "");

  auto missing = ui::Driver::tap("nothing-here");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.error, "nothing named or titled \"nothing-here\" on LoginScreen, nor below the fold");
  // The view exists but is of the wrong kind, so the error says what it is instead of that nothing
  // was found.
  auto notAField = ui::Driver::type("loginButton", "x");
  EXPECT_EQ(notAField.error, "loginButton is a Button, not a text field");

  login->view()->endEditing(true);  // the keyboard, which lies over the tab bar, put away
  // A number is taken as an index from 0, other text as a tab's title. "9" below matches neither,
  // as there are four tabs.
  ASSERT_TRUE(ui::Driver::tab("2"));
  runPending();
  EXPECT_EQ(tabs->selectedIndex(), 2u);
  ASSERT_TRUE(ui::Driver::tab("首页"));
  EXPECT_FALSE(ui::Driver::tab("9"));
}

TEST_F(RendererTest, DriverTypesIntoAFieldThatIsTheNavigationBarsTitleView) {
  auto field = std::make_shared<ui::TextField>(ui::Rect{15, 5, 240, 32});
  field->setName("searchField");
  login->navigationItem()->setTitleView(field);
  runPending();
  // A folded-away view of the same name on the screen does not hide the one that shows.
  auto folded = std::make_shared<ui::TextField>(ui::Rect{0, 300, 100, 30});
  folded->setName("searchField");
  // Not hidden by setHidden: an alpha of 0 alone must be enough for the Driver to pass it over.
  folded->setAlpha(0);
  login->view()->addSubview(folded);
  ASSERT_TRUE(ui::Driver::type("searchField", "极品"));
  EXPECT_EQ(field->text(), "极品");
  EXPECT_EQ(folded->text(), "");
  ASSERT_TRUE(ui::Driver::pressReturn("searchField"));
  // A screen without that bar does not reach it.
  field->resignFirstResponder();  // the keyboard, which lies over the tab bar, put away
  ASSERT_TRUE(ui::Driver::tab("2"));
  runPending();
  EXPECT_FALSE(ui::Driver::type("searchField", "x"));
}

// The button outlives the screen it reports to. A tap on it must still count as a tap.
TEST_F(RendererTest, ATargetThatIsGoneIsNotCalled) {
  auto button = std::make_shared<ui::Button>();
  {
    auto screen = std::make_shared<LoginScreen>();
    // Called for its effect: it loads the view, and viewDidLoad is what adds the screen as the
    // button's target.
    screen->view();
    button = screen->loginButton;
    // viewDidLoad left it disabled, and a disabled button would refuse the tap for the wrong
    // reason.
    button->setEnabled(true);
  }
  ui::Window::keyWindow()->addSubview(button);
  EXPECT_TRUE(button->tap());  // nothing to call, nothing crashes
}

}  // namespace

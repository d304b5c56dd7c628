// A field a finger taps keeps the keyboard and lies above it, at each phone width, on the screens
// whose list or panel changes with the keyboard (the order forms, the receiving-role editor, the
// game chooser, the chat and feedback bars, the payment and account-data sheets): tapped with the
// keyboard down (swiped into view first where it lies beyond the fold), the screen left to answer
// the keyboard for a second of the app's clock, the field is still being edited, it (a text view's
// caret line) lies whole on the screen above the keyboard, and a typed key reaches it.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "RunningAppTest.h"
#include "platform/drive/Driver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

struct Form {
  const char* name;
  const char* user;     // the seeded user logged in (none: nobody)
  const char* opening;  // the vorn commands that open it
  std::vector<std::string> fields;
  std::function<void(sim::MarketplaceState&)> prepare;
};

const std::vector<Form>& forms() {
  static const std::vector<Form> list = {
      {"GoodsOrderQuickLogin", nullptr, "open \"bVorn://GoodDetail?id=YX26010016&ServiceType=1\"; tap paymentButton",
       {"mobileTextField", "smsCodeTextField"}, nullptr},
      {"AccountOrderContacts", "10001", "open \"bVorn://GoodDetail?id=YX26010001&ServiceType=5\"; tap paymentButton",
       {"Row[2,0]/strTextField", "Row[2,1]/strTextField"}, nullptr},
      {"PointCardOrder", "10001", "open \"bVorn://CardOrder?id=DK26010001&Type=3&GameId=105\"",
       {"accountValue", "gameUserNameValue", "userPhoneNumberValue"}, nullptr},
      {"PointCardOrderWithPassword", "10001", "open \"bVorn://CardOrder?id=DK26010005&Type=3&GameId=110\"",
       {"gameTempPwdValue", "userPhoneNumberValue"}, nullptr},
      // Every field the editor has, asked by the offer.
      {"ReceivingRoleEditor", "10001",
       "open \"bVorn://GoodDetail?id=YX26010016&ServiceType=1\"; tap paymentButton; select tableView 1 0",
       {"InfoText1", "BattleNetIdText", "BattleNickNameText", "RoleReputationText", "InfoText2", "InfoText3", "InfoText4",
        "InfoText5", "InfoText6"},
       [](sim::MarketplaceState& state) {
         for (auto& entry : state.collection("roleforms"))
           if (entry.value("OfferNo", "") == "YX26010016")
             entry["RoleFields"] = {"ReceivingRole", "BattleNetId", "BattleNickName", "RoleReputation",
                                    "RoleGrade",     "RoleId",      "GameAccount"};
       }},
      {"GameChooserSearch", nullptr, "tap 选择商品", {"searchBar"}, nullptr},
      {"ChatBar", "10001", "tab 消息; tap 客服", {"inputTextView"}, nullptr},
      {"FeedbackBar", "10001", "tab 我的; select tableView 3 1", {"inputTextView"}, nullptr},
      {"PaymentPassword", "10001", "open \"bVorn://LoKitQR?OrderId=2026121300104&ServiceType=1\"; tap accountButton",
       {"textField"}, nullptr},
      // seller02 pays an order of its own, which an SMS code confirms.
      {"PaymentSmsCode", "10002",
       "open \"bVorn://LoKitQR?OrderId=DD2601150008&ServiceType=1\"; tap accountButton; tap sendSmsButton",
       {"smsCodeTextField"}, nullptr},
      {"AccountDataPassword", "10001", "tab 我的; tap orderButton201; select tableView 2 0; tap orderStatusButton",
       {"textField"}, nullptr},
  };
  return list;
}

class TappedFieldsTest : public RunningAppTest, public ::testing::WithParamInterface<std::tuple<std::size_t, int>> {
 protected:
  const Form& form() const { return forms()[std::get<0>(GetParam())]; }

  void open() {
    launch(std::get<1>(GetParam()));
    run("swipe scrollView left; swipe scrollView left; swipe scrollView left");
    if (const char* user = form().user) {
      std::string token;
      std::string name;
      marketplace->withState([&](sim::MarketplaceState& state) {
        token = state.logIn(user);
        for (const auto& seeded : state.collection("users"))
          if (seeded.value("UserID", "") == user) name = seeded.value("UserName", "");
      });
      NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, name, user);
      interpreter->settle();
    }
    if (form().prepare) marketplace->withState(form().prepare);
    run(form().opening);
  }
  // Whether the view the key names is on the screen and being edited.
  static bool editing(const std::string& key) {
    auto responder = ui::Keyboard::firstResponder();
    return responder && responder == ui::Driver::findOnScreen(key);
  }
  // The keyboard put away, and the screen's answer to it let run.
  void putKeyboardAway() {
    if (auto responder = ui::Keyboard::firstResponder()) {
      if (!responder->resignFirstResponder()) responder->forceResignFirstResponder();
    }
    run("wait 1");
  }

  // What is typed into the view being edited: a field's text, a text view's.
  static std::string textOf(const ui::View& view) {
    if (auto* field = dynamic_cast<const ui::TextField*>(&view)) return field->text();
    if (auto* text = dynamic_cast<const ui::TextView*>(&view)) return text->text();
    return "";
  }
  // The view being edited is the one tapped, with the keyboard up; it (a text view's caret line)
  // lies whole on the screen and above the keyboard (so does a field's caret, which stands within it).
  ::testing::AssertionResult editedAboveTheKeyboard(const std::string& key) {
    ui::Window::layoutAndDisplayAll();
    auto field = ui::Keyboard::firstResponder();
    if (!editing(key))
      return ::testing::AssertionFailure() << key << " is not being edited, or not on the screen (the first responder is "
                                           << (field ? field->name() : "none") << "): " << run("show");
    if (!ui::Keyboard::isVisible()) return ::testing::AssertionFailure() << "the keyboard is down";
    auto text = std::dynamic_pointer_cast<ui::TextView>(field);
    const ui::Rect part = text ? text->caretLineRect() : field->bounds();
    if (text && (part.minY() < text->bounds().minY() - 1e-6 || part.maxY() > text->bounds().maxY() + 1e-6))
      return ::testing::AssertionFailure() << "the caret's line is scrolled out of " << key;
    const ui::Rect whole = field->convertRect(part, nullptr);
    const auto shown = ui::onScreenRect(*field, part);
    const double keyboardTop = ui::Keyboard::frame().minY();
    constexpr double kSlack = 1e-6;
    if (!shown || shown->height() < whole.height() - kSlack || shown->width() < whole.width() - kSlack)
      return ::testing::AssertionFailure() << key << " lies at y " << whole.minY() << "–" << whole.maxY()
                                           << ", of which the screen shows "
                                           << (shown ? std::to_string(shown->height()) : std::string("nothing"));
    if (whole.maxY() > keyboardTop + kSlack)
      return ::testing::AssertionFailure() << key << " lies at y " << whole.minY() << "–" << whole.maxY()
                                           << ", the keyboard's top at " << keyboardTop;
    return ::testing::AssertionSuccess();
  }
};

TEST_P(TappedFieldsTest, ATappedFieldKeepsTheKeyboardAndLiesAboveIt) {
  open();
  for (const auto& key : form().fields) {
    SCOPED_TRACE(key);
    // A panel that gives its field the keyboard as it opens (the payment's) is left as it is.
    if (!editing(key)) {
      putKeyboardAway();
      run("at-once tap " + key);
    }
    run("wait 1");
    EXPECT_TRUE(editedAboveTheKeyboard(key));
    auto field = ui::Keyboard::firstResponder();
    if (!field) continue;
    const std::string before = textOf(*field);
    run("type " + key + " 1");
    EXPECT_NE(textOf(*field), before) << "the typed key reached " << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, TappedFieldsTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, forms().size()), ::testing::Values(320, 375, 414)),
                         [](const auto& info) {
                           return std::string(forms()[std::get<0>(info.param)].name) + "At" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace vorn::test

// The field pass names the fault it is there for, planted in a screen of its own: the numbers asked
// before fill the field whatever it holds, over a number the finger typed meanwhile. The sound form
// of the same screen, which keeps the field as the app's screens do, draws no complaint.
#include <memory>
#include <string>
#include <vector>

#include "HeldFields.h"
#include "foundation/app/AskedFields.h"
#include "foundation/app/BaseViewController.h"
#include "net/NetRestDoBaseModel.h"
#include "net/ScreenRequests.h"
#include "platform/core/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "sim/Method.h"

namespace vorn::test {
namespace {

constexpr const char* kPlantedNumbers = "zamet.test.numbers";

// The numbers recharged before: the first is filled in.
class PlantedNumbers : public NetRestDoBaseModel {
 public:
  std::string first;
  void configMutablePamas() override {
    method = kPlantedNumbers;
    vers = "1.0";
  }
  void downFinishConfigDataWith(const platform::Value& reply) override {
    first = reply["BizResult"]["Numbers"][0].stringValue();
  }
};

sim::Reply plantedNumbers(sim::Call&) { return sim::Reply::ok({{"Numbers", nlohmann::json::array({"13800138000"})}}); }

// A number field and a button that asks the numbers before, with no overlay: the field stays in
// reach meanwhile. The fault planted fills the field whatever it holds.
class PlantedNumberScreen : public BaseViewController {
 public:
  bool fillsWhateverItHolds = false;

  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    field_ = std::make_shared<ui::TextField>(ui::Rect{10, 10, 300, 30});
    field_->setName("plantedNumber");
    field_->setKeyboardType(ui::KeyboardType::NumberPad);
    view()->addSubview(field_);
    auto button = ui::Button::outlet(ui::Rect{10, 60, 300, 40});
    button->setName("plantedAsk");
    button->setTitle("最近充值");
    button->addTarget(this, &PlantedNumberScreen::ask, ui::ControlEvent::TouchUpInside);
    view()->addSubview(button);
  }

 private:
  void ask() {
    auto request = NetRestDoBaseModel::create<PlantedNumbers>();
    const auto asked = AskedFields::now({AskedFields::textOf(field_)});
    const bool planted = fillsWhateverItHolds;
    startScreenRequest(*this, request, platform::Value(nlohmann::json::object()),
                       [asked, planted](PlantedNumberScreen& screen, const std::shared_ptr<PlantedNumbers>& reply) {
                         if (planted || asked.stand()) screen.field_->setText(reply->first);
                       });
  }

  std::shared_ptr<ui::TextField> field_;
};

class HeldFieldsPlantedTest : public HeldFieldsTest {
 protected:
  void SetUp() override {
    HeldFieldsTest::SetUp();
    marketplace->registerMethod(kPlantedNumbers, "1.0", plantedNumbers);
  }
  // The planted screen, pushed on the home tab's stack as a screen of the app would be.
  void plant(bool fillsWhateverItHolds) {
    beforeRoad = [this, fillsWhateverItHolds] {
      auto screen = std::make_shared<PlantedNumberScreen>();
      screen->fillsWhateverItHolds = fillsWhateverItHolds;
      const auto shown = ui::CurrentScreen::capture();
      ASSERT_TRUE(shown.navigation);
      shown.navigation->pushViewController(screen, true);
      interpreter->settle();
    };
  }
};

// Named where the reply comes; a reply dropped or refused fills nothing in either form.
TEST_F(HeldFieldsPlantedTest, ANumberFilledOverTheOneTypedIsNamed) {
  const std::vector<HeldFieldRoad> planted{{"a number typed while the numbers before are on their way", kPlantedNumbers,
                                            Login::None, "", "tap plantedAsk", "type plantedNumber 13612345678",
                                            "expect plantedNumber \"13612345678\""}};
  for (const bool fills : {true, false}) {
    plant(fills);
    for (const auto& heldCase : heldFieldCases(planted)) {
      SCOPED_TRACE(std::string(fills ? "filled whatever it holds, " : "the sound screen, ") + "the reply " +
                   outcomeName(heldCase.outcome));
      expectNamed(walkField(heldCase), fills && heldCase.outcome == Outcome::Release ? 'f' : 0);
    }
  }
}

}  // namespace
}  // namespace vorn::test

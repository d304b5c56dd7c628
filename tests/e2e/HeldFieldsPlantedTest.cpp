// The field pass names the faults it is there for, planted in a screen of its own: the numbers asked
// before fill the field whatever it holds, over a number the finger typed meanwhile or before; or
// while it holds what it held when they were asked, over a number typed before the ask. The sound
// form of the same screen, which keeps the field as the app's screens do, draws no complaint.
#include <memory>
#include <string>
#include <vector>

#include "HeldFields.h"
#include "foundation/app/AskedFields.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/FilledField.h"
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

// How the planted screen fills its field with the first of the numbers.
enum class Fill {
  WhateverItHolds,  // a fault: over any number typed
  AsAsked,          // a fault: while it holds what it held when they were asked
  Sound,            // while it is empty or holds what the numbers put there
};

// A number field and a button that asks the numbers before, with no overlay: the field stays in
// reach meanwhile.
class PlantedNumberScreen : public BaseViewController {
 public:
  Fill fill = Fill::Sound;

  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    field_ = std::make_shared<ui::TextField>(ui::Rect{10, 10, 300, 30});
    field_->setName("plantedNumber");
    field_->setKeyboardType(ui::KeyboardType::NumberPad);
    view()->addSubview(field_);
    number_ = FilledField(AskedFields::textOf(field_));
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
    const Fill fill = this->fill;
    startScreenRequest(*this, request, platform::Value(nlohmann::json::object()),
                       [asked, fill](PlantedNumberScreen& screen, const std::shared_ptr<PlantedNumbers>& reply) {
                         const auto put = [&] { screen.field_->setText(reply->first); };
                         if (fill == Fill::Sound) screen.number_.fill(put);
                         else if (fill == Fill::WhateverItHolds || asked.stand()) put();
                       });
  }

  std::shared_ptr<ui::TextField> field_;
  FilledField number_;
};

class HeldFieldsPlantedTest : public HeldFieldsTest {
 protected:
  void SetUp() override {
    HeldFieldsTest::SetUp();
    marketplace->registerMethod(kPlantedNumbers, "1.0", plantedNumbers);
  }
  // The planted screen, pushed on the home tab's stack as a screen of the app would be.
  void plant(Fill fill) {
    beforeRoad = [this, fill] {
      auto screen = std::make_shared<PlantedNumberScreen>();
      screen->fill = fill;
      const auto shown = ui::CurrentScreen::capture();
      ASSERT_TRUE(shown.navigation);
      shown.navigation->pushViewController(screen, true);
      interpreter->settle();
    };
  }
};

// Named where the reply comes; a reply dropped or refused fills nothing in any form.
TEST_F(HeldFieldsPlantedTest, ANumberFilledOverTheOneTypedIsNamed) {
  const std::string holds = "expect plantedNumber \"13612345678\"";
  const std::vector<HeldFieldRoad> planted{
      {"a number typed while the numbers before are on their way", kPlantedNumbers, Login::None, "", "tap plantedAsk",
       "type plantedNumber 13612345678", holds},
      {"a number typed before the numbers are asked", kPlantedNumbers, Login::None, "type plantedNumber 13612345678",
       "tap plantedAsk", "", holds}};
  struct Form {
    Fill fill;
    const char* name;
    bool typedMeanwhile;  // the fault shows over a number typed meanwhile
    bool typedBefore;     // over one typed before the ask
  };
  const Form forms[] = {{Fill::WhateverItHolds, "filled whatever it holds", true, true},
                        {Fill::AsAsked, "filled while it holds what it held when asked", false, true},
                        {Fill::Sound, "the sound screen", false, false}};
  for (const Form& form : forms) {
    plant(form.fill);
    for (const auto& heldCase : heldFieldCases(planted)) {
      SCOPED_TRACE(std::string(form.name) + ", " + heldCase.road->name + ", the reply " + outcomeName(heldCase.outcome));
      const bool shows = heldCase.road == &planted[0] ? form.typedMeanwhile : form.typedBefore;
      expectNamed(walkField(heldCase), shows && heldCase.outcome == Outcome::Release ? 'f' : 0);
    }
  }
}

}  // namespace
}  // namespace vorn::test

#include "vorn/RechargeCommands.h"

#include <nlohmann/json.hpp>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "recharge/pickers/CategoryChooseController.h"
#include "recharge/requests/NetPointCardModel.h"
#include "vorn/Interpreter.h"

namespace vorn::cli {

namespace {

bool showCategories(std::string& error) {
  auto shown = ui::CurrentScreen::capture().controller;
  auto delegate = std::dynamic_pointer_cast<CategoryChooseDelegate>(shown);
  if (!delegate || !shown->navigationController()) {
    error = (shown ? shown->className() : std::string("no screen")) + " takes no chosen game";
    return false;
  }
  auto request = NetRestDoBaseModel::create<NetPointCardModel>();
  request->view = shown->view();
  std::weak_ptr<ui::ViewController> weak = shown;
  request->modelLoadInfoWithPamaInfo(
      platform::Value(nlohmann::json::object()),
      [weak, request] {
        auto screen = weak.lock();
        if (!screen || !request->isExistGame) return;
        auto chooser = std::make_shared<CategoryChooseController>();
        chooser->dataArr.assign(request->dataModel.begin(), request->dataModel.end());
        chooser->titles = "游戏";
        chooser->delegate = std::dynamic_pointer_cast<CategoryChooseDelegate>(screen);
        if (auto nav = screen->navigationController()) nav->pushViewController(chooser, false);
      },
      nullptr);
  return true;
}

}  // namespace

void registerRechargeCommands() {
  Interpreter::registerCommand("categories", [](Interpreter&, const Interpreter::Call&, std::string& error) {
    return showCategories(error);
  });
}

}  // namespace vorn::cli

#include "vorn/RechargeCommands.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/ui/Contacts.h"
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

// Adds a property to the person of that name, who is made when the address book has none.
void addProperty(const std::string& name, ui::ContactProperty property) {
  std::vector<ui::Contact> people = ui::AddressBook::contacts();
  auto person = std::find_if(people.begin(), people.end(), [&](const ui::Contact& c) { return c.name == name; });
  if (person == people.end()) {
    people.push_back({name, {}});
    person = std::prev(people.end());
  }
  person->properties.push_back(std::move(property));
  ui::AddressBook::setContacts(std::move(people));
}

bool contacts(const Interpreter::Call& call, std::string& error) {
  const char* usage = "usage: contacts allow|deny|ask|clear, contacts add NAME NUMBER [LABEL], contacts email NAME ADDRESS";
  const auto& words = call.words;
  if (words.empty()) {
    error = usage;
    return false;
  }
  const std::string& what = words[0];
  if (what == "allow" || what == "deny" || what == "ask") {
    ui::AddressBook::setAuthorizationStatus(what == "allow"  ? ui::ContactsAuthorizationStatus::Authorized
                                            : what == "deny" ? ui::ContactsAuthorizationStatus::Denied
                                                             : ui::ContactsAuthorizationStatus::NotDetermined);
    return true;
  }
  if (what == "clear") {
    ui::AddressBook::setContacts({});
    return true;
  }
  if (what == "add" && (words.size() == 3 || words.size() == 4)) {
    addProperty(words[1], {ui::ContactProperty::Kind::Phone, words.size() == 4 ? words[3] : "手机", words[2]});
    return true;
  }
  if (what == "email" && words.size() == 3) {
    addProperty(words[1], {ui::ContactProperty::Kind::Email, "邮件", words[2]});
    return true;
  }
  error = usage;
  return false;
}

}  // namespace

void registerRechargeCommands() {
  Interpreter::registerCommand("contacts", [](Interpreter&, const Interpreter::Call& call, std::string& error) {
    return contacts(call, error);
  });
  Interpreter::registerCommand("categories", [](Interpreter&, const Interpreter::Call&, std::string& error) {
    return showCategories(error);
  });
}

}  // namespace vorn::cli

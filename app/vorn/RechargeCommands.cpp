/*
 * Adds two commands that set up what the recharge pages need: one edits the system's address book,
 * the other brings up the game chooser. For contacts, contactsForm admits the valid word patterns
 * and the function contacts then acts on them without testing again. For categories, the screen
 * shown is checked first, then the games are requested, and the chooser is pushed from the
 * request's callback. A true result there means that the request was started, not that the chooser
 * is up.
 */
#include "vorn/RechargeCommands.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/drive/Renderer.h"
#include "platform/ui/Contacts.h"
#include "platform/ui/NavigationController.h"
#include "recharge/pickers/CategoryChooseController.h"
#include "recharge/requests/NetPointCardModel.h"
#include "vorn/Interpreter.h"

namespace vorn::cli {

namespace {

bool showCategories(std::string& error) {
  auto shown = ui::CurrentScreen::capture().controller;
  // With no screen the cast gives null as well, so the test below stops before it touches the
  // screen; the error line then picks its wording for either case.
  auto delegate = std::dynamic_pointer_cast<CategoryChooseDelegate>(shown);
  if (!delegate || !shown->navigationController()) {
    error = (shown ? shown->className() : std::string("no screen")) + " takes no chosen game";
    return false;
  }
  auto request = NetRestDoBaseModel::create<NetPointCardModel>();
  request->view = shown->view();
  // Weak, so that the pending request does not keep a screen alive which has been closed
  // meanwhile; the request itself is captured by value and so lives until its callback is done
  // with it.
  std::weak_ptr<ui::ViewController> weak = shown;
  request->modelLoadInfoWithPamaInfo(
      platform::Value(nlohmann::json::object()),
      [weak, request] {
        auto screen = weak.lock();
        // If the screen is gone, or the reply brought no games, nothing is pushed.
        if (!screen || !request->isExistGame) return;
        auto chooser = std::make_shared<CategoryChooseController>();
        chooser->dataArr.assign(request->dataModel.begin(), request->dataModel.end());
        chooser->titles = "游戏";
        chooser->delegate = std::dynamic_pointer_cast<CategoryChooseDelegate>(screen);
        // Asked for again, because the screen may have left its navigation stack while the request
        // was under way.
        if (auto nav = screen->navigationController()) nav->pushViewController(chooser, false);
      },
      nullptr);
  return true;
}

// Adds a property to the person of that name, who is made when the address book has none.
void addProperty(const std::string& name, ui::ContactProperty property) {
  // Edits a list of its own and puts the whole list back at the end; the address book sees no
  // change before setContacts.
  std::vector<ui::Contact> people = ui::AddressBook::contacts();
  // The name must match exactly, and the first match is taken. A number and then an e-mail address
  // added for one name end up as two properties of one person.
  auto person = std::find_if(people.begin(), people.end(), [&](const ui::Contact& c) { return c.name == name; });
  if (person == people.end()) {
    people.push_back({name, {}});
    // push_back may move the elements, so the iterator is taken afresh from the new end.
    person = std::prev(people.end());
  }
  person->properties.push_back(std::move(property));
  ui::AddressBook::setContacts(std::move(people));
}

bool contactsForm(const Interpreter::Call& call, std::string& error) {
  const auto& words = call.words;
  // An empty command gives an empty word, which matches no form and falls through to the usage
  // text.
  const std::string what = words.empty() ? std::string() : words[0];
  if ((what == "allow" || what == "deny" || what == "ask" || what == "clear") && words.size() == 1) return true;
  if (what == "add" && (words.size() == 3 || words.size() == 4)) return true;
  if (what == "email" && words.size() == 3) return true;
  error = "usage: contacts allow|deny|ask|clear, contacts add NAME NUMBER [LABEL], contacts email NAME ADDRESS";
  return false;
}

// Relies on contactsForm: words[0] exists, and words[1] and words[2] exist for add and email.
void contacts(const Interpreter::Call& call) {
  const auto& words = call.words;
  const std::string& what = words[0];
  if (what == "allow" || what == "deny" || what == "ask") {
    ui::AddressBook::setAuthorizationStatus(what == "allow"  ? ui::ContactsAuthorizationStatus::Authorized
                                            : what == "deny" ? ui::ContactsAuthorizationStatus::Denied
                                                             : ui::ContactsAuthorizationStatus::NotDetermined);
  } else if (what == "clear") {
    ui::AddressBook::setContacts({});
  } else if (what == "add") {
    // "add NAME NUMBER LABEL" has four words counting "add", so the label is words[3]; with three
    // words the default label is used.
    addProperty(words[1], {ui::ContactProperty::Kind::Phone, words.size() == 4 ? words[3] : "手机", words[2]});
  } else {
    // Only email is left here, since the form check admits no other word.
    addProperty(words[1], {ui::ContactProperty::Kind::Email, "邮件", words[2]});
  }
}

}  // namespace

// The contacts handler can return true at once, because wrong words were already refused by its
// check.
void registerRechargeCommands() {
  Interpreter::registerCommand("contacts", [](Interpreter&, const Interpreter::Call& call, std::string&) {
    contacts(call);
    return true;
  }, {"contacts allow|deny|ask|clear | contacts add NAME NUMBER [LABEL] | contacts email NAME ADDRESS",
      "The phone's address book: the answer the device gives when the app asks for the contacts\n"
      "(allow, deny: the user refused; ask: the system asks in an alert, as on a first request), an\n"
      "empty book (clear), a phone number or e-mail address of a person."},
      false, contactsForm);
  Interpreter::registerCommand("categories", [](Interpreter&, const Interpreter::Call&, std::string& error) {
    return showCategories(error);
  }, {"categories",
      "Pushes the game chooser over the screen shown, with the games that sell point cards and that\n"
      "screen as its delegate (the point-card recharge page takes a chosen game)."},
      false, Interpreter::noArguments("categories"), Interpreter::touchesScreen());
}

}  // namespace vorn::cli

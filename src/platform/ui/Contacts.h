#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"

namespace ui {

// The phone's contacts, as far as the app uses them: the user's permission, the people with
// their properties, and the system's people picker. Here the address book is a list that tests
// and `vorn` fill; resetAll() empties it and forgets the permission. Main run loop only.
enum class ContactsAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

struct ContactProperty {
  enum class Kind { Phone, Email };
  Kind kind = Kind::Phone;
  std::string label;  // "手机", "住宅", ...
  std::string value;  // as written in the address book
};

struct Contact {
  std::string name;
  std::vector<ContactProperty> properties;
};

class AddressBook {
 public:
  static ContactsAuthorizationStatus authorizationStatus();
  static void setAuthorizationStatus(ContactsAuthorizationStatus status);
  // Asks for access. While the user has not answered yet, the system asks in an alert
  // ("“APP”想访问您的通讯录", buttons "不允许" and "好") and keeps the answer; afterwards the kept
  // answer stands. `completion` runs on a later loop turn, never during the call, and the run
  // loop goes on meanwhile.
  static void requestAccess(std::function<void(bool granted)> completion);

  static const std::vector<Contact>& contacts();
  static void setContacts(std::vector<Contact> contacts);
  static void addContact(Contact contact);
};

class PeoplePickerNavigationController;

// What the people picker tells its delegate; every call is optional. The delegate dismisses it.
class PeoplePickerNavigationControllerDelegate {
 public:
  virtual ~PeoplePickerNavigationControllerDelegate() = default;
  // A property of a person was tapped.
  virtual void didSelectPerson(PeoplePickerNavigationController& picker, const Contact& person,
                               const ContactProperty& property) {}
  virtual void peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController& picker) {}
};

// The system's people picker: a navigation container whose list ("通讯录") shows each person of
// the address book as a section, headed by the name, with a row per property ("手机 138…"); a
// tap on a row reports that property, the "取消" item cancels.
class PeoplePickerNavigationController : public NavigationController {
 public:
  static std::shared_ptr<PeoplePickerNavigationController> make();

  std::weak_ptr<PeoplePickerNavigationControllerDelegate> peoplePickerDelegate;

  std::string className() const override { return "PeoplePickerNavigationController"; }
};

}  // namespace ui

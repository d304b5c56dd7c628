/*
 * Dates a new user record at the moment it is constructed.
 */
#include "net/records/LoginUser.h"

namespace vorn {

LoginUser::LoginUser() : loginDate(platform::Date::now()) {}

}  // namespace vorn
